/*
 * Lays out the payment editor over EditorWindow: the party boxes, the header boxes two to a line,
 * the kind combo, the comments, the line grid, the totals, the row commands and a status line.
 * Each control's edits go to PaymentEditor, usually followed by showAll so that every control
 * redraws from the editor's state. windowShape gives the base class the menus, the date boxes and
 * their trigger, the party button and the grid column. m_showing makes the combo and comment
 * handlers ignore changes while it is set. The event filter colours the boxes the user types in
 * while they have focus, and resets the status text when such a box or the grid loses focus.
 */
#include "documents/payments/ui/paymentwindow.h"
#include "app/dialogs/ui/commentbox.h"
#include "app/dialogs/ui/statusline.h"
#include "app/core/helppages.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/payments/paymentconfig.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using B = PaymentConfig::Box;

// The header boxes in the order shown, two to a line.
const int kHeaderBoxes[] = {B::NumberBox, B::DatePaidBox, B::ReferenceBox, B::DateBox, B::GroupBox};
// Total, deposit and paid amount sit on one line under the grid, in this order.
const int kTotalBoxes[] = {B::TotalBox, B::DepositBox, B::PaidAmountBox};

// The keys that open the date picker in a date box: everything but the
// editing and moving keys (Tab, Enter, Esc, blank, the arrows, Home, End,
// the page keys, Backspace and the modifiers).
bool opensDatePicker(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
    case Qt::Key_Space: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Backspace:
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_CapsLock:
        return false;
    default:
        // Any other key opens the picker only without Ctrl or Alt, so a shortcut such as Ctrl+C in
        // a date box does not open it.
        return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
}

// A date box opens its picker on a press or a key that is not for editing or moving.
bool opensDate(const QEvent& event)
{
    // A mouse press on a date box always opens the picker; a key press opens it only when
    // opensDatePicker agrees.
    return event.type() == QEvent::MouseButtonPress
        || (event.type() == QEvent::KeyPress && opensDatePicker(static_cast<const QKeyEvent&>(event)));
}

EditorWindowConfig windowShape()
{
    EditorWindowConfig c;
    c.objectName = QStringLiteral("Payment");
    // Each item gives an object name, a caption and the command it runs. The Edit menu's name,
    // mnuEdit, is the one the grid's context menu looks up in build().
    c.menus = {
        {"", "&File",
         {{"mnuSave", "&Save", "cmdUpdate"},
          {"mnuOptions", "&Page Options", "cmdOptions"},
          {"mnuPreview", "Pre&view", "cmdPreview"},
          {"mnuPrint", "P&rint", "cmdPrint"},
          {"mnuEmail", "E&mail", "cmdEmail"},
          {"mnuClose", "&Close", "cmdClose"}}},
        {"mnuEdit", "&Edit",
         {{"mnuCustomer", "&Customer List", "cmdCustomer"},
          {"mnuNew", "&New Item", "cmdAdd"},
          {"mnuInvoice", "&Invoice List", "cmdProduct"},
          {"mnuOrder", "&Order List", "cmdOrder"},
          {"mnuDelete", "&Delete", "cmdDelete"}}},
        {"", "&Help", {{"mnuOverview", "&Overview", EditorWindowConfig::HelpCommand}}},
    };
    // The two boxes treated as date boxes, the ones opensDate is given for.
    c.dateBoxes = {B::DatePaidBox, B::DateBox};
    c.opensDate = opensDate;
    c.partyButton = QStringLiteral("cmdCustomer");
    // The document picker under the current row.
    c.documentPicker = EditorWindowConfig::DocumentPickerAt::UnderCurrentLine;
    // Every stopped check leaves the focus in the number box.
    c.partyStopFocus = B::NumberBox;
    // The grid column handed to the base class is the applied amount column.
    c.gridColumn = PaymentConfig::AppliedColumn;
    return c;
}

}

PaymentWindow::PaymentWindow(std::unique_ptr<PaymentEditor> logic, QWidget* parent)
    : EditorWindow(logic->editor(), windowShape(), parent)
    , m_logic(std::move(logic))
{
    setWindowTitle(m_logic->mode().caption);
    build();
    ready(m_partyName);
}

PaymentWindow::~PaymentWindow()
{
    // Runs in the destructor body, while m_logic and the boxes still exist.
    leaveFocusedBox();
}

void PaymentWindow::build()
{
    DocumentEditor& e = editor();
    const bool vendor = m_logic->mode().vendor;
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menus());

    // Each box sends every edit to boxEdited, asks boxLeft when the focus leaves it, and redraws
    // through showAll. It is locked only when it has a binding that is locked. The box is stored
    // in m_boxes under its index, which showBoxes and the event filter use later.
    auto makeBox = [&](int index) {
        const BoxBinding* b = e.binder().binding(index);
        QLineEdit* edit = headerBox(
            index, b && b->locked, [this, index](const QString& text) { m_logic->boxEdited(index, text); },
            [this, index] { return m_logic->boxLeft(index); }, [this] { showAll(); });
        m_boxes.insert(index, edit);
        return edit;
    };

    // The party.
    auto* header = new QGridLayout;
    // A vendor payment gets vendor captions and a list caption; for a customer the list caption is
    // empty.
    makePartyBoxes({QStringLiteral("cmdCustomer"), QStringLiteral("txtCustomNomer"),
                    vendor ? QStringLiteral("Vendors list") : QString(),
                    vendor ? QStringLiteral("Vendor ID") : QStringLiteral("Customer ID"),
                    vendor ? QStringLiteral("Vendor name") : QStringLiteral("Customer name")});
    header->addWidget(m_partyButton, 0, 0);
    header->addWidget(m_partyNumber, 0, 1);
    header->addWidget(m_partyName, 0, 2, 1, 3);
    connect(m_partyButton, &QPushButton::clicked, this, [this] {
        m_logic->pickParty();
        showAll();
    });
    // Typing marks the document as changed at once; the party is looked up only when editing
    // finishes.
    connect(m_partyNumber, &QLineEdit::textEdited, this, [this] { editor().state().changed(); });
    connect(m_partyNumber, &QLineEdit::editingFinished, this, [this] {
        // Only a modified box is looked up, and the flag is then reset so that leaving the box
        // again does not repeat the lookup. The window redraws only when partyTyped returns true,
        // while settle runs either way.
        if (m_partyNumber->isModified() && m_logic->partyTyped(m_partyNumber->text()))
            showAll();
        m_partyNumber->setModified(false);
        settle();
    });

    // Number, dates, reference, group and the kind of payment.
    for (int i = 0; i < int(std::size(kHeaderBoxes)); ++i) {
        const int index = kHeaderBoxes[i];
        QLineEdit* edit = makeBox(index);
        // Two boxes to a line, each taking a label column and a box column. For example, i = 3
        // (DateBox) goes to row 1 + 3 / 2 = 2 and column (3 % 2) * 3 = 3, with its box in column 4
        // and its calendar button in column 5.
        const int row = 1 + i / 2, col = (i % 2) * 3;
        header->addWidget(makeLabel(e.binder().binding(index)->label, edit), row, col);
        header->addWidget(edit, row, col + 1);
    }
    auto* calendarPaid = button(QStringLiteral("cmdCalendarPaid"), QStringLiteral("..."), QStringLiteral("Date of the payment"));
    auto* calendar = button(QStringLiteral("cmdCalendar"), QStringLiteral("..."), QStringLiteral("Date of the document"));
    calendarPaid->setAccessibleName(QStringLiteral("Choose the date paid"));
    calendar->setAccessibleName(QStringLiteral("Choose the date"));
    header->addWidget(calendarPaid, 1, 5);
    header->addWidget(calendar, 2, 5);
    connect(calendarPaid, &QPushButton::clicked, this, [this] { chooseDate(B::DatePaidBox); });
    connect(calendar, &QPushButton::clicked, this, [this] { chooseDate(B::DateBox); });
    m_boxes[B::NumberBox]->setToolTip(QStringLiteral("Unique number"));
    m_boxes[B::DatePaidBox]->setToolTip(QStringLiteral("Date of the payment"));
    m_boxes[B::DateBox]->setToolTip(QStringLiteral("Date of the document"));
    m_boxes[B::GroupBox]->setToolTip(QStringLiteral("Classification of the payment"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cmbPaymentKind"));
    // Editable with NoInsert: typed text is not added to the list, but it still comes through
    // currentTextChanged.
    m_kind->setEditable(true);
    m_kind->setInsertPolicy(QComboBox::NoInsert);
    m_kind->addItems(PaymentConfig::paymentKinds());
    header->addWidget(makeLabel(4, m_kind), 3, 3);
    header->addWidget(m_kind, 3, 4);
    connect(m_kind, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // While m_showing is set, the change is not passed to the editor as an edit.
        if (m_showing)
            return;
        m_logic->boxEdited(B::KindBox, text);
        showAll();
    });
    m_comments = new CommentBox(this);
    m_comments->setObjectName(QStringLiteral("txtFields4"));
    header->addWidget(makeLabel(20, m_comments), 4, 0);
    header->addWidget(m_comments, 4, 1, 1, 4);
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        // As with the combo, changes made while m_showing is set are not passed on.
        if (!m_showing)
            m_logic->boxEdited(B::CommentsBox, m_comments->toPlainText());
    });
    top->addLayout(header);

    // The rows.
    auto* title = new QLabel(vendor ? QStringLiteral("Apply payment to receivers and purchase orders :")
                                    : QStringLiteral("Apply payment to invoices and orders :"),
                             this);
    title->setObjectName(QStringLiteral("Label1"));
    top->addWidget(title);
    GridCommands gridCommands;
    // A double click on any cell opens the invoice or receiver picker; the click's arguments are
    // not used.
    gridCommands.doubleClick = [this](int, const QString&, bool) { m_logic->chooseDocument(false); };
    gridCommands.findKey = false;
    makeGrid(std::move(gridCommands), false);
    connect(m_model.get(), &LineTableModel::cellEdited, this, [this](int row, int column) {
        // The grid column is turned into the editor's field by fieldAt before the editor sees the
        // edit.
        cellRules([=, this] { m_logic->cellEdited(row, fieldAt(column)); });
    });
    top->addWidget(m_grid, 1);

    // The totals.
    auto* totals = new QGridLayout;
    for (int i = 0; i < int(std::size(kTotalBoxes)); ++i) {
        const int index = kTotalBoxes[i];
        QLineEdit* edit = makeBox(index);
        totals->addWidget(makeLabel(e.binder().binding(index)->label, edit), 0, i * 2);
        totals->addWidget(edit, 0, i * 2 + 1);
    }
    // The total box only shows its value; the user cannot type in it.
    m_boxes[B::TotalBox]->setEnabled(false);
    top->addLayout(totals);

    // Row commands, outputs and the rest.
    const auto row = [this](std::function<void()> run) {
        // Wraps a command in lineCommand. New item does not use this wrapper; it goes through
        // openNewLine instead.
        return [this, run] { lineCommand(run); };
    };
    const QList<ButtonRow> rowTools = {
        {QStringLiteral("cmdAdd"), QStringLiteral("&New item"), QStringLiteral("Add row"), [this] { openNewLine(m_logic->newItem()); }},
        {QStringLiteral("cmdProduct"), vendor ? QStringLiteral("Receiver") : QStringLiteral("&Invoice"),
         vendor ? QStringLiteral("Receivers list of this vendor") : QStringLiteral("Invoices list of this customer"),
         row([this] { m_logic->chooseDocument(false); })},
        {QStringLiteral("cmdOrder"), QStringLiteral("&Orders"), QStringLiteral("Orders list "),
         row([this] { m_logic->chooseDocument(true); })},
        {QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), QStringLiteral("Delete row"), row([this] { m_logic->deleteRow(); })},
    };
    QHBoxLayout* tools = makeCommands(rowTools, {QStringLiteral("Customize your document"),
                                                 QStringLiteral("Save payment in the database"), QStringLiteral("cmdPreview"),
                                                 QStringLiteral("Pre&view"), QStringLiteral("Email")});
    top->addLayout(tools);

    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    top->addWidget(m_status);

    // Boxes the user types in show where the focus is; the date boxes open the date picker.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        // The total and paid amount boxes get no filter, so this window never colours them on
        // focus.
        if (it.key() != B::TotalBox && it.key() != B::PaidAmountBox)
            it.value()->installEventFilter(this);
    }
    m_grid->installEventFilter(this);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Reuses the Edit menu as the grid's context menu, found by its object name. If no such
        // menu exists, nothing opens.
        if (auto* menu = findChild<QMenu*>(QStringLiteral("mnuEdit")))
            menu->popup(m_grid->viewport()->mapToGlobal(at));
    });

    // The key and the party's key stay in hidden boxes; label 6 titles the receipt.
    for (int index : {int(B::KeyBox), int(B::PartyBox)})
        makeBox(index)->hide();
    makeLabel(6, nullptr)->hide();
}

void PaymentWindow::output(DocumentServices::Output what)
{
    using O = DocumentServices::Output;
    // Options does nothing in this window.
    switch (what) {
    case O::Template:
        m_logic->editTemplate();
        break;
    case O::Email:
        m_logic->email();
        break;
    case O::Print:
        m_logic->print();
        break;
    case O::Preview:
        m_logic->preview();
        break;
    case O::Options:
        break;
    }
}

DocumentEditor::SaveResult PaymentWindow::saveDocument()
{
    return m_logic->save();
}

void PaymentWindow::showWindow()
{
    DocumentEditor& e = editor();
    const HeaderBinder& b = e.binder();
    showBoxes(b, m_boxes);
    showText(m_comments, b.text(B::CommentsBox));
    // The text is set only when it differs, so the same text does not fire currentTextChanged
    // again.
    if (m_kind->currentText() != b.text(B::KindBox))
        m_kind->setCurrentText(b.text(B::KindBox));
    showLabels();
    // The captions of the grid columns from KindColumn to NotesColumn come from consecutive labels
    // starting at FirstGridLabel. For example, KindColumn + 2 takes FirstGridLabel + 2. A caption
    // is set only when it has changed.
    for (int c = PaymentConfig::KindColumn; c <= PaymentConfig::NotesColumn; ++c) {
        const QString caption = e.labels().caption(PaymentConfig::FirstGridLabel + c - PaymentConfig::KindColumn);
        if (m_model->column(c).caption != caption)
            m_model->setCaption(c, caption);
    }
    // A vendor payment uses the fixed caption "Vendor"; otherwise the caption is label 0.
    showParty(m_logic->mode().vendor ? QStringLiteral("Vendor") : e.labels().caption(0), m_logic->partyLocked());
    m_status->setStext(m_logic->statusText());
}

bool PaymentWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Widgets that are not in m_boxes, the grid among them, give -1 and are not coloured.
    const int index = edit ? m_boxes.key(edit, -1) : -1;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (index >= 0)
            edit->setStyleSheet(QStringLiteral("background-color: #C0FFFF;"));
        break;
    case QEvent::FocusOut:
        if (index >= 0) {
            edit->setStyleSheet(QStringLiteral("background-color: white;"));
            // The status text is reset in the logic and shown at once, without waiting for the
            // next showAll.
            m_logic->setStatusText(QStringLiteral("   "));
            m_status->setStext(m_logic->statusText());
        } else if (watched == m_grid) {
            m_logic->setStatusText(QStringLiteral(" "));
            m_status->setStext(m_logic->statusText());
        }
        break;
    default:
        break;
    }
    // The event is never taken here; the base class's filter decides what is returned.
    return EditorWindow::eventFilter(watched, event);
}
