/*
 * Builds and refreshes the purchase-order window. The constructor hands the editor's document
 * editor, its commands and a fixed window shape (menus, date boxes, vendor button) to
 * DocumentWindow. build() then lays out four frames (header, notes, line grid and amounts),
 * followed by the command buttons and a status line, and wires each control's signal to the
 * PurchaseOrderEditor. showWindow() pulls every value, caption and visibility back from the editor
 * into the controls, and the index tables at the top fix which box sits where.
 */
#include "documents/purchase/ui/purchaseorderwindow.h"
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
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Boxes of the header, the notes and the amounts frames, in the order shown:
// the header's in pairs, left and right, then the ship-to address's last
// three lines under its first, in the right column.
const int kHeaderBoxes[] = {1, 3, 2, 4, 9, 5};
const int kShipToLines[] = {6, 7, 8};
const int kNotesBoxes[] = {21, 22, 26, 25};
const int kAmountBoxes[] = {11, 12, 13, 14, 15, 16, 24, 23, 17, 18, 19};
// Boxes given the tooltip background. Each index here is also placed by kAmountBoxes or
// kNotesBoxes, because build() reaches them through m_boxes.
const int kToolTipColoured[] = {13, 17, 18, 19, 25};

// The date boxes open their picker on a double click.
bool opensDate(const QEvent& event)
{
    // Any other event, a single click included, leaves the picker closed.
    return event.type() == QEvent::MouseButtonDblClick;
}

EditorWindowConfig windowShape()
{
    EditorWindowConfig c;
    c.objectName = QStringLiteral("POrder");
    c.menus = {
        {"", "&File",
         {{"mnuSave", "&Save", "cmdUpdate"},
          {"mnuOptions", "Page &Options", "cmdOptions"},
          {"mnuPreview", "Pre&view", "cmdPreView"},
          {"mnuPrint", "&Print", "cmdPrint"},
          {"mnuEmail", "E&mail", "cmdEmail"},
          {"mnuClose", "&Close", "cmdClose"}}},
        {"", "&Edit",
         {{"mnuVendorList", "&Vendor List", "cmdVendor"},
          {"mnuNewItem", "&New Item", "cmdAdd"},
          {"mnuProductList", "&Product List", "cmdProduct"},
          {"mnuFindItem", "&Find Item", "cmdFind"},
          {"mnuDeleteItem", "&Delete Item", "cmdDelete"},
          {"mnuPayment", "Pa&yment under the POrder", "cmdPaid"}}},
        {"", "&Help", {{"mnuOverview", "&Ovreview", EditorWindowConfig::HelpCommand}}},
    };
    // Box 3 (document date) and box 26 (expected date) take dates, and build() gives each of them
    // its own "..." calendar button.
    c.dateBoxes = {3, 26};
    c.opensDate = opensDate;
    // The vendor button runs the same command as the Vendor List entry of the Edit menu.
    c.partyButton = QStringLiteral("cmdVendor");
    c.openingSize = EditorWindowConfig::TenLines;
    return c;
}

}

PurchaseOrderWindow::PurchaseOrderWindow(std::unique_ptr<PurchaseOrderEditor> logic, QWidget* parent)
    : DocumentWindow(logic->editor(), logic->commands(), windowShape(), parent)
    , m_logic(std::move(logic))
{
    setStyleSheet(QStringLiteral("QDialog#POrder { background-color: #FFC080; }"));
    build();
    // Called last, once build() has created every control it refers to.
    ready(m_partyName);
}

PurchaseOrderWindow::~PurchaseOrderWindow()
{
    leaveFocusedBox();
}

void PurchaseOrderWindow::build()
{
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menus());

    // Header: the vendor, number, date, terms and the ship-to address.
    auto* header = new QGridLayout;
    makeParty(header, QStringLiteral("To look the list of the vendors"), QStringLiteral("Vendor's name"));
    int row = 1;
    // Six header boxes fill three rows of two. For i = 0..5, the rows are 1,1,2,2,3,3 and the
    // columns are 0,3,0,3,0,3, which gives the pairs 1|3, 2|4 and 9|5.
    for (int i = 0; i < int(std::size(kHeaderBoxes)); ++i) {
        const int index = kHeaderBoxes[i];
        placeBox(header, index, row + i / 2, (i % 2) * 3);
    }
    // shipTo = 1 + 6/2 = 4, so boxes 6, 7 and 8 take rows 4 to 6 in column 3, under box 5.
    const int shipTo = row + int(std::size(kHeaderBoxes)) / 2;
    for (int i = 0; i < int(std::size(kShipToLines)); ++i)
        placeBox(header, kShipToLines[i], shipTo + i, 3);
    auto* calendar3 = button(QStringLiteral("cmdCalendar3"), QStringLiteral("..."), QStringLiteral("Date of document"));
    calendar3->setAccessibleName(QStringLiteral("Choose the date"));
    // Row 1, column 5 puts the picker beside box 3, which is placed from column 3.
    header->addWidget(calendar3, row, 5);
    connect(calendar3, &QPushButton::clicked, this, [this] { chooseDate(3); });
    m_boxes[1]->setToolTip(QStringLiteral("Unique number"));
    m_boxes[3]->setToolTip(QStringLiteral("Date of document"));
    top->addLayout(header);

    // Notes: group, notes, the expected and the received dates, comments.
    auto* notes = new QGridLayout;
    // Four boxes in two rows of two: 21|22 on row 0 and 26|25 on row 1, at columns 0 and 3.
    for (int i = 0; i < int(std::size(kNotesBoxes)); ++i)
        placeBox(notes, kNotesBoxes[i], i / 2, (i % 2) * 3);
    auto* calendar26 = button(QStringLiteral("cmdCalendar26"), QStringLiteral("..."), QString());
    calendar26->setAccessibleName(QStringLiteral("Choose the expected date"));
    // Row 1, column 2 falls between box 26 at column 0 and box 25 at column 3.
    notes->addWidget(calendar26, 1, 2);
    connect(calendar26, &QPushButton::clicked, this, [this] { chooseDate(26); });
    m_boxes[21]->setToolTip(QStringLiteral("Classification of the Porders"));
    m_boxes[22]->setToolTip(QStringLiteral("Its not for print"));
    m_boxes[26]->setToolTip(QStringLiteral("You expect deriving the products"));
    m_comments = new CommentBox(this);
    m_comments->setObjectName(QStringLiteral("txtFields20"));
    m_comments->keepLines(3);
    notes->addWidget(makeLabel(20, m_comments), 2, 0);
    // The comments take row 2: the label sits in column 0 and the box spans columns 1 to 4.
    notes->addWidget(m_comments, 2, 1, 1, 4);
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        // Text set while m_showing is on is not passed back to the editor as an edit of box 20.
        if (!m_showing)
            m_logic->boxEdited(20, m_comments->toPlainText());
    });
    top->addLayout(notes);

    // The lines.
    makeGrid();
    // Stretch factor 1 gives the grid all the spare height.
    top->addWidget(m_grid, 1);

    // Amounts, the tax switches, the received and paid boxes.
    auto* amounts = new QGridLayout;
    for (int i = 0; i < int(std::size(kAmountBoxes)); ++i)
        placeBox(amounts, kAmountBoxes[i], i / 4, (i % 4) * 2);
    for (int index : kToolTipColoured)
        m_boxes[index]->setStyleSheet(QStringLiteral("background-color: palette(tooltip-base);"));
    m_calcTax = new QCheckBox(QStringLiteral("Calc Tax"), this);
    m_calcTax->setObjectName(QStringLiteral("chkFields0"));
    m_taxShipping = new QCheckBox(QStringLiteral("Tax shipping"), this);
    m_taxShipping->setObjectName(QStringLiteral("chkFields1"));
    auto* receivedOn = new QCheckBox(QStringLiteral("Received on:"), this);
    receivedOn->setObjectName(QStringLiteral("chkFields2"));
    receivedOn->hide();
    // Each switch is passed to the editor by its header field name, and the whole window is then
    // redrawn from the editor so that whatever the switch changed shows.
    connect(m_calcTax, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->checkClicked(QStringLiteral("CalcTax"), on);
        showAll();
    });
    connect(m_taxShipping, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->checkClicked(QStringLiteral("TaxShipping"), on);
        showAll();
    });
    amounts->addWidget(m_calcTax, 3, 0);
    amounts->addWidget(m_taxShipping, 3, 1);
    // Starts without text; showWindow sets it from label 19's caption.
    m_paidButton = button(QStringLiteral("cmdPaid"), QString(), QStringLiteral("Payment of this order"));
    m_paid = new QLineEdit(this);
    m_paid->setObjectName(QStringLiteral("txtPaid"));
    m_paid->setAccessibleName(QStringLiteral("Paid"));
    m_paid->setReadOnly(true);
    m_paid->setStyleSheet(QStringLiteral("background-color: palette(tooltip-base);"));
    // The vendor name box takes the same read-only background as the paid box.
    m_partyName->setStyleSheet(m_paid->styleSheet());
    amounts->addWidget(m_paidButton, 3, 4);
    amounts->addWidget(m_paid, 3, 5);
    connect(m_paidButton, &QPushButton::clicked, this, [this] {
        m_logic->showPayments();
        // Redraws after the payments window, so the paid box shows the editor's value as it stands
        // then.
        showAll();
    });
    auto* received = button(QStringLiteral("cmdReceived"), QStringLiteral("Recei&ved"),
                            QStringLiteral("Receivers under this order"));
    amounts->addWidget(received, 3, 6);
    // Unlike the payments button, showing the receivers does not redraw the window.
    connect(received, &QPushButton::clicked, this, [this] { m_logic->showReceived(); });
    top->addLayout(amounts);

    // Line tools and the commands.
    top->addLayout(makeCommands(lineTools(), {QStringLiteral("Customize your order"), QStringLiteral("Save order in the database"),
                                              QStringLiteral("cmdPreView"), QStringLiteral("Previe&w"), QStringLiteral("E&mail")}));

    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    top->addWidget(m_status);

    // The key and the vendor's key are kept in hidden boxes, label 6 holds the caption.
    for (int index : {0, 10}) {
        // makeBox may return no label; the box itself is hidden either way.
        if (QLabel* l = makeBox(index))
            l->hide();
        m_boxes[index]->hide();
    }
}

void PurchaseOrderWindow::showWindow()
{
    DocumentEditor& e = editor();
    const HeaderBinder& b = e.binder();
    // Box 18 shows the editor's received text instead of the binder's value, and every other box
    // shows its bound text.
    showBoxes(b, m_boxes, [&](int box) { return box == 18 ? m_logic->receivedText() : b.text(box); });
    showText(m_comments, b.text(20));
    showLabels();
    // Grid column c takes label 30 + c, so column 0 takes label 30 and column 2 takes label 32.
    // setCaption runs only when the caption differs.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_model->column(c).caption != e.labels().caption(30 + c))
            m_model->setCaption(c, e.labels().caption(30 + c));
    }
    showParty(e.labels().caption(0), m_logic->vendorLocked());
    m_paidButton->setText(e.labels().caption(19));
    // The flags are stored as numbers, and any non-zero value checks the box.
    m_calcTax->setChecked(e.header().value(QStringLiteral("CalcTax")).toInt() != 0);
    m_taxShipping->setChecked(e.header().value(QStringLiteral("TaxShipping")).toInt() != 0);
    m_boxes[15]->setEnabled(m_logic->taxRateEnabled());
    m_paid->setText(m_logic->paidText());
    // One ini setting hides the paid box, its button, box 19 and label 18 together.
    const bool hidePaid = DocumentEditor::paymentsHidden(appState().iniPath());
    for (QWidget* w : std::initializer_list<QWidget*>{m_paid, m_paidButton, m_boxes[19], m_labels.value(18)})
        w->setVisible(!hidePaid);
    m_status->setStext(m_logic->statusText());
}
