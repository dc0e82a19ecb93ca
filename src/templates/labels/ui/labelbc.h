#pragma once
#include "templates/labels/labelbclogic.h"
#include <QDialog>
#include <QStringList>

class LabelBarsView;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class StatusLine;

// The label wizard "Label Wizard": one label composed in millimetres with
// a live preview at real size, printed as a sheet of copies through the
// preview. Its logic is LabelBCLogic; this window only shows it.
class LabelBC : public QDialog {
    Q_OBJECT
public:
    explicit LabelBC(QWidget* parent = nullptr);
    ~LabelBC() override;

    // The window behind the openers' "LabelBC".
    static void install();

    // The opener's values; load() shows them and lays the label out.
    QString pbProductCode;
    QString pbInvDescription;
    QString pbSalesPrice;
    void load();

    LabelBCLogic& logic() { return m_logic; }
    QLineEdit* box(const QString& name) const;
    QCheckBox* check(const QString& name) const;
    QRadioButton* option(int index) const { return m_options[index]; }
    QPushButton* button(const QString& name) const;
    QPlainTextEdit* description() const { return m_description; }
    LabelBarsView* bars() const { return m_bars; }
    QFrame* outline() const { return m_outline; }
    StatusLine* statusLine() const { return m_status; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QLineEdit* addBox(QWidget* parent, const char* name, const QString& caption);
    QCheckBox* addCheck(QWidget* parent, const char* name, const QString& caption);
    // Boxes into the logic, and the logic's results back onto the window.
    void readForm();
    void showForm();
    void relayout();
    void leave(void (LabelBCLogic::*rule)());
    void placeParts();
    void print();
    // The rules' messages, said in order once no box is being left.
    void sayNotices();

    LabelBCLogic m_logic;
    QFrame* m_outline = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_code = nullptr;
    QLabel* m_codeCaption = nullptr;
    LabelBarsView* m_bars = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QRadioButton* m_options[11] = {};
    QCheckBox* m_rounded = nullptr;
    StatusLine* m_status = nullptr;
    bool m_showing = false;
    QStringList m_notices;
    bool m_saying = false;
};
