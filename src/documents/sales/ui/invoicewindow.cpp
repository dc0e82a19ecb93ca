/*
 * Builds the invoice or sale-order window around a SaleDocument and forwards each user action to
 * it. The constructor lays out the header, the line grid, the comments and totals, and the command
 * buttons, creating each header box under its binding index. After an edit or command,
 * afterCommand() redraws through showAll() and publishes the outcome. showWindow() copies the
 * document's state back into the widgets, and the handlers ignore signals while m_showing is set.
 * applyGrid() pushes captions, the serial column's visibility and the extension format into the
 * grid model.
 */
#include "documents/sales/ui/invoicewindow.h"
#include "app/dialogs/ui/commentbox.h"
#include "app/core/appcontext.h"
#include "app/core/helppages.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/partychooser.h"
#include "documents/sales/saledocument.h"
#include "documents/sales/saledocumentconfig.h"
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Header boxes the window handles by hand: the comments box is a CommentBox rather than a
// QLineEdit, and the date box gets a picker.
constexpr int CommentsBox = 19;
constexpr int DateBox = 3;

// The date box opens its picker on a press or any key but the moving ones.
bool opensDate(const QEvent& event)
{
    if (event.type() == QEvent::MouseButtonPress)
        return true;
    if (event.type() != QEvent::KeyPress)
        return false;
    // Letters, digits and other codes below Key_Shift open the picker. Shift, Control, Alt and
    // higher codes such as the function keys never do, nor do Tab, Backtab, Escape, Return and
    // Enter.
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape && key != Qt::Key_Return
        && key != Qt::Key_Enter && key < Qt::Key_Shift;
}

EditorWindowConfig windowShape()
{
    EditorWindowConfig c;
    c.objectName = QStringLiteral("Invoice");
    // The last string of each item matches the object name of a button made in the constructor,
    // such as "cmdUpdate" for Save.
    c.menus = {
        {"", "&File",
         {{"mnuSave", "&Save", "cmdUpdate"},
          {"mnuOptions", " &Page Options", "cmdSettingPro"},
          {"mnuPreview", "Pre&view", "cmdPreview"},
          {"mnuPrint", "P&rint", "cmdPrint"},
          {"mnuEmail", "E&mail", "cmdEmail"},
          {"mnuClose", "&Close", "cmdClose"}}},
        {"", "&Edit",
         {{"mnuCustomerList", "&Customer List", "cmdCustomer"},
          {"mnuNewItem", "&New Item", "cmdAdd"},
          {"mnuProductList", "&Product List", "cmdProduct"},
          {"mnuFindItem", "&Find Item", "cmdFind"},
          {"mnuDeleteItem", "&Delete Item", "cmdDelete"},
          {"mnuSaleOrder", "Corresponding Sale &Order", "cmdSOrder"},
          {"mnuPayment", "Pa&yment under the Invoice", "cmdPaid"}}},
        {"", "&Help", {{"mnuOverview", "&Overview", EditorWindowConfig::HelpCommand}}},
    };
    // Offered in both kinds, though a sale order hides its button.
    for (MenuTable::Item& item : c.menus[1].items)
        item.shownWhileHidden = item.name == QLatin1String("mnuSaleOrder");
    c.dateBoxes = {DateBox};
    c.opensDate = opensDate;
    c.partyButton = QStringLiteral("cmdCustomer");
    c.openingSize = EditorWindowConfig::TenLines;
    // The invoice has no help key of its own.
    c.helpKey = false;
    return c;
}
}

InvoiceWindow::InvoiceWindow(std::unique_ptr<SaleDocument> document, QWidget* parent)
    : EditorWindow(document->editor(), windowShape(), parent)
    , m_doc(std::move(document))
{
    // Sale orders get a light green background, which sets them apart from invoices.
    if (m_doc->isOrder()) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
        setPalette(p);
    }
    // The box that has the focus shows it (the computed boxes are read-only).
    setStyleSheet(QStringLiteral("QLineEdit:focus:!read-only, QPlainTextEdit:focus { background: #C0FFFF; }"));

    auto* main = new QVBoxLayout(this);
    main->setMenuBar(menus());

    // Header: customer, number, date, addresses and notes.
    auto* header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("fraHeader"));
    auto* h = new QGridLayout(header);
    h->setVerticalSpacing(2);
    makePartyBoxes({QStringLiteral("cmdCustomer"), QStringLiteral("txtCustomNomer"), {}, {}, {}}, header);
    m_partyButton->setText(QStringLiteral("C&ustomer #"));
    connect(m_partyButton, &QPushButton::clicked, this, &InvoiceWindow::pickCustomer);
    m_partyNumber->setAccessibleName(QStringLiteral("Customer number"));
    m_partyName->setAccessibleName(QStringLiteral("Customer name"));
    // A typed customer number reaches the document when the box is left. This is skipped during a
    // refresh, and while a locked customer has the box disabled (see showWindow).
    connect(m_partyNumber, &QLineEdit::editingFinished, this, [this] {
        if (m_showing || !m_partyNumber->isEnabled())
            return;
        m_doc->customerNumberLeft(m_partyNumber->text());
        showAll();
    });
    // Labels 0 and 6 are created but hidden; the customer button carries the visible caption.
    addLabel(0, header, m_partyNumber)->hide();
    addLabel(6, header, nullptr)->hide();
    h->addWidget(m_partyButton, 0, 0);
    h->addWidget(m_partyNumber, 0, 1);
    h->addWidget(m_partyName, 0, 2, 1, 2);
    h->addWidget(addLabel(1, header, addBox(1, header)), 0, 4);
    h->addWidget(box(1), 0, 5);
    h->addWidget(addLabel(3, header, addBox(DateBox, header)), 1, 4);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(box(DateBox));
    QPushButton* calendar = button(QStringLiteral("Command1"), QStringLiteral("..."), QString(), header);
    connect(calendar, &QPushButton::clicked, this, [this] { chooseDate(DateBox); });
    calendar->setAccessibleName(QStringLiteral("Choose the date"));
    dateRow->addWidget(calendar);
    h->addLayout(dateRow, 1, 5);
    // Each row is {label, box, grid row}. For example, {21, 20, 5} puts "Group:" and the KeyCode
    // box on row 5. Label and box indexes part from box 19 on, because box 19 is the comments,
    // which is captioned by label 20.
    const int plain[][3] = {{2, 2, 2}, {4, 4, 3}, {9, 9, 4}, {21, 20, 5}, {22, 21, 6}};
    for (const auto& p : plain) {
        h->addWidget(addLabel(p[0], header, addBox(p[1], header)), p[2], 4);
        h->addWidget(box(p[1]), p[2], 5);
    }
    h->addWidget(addLabel(5, header, addBox(5, header)), 1, 0);
    // Box 5 already exists from the label call above, so only boxes 6 to 8 are created here. The
    // four ship-to boxes fill rows 1 to 4 across three columns.
    for (int i = 5; i <= 8; ++i)
        h->addWidget(i == 5 ? box(5) : addBox(i, header), i - 4, 1, 1, 3);
    // InvKey and Customer get boxes like the other bound fields, but these never show.
    for (int i : {0, 10})
        addBox(i, header)->hide();
    m_checks[2] = new QCheckBox(QStringLiteral("Serial #"), header);
    h->addWidget(m_checks[2], 7, 0);
    // The sale-order import button and its number box are hidden for orders by showWindow.
    m_orderButton = addButton(QStringLiteral("Sale &Order #"), QStringLiteral("cmdSOrder"), header, &InvoiceWindow::importOrder);
    h->addWidget(m_orderButton, 7, 4);
    h->addWidget(addBox(SaleDocumentConfig::OrderNumberBox, header), 7, 5);
    box(SaleDocumentConfig::OrderNumberBox)->setAccessibleName(QStringLiteral("Sale Order #"));
    main->addWidget(header);

    // The lines.
    GridCommands gridCommands;
    gridCommands.keyF4 = [this](int row, const QString& field, bool onNew) { m_doc->keyF4(row, field, onNew); };
    // A double click and the code cell's button: the picker or the taxable mark.
    gridCommands.doubleClick = [this](int row, const QString& field, bool onNew) { m_doc->doubleClick(row, field, onNew); };
    // The code cell's button runs the same command as a double click.
    gridCommands.cellButton = gridCommands.doubleClick;
    gridCommands.newItem = [this] { newItem(); };
    makeGrid(std::move(gridCommands));
    m_grid->setAccessibleName(QStringLiteral("Lines"));
    main->addWidget(m_grid, 1);
    connect(m_model.get(), &LineTableModel::cellEdited, this, [this](int row, int column) {
        // After the edit has been committed, not inside it: the rules may add lines.
        const QString field = m_model->column(column).field;
        afterCommit([this, row, field] {
            cellRules([=, this] { m_doc->cellEdited(row, field); });
            publishOutcome();
        });
    });

    auto* tools = new QHBoxLayout;
    tools->addWidget(addButton(QStringLiteral("&New item"), QStringLiteral("cmdAdd"), this, &InvoiceWindow::newItem));
    tools->addWidget(addButton(QStringLiteral("P&roducts"), QStringLiteral("cmdProduct"), this, &InvoiceWindow::pickProduct));
    tools->addWidget(addButton(QStringLiteral("F&ind"), QStringLiteral("cmdFind"), this, &InvoiceWindow::find));
    tools->addWidget(addButton(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), this, &InvoiceWindow::deleteLine));
    m_priceFromExtension = new QCheckBox(QStringLiteral("Calculate Price from Ext."), this);
    m_priceFromExtension->setObjectName(QStringLiteral("chkCalcPrice"));
    // The option is stored in the document, then the window redraws so the grid and totals follow
    // it.
    connect(m_priceFromExtension, &QCheckBox::clicked, this, [this](bool on) {
        m_doc->setPriceFromExtension(on);
        afterCommand();
    });
    tools->addWidget(m_priceFromExtension);
    tools->addStretch();
    main->addLayout(tools);

    // Comments and totals.
    auto* bottom = new QHBoxLayout;
    auto* commentsFrame = new QGroupBox(this);
    auto* c = new QVBoxLayout(commentsFrame);
    m_comments = new CommentBox(commentsFrame);
    m_comments->setObjectName(QStringLiteral("txtFields19"));
    // The filter catches the comments losing focus, since QPlainTextEdit has no editingFinished
    // signal.
    m_comments->installEventFilter(this);
    m_comments->setMaximumHeight(120);
    // The comments never take the height the lines want.
    m_comments->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    c->addWidget(addLabel(20, commentsFrame, nullptr));
    m_comments->setAccessibleName(AccessibleNames::fromCaption(m_doc->caption(20)));
    c->addWidget(m_comments);
    // Every change to the comments goes to the document as an edit of box 19; text set during a
    // refresh is ignored.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        m_doc->boxEdited(CommentsBox, m_comments->toPlainText());
        afterCommand();
    });
    bottom->addWidget(commentsFrame, 1);

    auto* totals = new QGroupBox(this);
    totals->setObjectName(QStringLiteral("fraTotals"));
    // Two figures a row, so the totals leave the height to the lines.
    auto* t = new QGridLayout(totals);
    t->setVerticalSpacing(2);
    // Eight figures, two to a row: i / 2 gives the row and (i % 2) * 2 the label column. So i = 5
    // (Tax, box 16) lands on row 2, with its label in column 2 and its box in column 3.
    const int left[] = {11, 12, 13, 14, 15, 16, 24, 23};
    for (int i = 0; i < 8; ++i) {
        t->addWidget(addLabel(left[i], totals, addBox(left[i], totals)), i / 2, (i % 2) * 2);
        t->addWidget(box(left[i]), i / 2, (i % 2) * 2 + 1);
    }
    m_checks[0] = new QCheckBox(QStringLiteral("Calc Tax"), totals);
    m_checks[1] = new QCheckBox(QStringLiteral("Tax shipping"), totals);
    t->addWidget(m_checks[0], 4, 0, 1, 2);
    t->addWidget(m_checks[1], 4, 2, 1, 2);
    t->addWidget(addLabel(17, totals, addBox(17, totals)), 0, 4);
    t->addWidget(box(17), 0, 5);
    // The paid figure comes only from the document's paidText, so the box neither takes input nor
    // focus.
    m_paid = new QLineEdit(totals);
    m_paid->setObjectName(QStringLiteral("txtPaid"));
    m_paid->setReadOnly(true);
    m_paid->setEnabled(false);
    t->addWidget(addLabel(SaleDocumentConfig::PaidLabel, totals, m_paid), 1, 4);
    t->addWidget(m_paid, 1, 5);
    m_paidButton = addButton(QStringLiteral("Paid &Amount"), QStringLiteral("cmdPaid"), totals, &InvoiceWindow::showPaid);
    t->addWidget(m_paidButton, 2, 5);
    t->addWidget(addLabel(18, totals, addBox(18, totals)), 3, 4);
    t->addWidget(box(18), 3, 5);
    // The sold box, its button and its label show only when the document gives a sold text.
    m_sold = new QLineEdit(totals);
    m_sold->setObjectName(QStringLiteral("txtSold"));
    m_sold->setReadOnly(true);
    auto* soldRow = new QHBoxLayout;
    soldRow->addWidget(m_sold);
    m_soldButton = addButton(QStringLiteral("So&ld"), QStringLiteral("cmdSold"), totals, &InvoiceWindow::showSold);
    soldRow->addWidget(m_soldButton);
    t->addWidget(addLabel(SaleDocumentConfig::SoldLabel, totals, m_sold), 4, 4);
    t->addLayout(soldRow, 4, 5);
    bottom->addWidget(totals);
    main->addLayout(bottom);

    // Check box i calls checkBoxClicked(i), so the array's order must stay 0 "Calc Tax", 1 "Tax
    // shipping", 2 "Serial #".
    for (int i = 0; i < 3; ++i) {
        m_checks[i]->setObjectName(QStringLiteral("chkFields%1").arg(i));
        connect(m_checks[i], &QCheckBox::clicked, this, [this, i](bool on) {
            m_doc->checkBoxClicked(i, on);
            afterCommand();
        });
    }

    // Outputs, layout option, save and close.
    auto* buttons = new QHBoxLayout;
    auto* email = addButton(QStringLiteral("E&mail"), QStringLiteral("cmdEmail"), this, &InvoiceWindow::email);
    auto* print = addButton(QStringLiteral("&Print"), QStringLiteral("cmdPrint"), this, &InvoiceWindow::print);
    auto* preview = addButton(QStringLiteral("Pre&view"), QStringLiteral("cmdPreview"), this, &InvoiceWindow::preview);
    m_outputs = {print, preview, m_paidButton, email};
    makeLayoutOption();
    buttons->addWidget(email);
    buttons->addWidget(print);
    buttons->addWidget(preview);
    buttons->addWidget(m_simple);
    buttons->addWidget(m_template);
    buttons->addWidget(addButton(QStringLiteral("Op&tions"), QStringLiteral("cmdSettingPro"), this, &InvoiceWindow::options));
    buttons->addWidget(addButton(QStringLiteral("Template"), QStringLiteral("cmdTemplate"), this, &InvoiceWindow::openTemplate));
    buttons->addStretch();
    m_save = addButton(QStringLiteral("&Save"), QStringLiteral("cmdUpdate"), this, &InvoiceWindow::save);
    buttons->addWidget(m_save);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    // Close goes through reject rather than a command of the document.
    connect(close, &QPushButton::clicked, this, &InvoiceWindow::reject);
    buttons->addWidget(close);
    main->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setFrameShape(QFrame::StyledPanel);
    main->addWidget(m_status);

    ready(m_partyName);
}

InvoiceWindow::~InvoiceWindow()
{
    leaveFocusedBox();
}

QLineEdit* InvoiceWindow::addBox(int index, QWidget* parent)
{
    // Each box is named txtFields<index> and kept in m_boxes under its index, where showBoxes
    // finds it on every refresh.
    auto* b = new QLineEdit(parent);
    b->setObjectName(QStringLiteral("txtFields%1").arg(index));
    const BoxBinding* binding = m_doc->editor().binder().binding(index);
    // A locked binding marks a computed or key field, which the user may not type in.
    if (binding && binding->locked)
        b->setReadOnly(true);
    // Formatted figures line up on the right.
    if (binding && binding->format != BoxBinding::Format::None)
        b->setAlignment(Qt::AlignRight);
    m_boxes.insert(index, b);
    // textEdited fires for typing only, not for setText, so a refresh never echoes back as an
    // edit.
    connect(b, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        if (m_showing)
            return;
        m_doc->boxEdited(index, text);
        afterCommand();
    });
    connect(b, &QLineEdit::editingFinished, this, [this, index] {
        if (m_showing)
            return;
        // boxLeft returns true when it beeped at a text that is no number. In that case the window
        // refuses the box; otherwise it settles it.
        if (m_doc->boxLeft(index))
            boxRefused();
        else
            settle();
        showAll();
    });
    return b;
}

QLabel* InvoiceWindow::addLabel(int index, QWidget* parent, QWidget* buddy)
{
    QLabel* l = makeLabel(index, buddy, parent);
    l->setText(m_doc->caption(index));
    return l;
}

QPushButton* InvoiceWindow::addButton(const QString& caption, const QString& name, QWidget* parent,
                                      void (InvoiceWindow::*slot)())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
}

void InvoiceWindow::applyGrid()
{
    // Columns 2 to 7 take label 28 + c, so the code column 2 takes label 30 "Product Code:". The
    // serial column takes 36, and other columns none. Each setter runs only when the value
    // differs, and applyColumns then lays the grid out once.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int label = c >= SaleDocumentConfig::CodeColumn && c <= SaleDocumentConfig::ExtensionColumn
            ? 28 + c
            : (c == SaleDocumentConfig::SerialColumn ? 36 : -1);
        if (label >= 0 && m_model->column(c).caption != m_doc->caption(label))
            m_model->setCaption(c, m_doc->caption(label));
    }
    const int serial = SaleDocumentConfig::SerialColumn;
    if (m_model->column(serial).visible != m_doc->serialShown())
        m_model->setColumnVisible(serial, m_doc->serialShown());
    const int extension = SaleDocumentConfig::ExtensionColumn;
    if (m_model->column(extension).format != m_doc->extensionFormat())
        m_model->setFormat(extension, m_doc->extensionFormat());
    m_grid->applyColumns();
}

void InvoiceWindow::showWindow()
{
    DocumentEditor& e = m_doc->editor();
    const HeaderBinder& binder = e.binder();
    showBoxes(binder, m_boxes);
    showText(m_comments, binder.text(CommentsBox));
    showLabels();
    if (PartyChooser* p = e.party()) {
        // The text is set only when it changed, because setText moves the cursor to the end and
        // would disturb typing.
        if (m_partyNumber->text() != p->number())
            m_partyNumber->setText(p->number());
        m_partyName->setText(p->name());
        // A locked customer disables both the button and the number box, which also silences the
        // number box's editingFinished handler.
        m_partyButton->setEnabled(!p->locked());
        m_partyNumber->setEnabled(!p->locked());
    }
    const RowSet& h = e.header();
    // The tax check boxes read the header's CalcTax and TaxShipping fields, so they show the
    // stored state rather than their last click.
    m_checks[0]->setChecked(h.value(QStringLiteral("CalcTax")).toInt() != 0);
    m_checks[1]->setChecked(h.value(QStringLiteral("TaxShipping")).toInt() != 0);
    m_checks[2]->setChecked(m_doc->serialShown());
    m_priceFromExtension->setChecked(m_doc->priceFromExtension());
    // Box 15 is the tax rate.
    box(15)->setEnabled(m_doc->taxRateEnabled());

    m_paid->setText(m_doc->paidText());
    // Hiding the payment takes away the paid figure, its button and label, and the balance due box
    // and its label together.
    const bool hide = m_doc->hidePayment();
    for (QWidget* w : std::initializer_list<QWidget*>{m_paid, m_paidButton, m_labels.value(18), box(18),
                                                     m_labels.value(SaleDocumentConfig::PaidLabel)})
        w->setVisible(!hide);
    const std::optional<QString> sold = m_doc->soldText();
    m_sold->setText(sold.value_or(QString()));
    for (QWidget* w : std::initializer_list<QWidget*>{m_sold, m_soldButton, m_labels.value(SaleDocumentConfig::SoldLabel)})
        w->setVisible(sold.has_value());
    // An order cannot import another sale order, so its button and number box stay hidden.
    m_orderButton->setVisible(!m_doc->isOrder());
    box(SaleDocumentConfig::OrderNumberBox)->setVisible(!m_doc->isOrder());
    m_status->setText(m_doc->statusText());
    applyGrid();
}

void InvoiceWindow::afterCommand()
{
    showAll();
    publishOutcome();
}

bool InvoiceWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus leaving the comments counts as leaving box 19; the beep result is not used here.
    if (watched == m_comments && event->type() == QEvent::FocusOut && !m_showing) {
        m_doc->boxLeft(CommentsBox);
        showAll();
    }
    return EditorWindow::eventFilter(watched, event);
}

void InvoiceWindow::pickCustomer()
{
    m_doc->pickCustomer();
    afterCommand();
}

void InvoiceWindow::importOrder()
{
    lineCommand([this] { m_doc->importSaleOrder(); });
}

void InvoiceWindow::newItem()
{
    m_doc->newItem();
    afterCommand();
    // New Item appends a row, so the last row is the one opened for typing.
    openNewLine(m_doc->editor().lines().rowCount() - 1);
}

void InvoiceWindow::deleteLine()
{
    lineCommand([this] { m_doc->deleteLine(); });
}

void InvoiceWindow::pickProduct()
{
    lineCommand([this] { m_doc->pickProduct(onNewLineRow()); });
}

void InvoiceWindow::showPaid()
{
    m_doc->showPaid();
    afterCommand();
}

void InvoiceWindow::showSold()
{
    m_doc->showSold();
}

// Outputs work on the stored document only, so not while changes wait.
void InvoiceWindow::output(void (SaleDocument::*command)())
{
    if (m_doc->editor().state().outputsEnabled())
        (m_doc.get()->*command)();
}

void InvoiceWindow::print()
{
    output(&SaleDocument::print);
}

void InvoiceWindow::preview()
{
    output(&SaleDocument::preview);
}

void InvoiceWindow::openTemplate()
{
    // The template opens even while changes wait, unlike print, preview and email.
    m_doc->openTemplate();
}

void InvoiceWindow::email()
{
    output(&SaleDocument::email);
}

void InvoiceWindow::options()
{
    m_doc->options();
    afterCommand();
}
