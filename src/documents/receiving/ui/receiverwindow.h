#pragma once
#include "documents/editor/ui/documentwindow.h"
#include "documents/receiving/receivereditor.h"
#include <memory>

class QCheckBox;
class CommentBox;
class StatusLine;

// The receiving-list window: shows a ReceiverEditor — the header boxes, the
// vendor and the purchase order, the line grid with the strip of the
// current line, the amounts and the paid box, the buttons and menus — and
// hands every user action to it.
class ReceiverWindow : public DocumentWindow {
    Q_OBJECT
public:
    ReceiverWindow(std::unique_ptr<ReceiverEditor> logic, QWidget* parent = nullptr);
    ~ReceiverWindow() override;

    ReceiverEditor& logic() const { return *m_logic; }

protected:
    void showWindow() override;
    void boxEdited(int box, const QString& text) override { m_logic->boxEdited(box, text); }
    bool pickParty() override { return m_logic->pickVendor(); }
    bool partyTyped(const QString& number) override { return m_logic->vendorTyped(number); }
    // The purchase order's number has its button for a label.
    int boxLabel(int box) const override { return box == 7 ? -1 : DocumentWindow::boxLabel(box); }
    void options() override { m_logic->options(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showGrid();

    std::unique_ptr<ReceiverEditor> m_logic;
    CommentBox* m_comments = nullptr;
    QCheckBox* m_checks[3] = {};
    bool m_serialByKey = false;
    QLineEdit* m_paid = nullptr;
    QLineEdit* m_ordered = nullptr;
    QLineEdit* m_received = nullptr;
    QLineEdit* m_orderPrice = nullptr;
    QPushButton* m_order = nullptr;
    QPushButton* m_paidButton = nullptr;
    StatusLine* m_status = nullptr;
};
