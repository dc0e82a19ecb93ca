#pragma once
#include "csv/importlogic.h"
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class StatusLine;
struct CardTable;

// The import window: the staged rows of a comma-separated file in a grid,
// the field list over a clicked header, Refresh, Import and Close. Its
// logic is ImportLogic; this window only shows it.
class frmImport : public QDialog {
    Q_OBJECT
public:
    frmImport(Database& db, const CardTable& target, QWidget* parent = nullptr);

    // The lists' Import command: lets the user choose a file and stages it
    // here; true when the window was shown (the list then refreshes).
    static bool importList(const QString& regim, QWidget* owner);

    ImportLogic& logic() { return m_logic; }
    // Stages the file named by the logic's pbFileName; false with the
    // reason when it cannot be read.
    bool load(QString* failure);

    QTableView* grid() const { return m_grid; }
    QComboBox* fieldList() const { return m_combo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headClicked(int column);
    void hideFieldList();

    ImportLogic m_logic;
    QLineEdit* m_begin;
    QComboBox* m_combo;
    QTableView* m_grid;
    StatusLine* m_status;
};
