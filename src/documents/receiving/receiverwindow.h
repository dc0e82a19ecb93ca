#pragma once
#include "documents/editor/editorwindow.h"
#include "documents/receiving/receivereditor.h"
#include <QMap>
#include <functional>
#include <memory>

class LineGridView;
class LineTableModel;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class StatusLine;

// The receiving-list window: shows a ReceiverEditor — the header boxes, the
// vendor and the purchase order, the line grid with the strip of the
// current line, the amounts and the paid box, the buttons and menus — and
// hands every user action to it.
class ReceiverWindow : public EditorWindow {
    Q_OBJECT
public:
    ReceiverWindow(std::unique_ptr<ReceiverEditor> logic, QWidget* parent = nullptr);
    ~ReceiverWindow() override;

    ReceiverEditor& logic() const { return *m_logic; }
    QLineEdit* box(int index) const { return m_boxes.value(index); }
    LineGridView* grid() const { return m_grid; }
    // Every control shows the editor's state again.
    void showAll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QMenuBar* buildMenus();
    QPushButton* button(const QString& name, const QString& caption, const QString& tip);
    void lineCommand(const std::function<void()>& run);
    void save();
    void newItem();
    void find();
    void chooseDate(int box);
    bool onNewLineRow() const;
    QString fieldAt(int gridColumn) const;
    void showGrid();

    std::unique_ptr<ReceiverEditor> m_logic;
    std::unique_ptr<LineTableModel> m_model;
    QMap<int, QLineEdit*> m_boxes;
    QMap<int, QLabel*> m_labels;
    QPlainTextEdit* m_comments = nullptr;
    QCheckBox* m_checks[3] = {};
    bool m_serialByKey = false;
    QLineEdit* m_paid = nullptr;
    QLineEdit* m_vendorNumber = nullptr;
    QLineEdit* m_vendorName = nullptr;
    QLineEdit* m_ordered = nullptr;
    QLineEdit* m_received = nullptr;
    QLineEdit* m_orderPrice = nullptr;
    QPushButton* m_vendor = nullptr;
    QPushButton* m_order = nullptr;
    QPushButton* m_paidButton = nullptr;
    QPushButton* m_save = nullptr;
    QList<QAbstractButton*> m_outputs;
    QRadioButton* m_simple = nullptr;
    QRadioButton* m_template = nullptr;
    LineGridView* m_grid = nullptr;
    StatusLine* m_status = nullptr;
    bool m_showing = false;
};
