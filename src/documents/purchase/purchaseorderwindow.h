/*
 * Declares a window on EditorWindow that owns a PurchaseOrderEditor and a LineTableModel, keeps
 * its header boxes and their labels in maps keyed by box index, and holds pointers to the
 * comments, tax check boxes, vendor, paid and save controls, the line grid and the status line.
 * The public accessors expose the editor, one box by index and the grid. Key presses and filtered
 * events arrive through the two overrides, while private helpers build the menus and run line
 * commands, saving, item lookup and date picking.
 */
#pragma once
#include "documents/editor/editorwindow.h"
#include "documents/purchase/purchaseordereditor.h"
#include <QMap>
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

// The purchase-order window: shows a PurchaseOrderEditor — the header boxes,
// the vendor, the received and paid boxes, the line grid, the buttons and
// menus — and hands every user action to it.
class PurchaseOrderWindow : public EditorWindow {
    Q_OBJECT
public:
    PurchaseOrderWindow(std::unique_ptr<PurchaseOrderEditor> logic, QWidget* parent = nullptr);
    ~PurchaseOrderWindow() override;

    PurchaseOrderEditor& logic() const { return *m_logic; }
    // QMap::value returns a null pointer for an index that has no box, so callers must check the
    // result.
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
    void lineCommand(const std::function<void()>& run);
    void save();
    void newItem();
    void find();
    void chooseDate(int box);
    bool onNewLineRow() const;
    QString fieldAt(int gridColumn) const;

    std::unique_ptr<PurchaseOrderEditor> m_logic;
    std::unique_ptr<LineTableModel> m_model;
    QMap<int, QLineEdit*> m_boxes;
    QMap<int, QLabel*> m_labels;
    QPlainTextEdit* m_comments = nullptr;
    QCheckBox* m_calcTax = nullptr;
    QCheckBox* m_taxShipping = nullptr;
    QLineEdit* m_paid = nullptr;
    QLineEdit* m_vendorNumber = nullptr;
    QLineEdit* m_vendorName = nullptr;
    QPushButton* m_vendor = nullptr;
    QPushButton* m_paidButton = nullptr;
    QPushButton* m_save = nullptr;
    QList<QAbstractButton*> m_outputs;
    QRadioButton* m_simple = nullptr;
    QRadioButton* m_template = nullptr;
    LineGridView* m_grid = nullptr;
    StatusLine* m_status = nullptr;
    // Set while the controls are being refilled, so that their change signals are not sent back to
    // the editor as edits.
    bool m_showing = false;
};
