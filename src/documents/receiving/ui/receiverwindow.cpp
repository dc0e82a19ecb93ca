/*
 * Builds the receiving-list window on the shared document window and keeps it in step with a
 * ReceiverEditor. build lays out the frames from the box-number tables below and wires each
 * button, check box and the comments box to a ReceiverEditor call, mostly followed by showAll.
 * showWindow copies the editor's state back into every control. The comments handler reports text
 * only while m_showing is false, and the event filter marks key presses on the serial check box so
 * the logic can tell them from clicks.
 */
#include "documents/receiving/ui/receiverwindow.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/commentbox.h"
#include "app/dialogs/ui/statusline.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Boxes of the header, the notes and the amounts frames, in the order shown.
const int kHeaderBoxes[] = {1, 3, 2, 23, 4, 5, 9};
// The notes frame's boxes, placed side by side on its first row.
const int kNotesBoxes[] = {20, 21};
// The amounts frame, four boxes to a row.
const int kAmountBoxes[] = {11, 12, 13, 14, 15, 16, 17, 18};
// These amount boxes get the tooltip background colour.
const int kToolTipColoured[] = {13, 17, 18};
// Each of these gets a calendar button in build and opens its picker through opensDate.
const int kDateBoxes[] = {3, 23};

// Box numbers are kept as text and parsed with toInt in build; a number without a created box gets
// no tip.
const char* const kTipped[][2] = {{"1", "Unique number"},
                                  {"3", "Date of the document"},
                                  {"5", "Number of the vedor invoice"},
                                  {"20", "Classification of the received"},
                                  {"21", "Its not for print"},
                                  {"23", "Date of the receiving"}};

// A date box opens its picker on a click or a typed character.
bool opensDate(const QEvent& event)
{
    // A key press counts only when it types visible text, so Tab, arrows and blank presses pass
    // through.
    const bool typing = event.type() == QEvent::KeyPress
        && !static_cast<const QKeyEvent&>(event).text().trimmed().isEmpty();
    return event.type() == QEvent::MouseButtonDblClick || event.type() == QEvent::MouseButtonRelease || typing;
}

EditorWindowConfig windowShape()
{
    EditorWindowConfig c;
    c.objectName = QStringLiteral("Receiver");
    // Each item pairs an object name and caption with the command name it runs.
    c.menus = {
        {"", "&File",
         {{"mnuSave", "&Save", "cmdUpdate"},
          {"mnuOptions", "&Page Options", "cmdOptions"},
          {"mnuPreview", "Previe&w", "cmdPreview"},
          {"mnuPrint", "P&rint", "cmdPrint"},
          {"mnuEmail", "E&mail", "cmdEmail"},
          {"mnuClose", "&Close", "cmdClose"}}},
        {"", "&Edit",
         {{"mnuVendorList", "Vendor List", "cmdVendor"},
          {"mnuNewItem", "&New Item", "cmdAdd"},
          {"mnuProductList", "&Product List", "cmdProduct"},
          {"mnuFindItem", "&Find Item", "cmdFind"},
          {"mnuDeleteItem", "&Delete Item", "cmdDelete"},
          {"mnuPayment", "Pa&yment under the Received", "cmdPaid"}}},
        {"", "&Help", {{"mnuOverview", "Overview", EditorWindowConfig::HelpCommand}}},
    };
    c.dateBoxes = {std::begin(kDateBoxes), std::end(kDateBoxes)};
    c.opensDate = opensDate;
    // Matches the command of the Vendor List menu item.
    c.partyButton = QStringLiteral("cmdVendor");
    c.openingSize = EditorWindowConfig::TenLines;
    return c;
}

}

// The base is initialised first, from logic's editor and commands, before m_logic takes ownership
// of logic.
ReceiverWindow::ReceiverWindow(std::unique_ptr<ReceiverEditor> logic, QWidget* parent)
    : DocumentWindow(logic->editor(), logic->commands(), windowShape(), parent)
    , m_logic(std::move(logic))
{
    // The box being typed in stands out.
    setStyleSheet(QStringLiteral("QLineEdit:focus { background-color: #C0FFFF; }"));
    build();
    ready(m_partyName);
}

ReceiverWindow::~ReceiverWindow()
{
    leaveFocusedBox();
}

void ReceiverWindow::build()
{
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menus());

    // Makes a read-only, right-aligned box with its label from the given caption index, placed in
    // row 0 at columns col and col + 1.
    auto strip = [&](const char* name, int label, QGridLayout* g, int col) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        g->addWidget(makeLabel(label, edit), 0, col);
        g->addWidget(edit, 0, col + 1);
        return edit;
    };

    // Header: the vendor, the number and dates, the vendor's invoice, the purchase order.
    auto* header = new QGridLayout;
    makeParty(header, QStringLiteral("To look the list of the vendors"), QStringLiteral("Vendor name"));
    m_partyNumber->setAlignment(Qt::AlignRight);
    const int row = 1;
    for (int i = 0; i < int(std::size(kHeaderBoxes)); ++i)
        placeBox(header, kHeaderBoxes[i], row + i / 2, (i % 2) * 3);
    for (int index : kDateBoxes) {
        auto* calendar = button(QStringLiteral("cmdCalendar%1").arg(index), QStringLiteral("..."),
                                m_boxes[index]->toolTip());
        calendar->setAccessibleName(index == 3 ? QStringLiteral("Choose the date") : QStringLiteral("Choose the date received"));
        // Box 3's calendar goes on row 1 and box 23's on row 2, both in column 5, beside where the
        // loop above put their boxes.
        header->addWidget(calendar, row + (index == 3 ? 0 : 1), 5);
        connect(calendar, &QPushButton::clicked, this, [this, index] { chooseDate(index); });
    }
    m_order = button(QStringLiteral("cmdPOrder"), QStringLiteral("P&Order #"), QStringLiteral("Receiving under Purchase order"));
    // The order's lines replace the grid, so the call runs through lineCommand like the other line
    // commands.
    connect(m_order, &QPushButton::clicked, this, [this] { lineCommand([this] { m_logic->fromPurchaseOrder(); }); });
    makeBox(7);
    // The button captions the box beside it; the box above belongs to Reference.
    m_boxes[7]->setAccessibleName(QString(m_order->text()).remove(QLatin1Char('&')));
    // Row 5 lies below the last header-box row, which is row 4.
    header->addWidget(m_order, row + 4, 0);
    header->addWidget(m_boxes[7], row + 4, 1);
    top->addLayout(header);

    // Notes: group, notes, comments and the tax switches.
    auto* notes = new QGridLayout;
    for (int i = 0; i < int(std::size(kNotesBoxes)); ++i)
        placeBox(notes, kNotesBoxes[i], 0, i * 2);
    m_comments = new CommentBox(this);
    m_comments->setObjectName(QStringLiteral("txtFields19"));
    m_comments->keepLines(3);
    notes->addWidget(makeLabel(20, m_comments), 1, 0);
    notes->addWidget(m_comments, 1, 1, 1, 3);
    // Text set while the window is showing state is not passed back as an edit of box 19.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_logic->boxEdited(19, m_comments->toPlainText());
    });
    const char* const checkCaptions[] = {"Calc Tax", "Tax shipping", "Serial #"};
    for (int i = 0; i < 3; ++i) {
        m_checks[i] = new QCheckBox(QString::fromLatin1(checkCaptions[i]), this);
        m_checks[i]->setObjectName(QStringLiteral("chkFields%1").arg(i));
        notes->addWidget(m_checks[i], 2, i);
        connect(m_checks[i], &QCheckBox::clicked, this, [this, i](bool on) {
            // Only the serial box can be flagged as keyed, and the flag is reset on every click so
            // that one key press affects just that click.
            const bool byMouse = !(i == 2 && m_serialByKey);
            m_serialByKey = false;
            m_logic->checkClicked(i, on, byMouse);
            showAll();
        });
    }
    m_checks[2]->setToolTip(QStringLiteral("For product with serial numbers"));
    m_checks[2]->installEventFilter(this);
    top->addLayout(notes);

    // The lines, and the strip of the current line under them.
    makeGrid();
    top->addWidget(m_grid, 1);
    auto* stripLayout = new QGridLayout;
    m_ordered = strip("txtOrdered", 18, stripLayout, 0);
    m_received = strip("txtReceived", 40, stripLayout, 2);
    m_orderPrice = strip("txtUnitPrice", 8, stripLayout, 4);
    top->addLayout(stripLayout);

    // Amounts, the paid box and its button.
    auto* amounts = new QGridLayout;
    for (int i = 0; i < int(std::size(kAmountBoxes)); ++i)
        placeBox(amounts, kAmountBoxes[i], i / 4, (i % 4) * 2);
    for (int index : kToolTipColoured)
        m_boxes[index]->setStyleSheet(QStringLiteral("background-color: palette(tooltip-base);"));
    m_paidButton = button(QStringLiteral("cmdPaid"), QString(), QStringLiteral("Payment of this received"));
    m_paid = new QLineEdit(this);
    m_paid->setObjectName(QStringLiteral("txtPaid"));
    m_paid->setAccessibleName(QStringLiteral("Paid"));
    m_paid->setReadOnly(true);
    m_paid->setAlignment(Qt::AlignRight);
    amounts->addWidget(m_paidButton, 2, 0);
    amounts->addWidget(m_paid, 2, 1);
    connect(m_paidButton, &QPushButton::clicked, this, [this] {
        m_logic->showPayments();
        showAll();
    });
    top->addLayout(amounts);

    // Line tools and the commands.
    top->addLayout(makeCommands(lineTools(), {QStringLiteral("Customize your document"),
                                              QStringLiteral("Save document in the database"), QStringLiteral("cmdPreview"),
                                              QStringLiteral("Previe&w"), QStringLiteral("E&mail")}));
    m_outputs << m_paidButton;

    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    top->addWidget(m_status);

    // The keys, the order's key and a ship-to line are kept in hidden boxes.
    for (int index : {0, 6, 8, 10}) {
        makeBox(index);
        m_boxes[index]->hide();
    }
    for (const auto& [index, tip] : kTipped) {
        // A tip whose box was never created is skipped, because value returns null.
        if (QLineEdit* b = m_boxes.value(QString::fromLatin1(index).toInt()))
            b->setToolTip(QString::fromLatin1(tip));
    }
    m_comments->setToolTip(QString());
}

void ReceiverWindow::showGrid()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString caption = m_logic->gridCaption(m_model->column(c).field);
        // Only non-empty captions that differ from the model's are set, so unchanged columns cause
        // no model update.
        if (!caption.isEmpty() && m_model->column(c).caption != caption)
            m_model->setCaption(c, caption);
    }
    const int serial = m_model->gridColumnOf(QStringLiteral("Serial"));
    // The columns are re-applied only when the Serial column's visibility actually changes; a
    // model without it skips this.
    if (serial >= 0 && m_model->column(serial).visible != m_logic->serialShown()) {
        m_model->setColumnVisible(serial, m_logic->serialShown());
        m_grid->applyColumns();
    }
}

void ReceiverWindow::showWindow()
{
    DocumentEditor& e = editor();
    const HeaderBinder& b = e.binder();
    showBoxes(b, m_boxes);
    showText(m_comments, b.text(19));
    showLabels();
    showGrid();
    // The party caption gets an & for its mnemonic, and the paid flag is passed so the vendor
    // controls can be locked.
    showParty(QLatin1Char('&') + e.labels().caption(0), m_logic->paid());
    m_order->setText(e.labels().caption(26));
    m_paidButton->setText(e.labels().caption(19));
    m_ordered->setText(m_logic->orderedText());
    m_received->setText(m_logic->receivedBeforeText());
    m_orderPrice->setText(m_logic->orderPriceText());
    const char* const columns[] = {"CalcTax", "TaxShipping", "Serialized"};
    for (int i = 0; i < 3; ++i)
        m_checks[i]->setChecked(e.header().value(QString::fromLatin1(columns[i])).toInt() != 0);
    // Box 15 is the tax-rate box, enabled only while Calc Tax is on.
    m_boxes[15]->setEnabled(m_logic->taxRateEnabled());
    m_paid->setText(m_logic->paidText());
    // When payments are hidden in the settings, the paid box, its button, box 18 and label 119 all
    // go out of sight together.
    const bool hidePaid = DocumentEditor::paymentsHidden(appState().iniPath());
    for (QWidget* w : std::initializer_list<QWidget*>{m_paid, m_paidButton, m_boxes[18], m_labels.value(119)})
        w->setVisible(!hidePaid);
    m_status->setStext(m_logic->statusText());
}

bool ReceiverWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses on the serial check box set m_serialByKey before its clicked signal arrives; the
    // event still goes on to the base filter.
    if (watched == m_checks[2] && event->type() == QEvent::KeyPress)
        m_serialByKey = true;
    return DocumentWindow::eventFilter(watched, event);
}
