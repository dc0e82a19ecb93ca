/*
 * Builds and drives the sale document window: the constructor lays out the header boxes, the line
 * grid, the comments, the totals and the output buttons, and connects most controls to a
 * SaleDocument call followed by afterCommand. afterCommand redraws every control through refresh
 * and then calls publishOutcome. refresh copies the document's state into the widgets with
 * m_showing set, so the change signals its own setText calls raise return early instead of feeding
 * the values back into the document. Header boxes and labels are kept in maps keyed by box index;
 * addBox and addLabel fill the maps and refresh walks them. The editor's dirty flag decides
 * whether Save is enabled or the output buttons and menu items are.
 */
#include "documents/sales/invoicewindow.h"
#include "app/dialogs/commentbox.h"
#include "app/core/appcontext.h"
#include "app/services/helppages.h"
#include "app/dialogs/accessiblenames.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/linegridview.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The binder index the comment text is stored under; the comments widget is a CommentBox rather
// than a box in m_boxes, so refresh and eventFilter handle it by this index.
constexpr int CommentsBox = 19;
// The header box whose clicks and typed keys open the date chooser (see eventFilter) instead of
// editing its text.
constexpr int DateBox = 3;
}

// The base class takes the editor from document before it is moved into m_doc; this works because
// the base is initialised before any member.
InvoiceWindow::InvoiceWindow(std::unique_ptr<SaleDocument> document, QWidget* parent)
    : EditorWindow(document->editor(), parent)
    , m_doc(std::move(document))
{
    DocumentEditor& e = m_doc->editor();
    setObjectName(QStringLiteral("Invoice"));
    setWindowTitle(e.kind().caption);
    setProperty("HelpContextID", e.kind().helpContext);
    // Only order documents get a filled window background in their own colour.
    if (m_doc->isOrder()) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
        setPalette(p);
    }
    // The box that has the focus shows it (the computed boxes are read-only).
    setStyleSheet(QStringLiteral("QLineEdit:focus:!read-only, QPlainTextEdit:focus { background: #C0FFFF; }"));

    auto* main = new QVBoxLayout(this);
    // buildMenus creates the one QMenuBar child, which findChild then hands to the layout.
    buildMenus();
    main->setMenuBar(findChild<QMenuBar*>());

    // Header: customer, number, date, addresses and notes.
    auto* header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("fraHeader"));
    auto* h = new QGridLayout(header);
    h->setVerticalSpacing(2);
    m_customerButton = addButton(QStringLiteral("C&ustomer #"), QStringLiteral("cmdCustomer"), header,
                                 &InvoiceWindow::pickCustomer);
    m_customerNumber = new QLineEdit(header);
    m_customerNumber->setObjectName(QStringLiteral("txtCustomNomer"));
    m_customerNumber->setAccessibleName(QStringLiteral("Customer number"));
    m_customerName = new QLineEdit(header);
    m_customerName->setObjectName(QStringLiteral("txtCompanyName"));
    m_customerName->setAccessibleName(QStringLiteral("Customer name"));
    m_customerName->setReadOnly(true);
    m_customerName->installEventFilter(this);
    // editingFinished also fires when the box loses focus; it is skipped while refresh runs and
    // while the box is disabled because the customer is locked.
    connect(m_customerNumber, &QLineEdit::editingFinished, this, [this] {
        if (m_showing || !m_customerNumber->isEnabled())
            return;
        m_doc->customerNumberLeft(m_customerNumber->text());
        refresh();
    });
    // Labels 0 and 6 are created and kept in m_labels, so refresh keeps their captions current,
    // but they are never shown.
    addLabel(0, header, m_customerNumber)->hide();
    addLabel(6, header, nullptr)->hide();
    h->addWidget(m_customerButton, 0, 0);
    h->addWidget(m_customerNumber, 0, 1);
    h->addWidget(m_customerName, 0, 2, 1, 2);
    // addBox runs before addLabel, so the label gets the new box as its buddy; box(1) then takes
    // the same box back out of m_boxes to place it.
    h->addWidget(addLabel(1, header, addBox(1, header)), 0, 4);
    h->addWidget(box(1), 0, 5);
    h->addWidget(addLabel(3, header, addBox(DateBox, header)), 1, 4);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(box(DateBox));
    QPushButton* calendar = addButton(QStringLiteral("..."), QStringLiteral("Command1"), header, &InvoiceWindow::chooseDate);
    calendar->setAccessibleName(QStringLiteral("Choose the date"));
    dateRow->addWidget(calendar);
    h->addLayout(dateRow, 1, 5);
    // With this filter, eventFilter turns clicks and most keys on the date box into the date
    // chooser.
    box(DateBox)->installEventFilter(this);
    // Each triple is label index, box index and grid row. For example {21, 20, 5} puts label 21 in
    // column 4 and box 20 in column 5, both on row 5; label and box indices need not match.
    const int plain[][3] = {{2, 2, 2}, {4, 4, 3}, {9, 9, 4}, {21, 20, 5}, {22, 21, 6}};
    for (const auto& p : plain) {
        h->addWidget(addLabel(p[0], header, addBox(p[1], header)), p[2], 4);
        h->addWidget(box(p[1]), p[2], 5);
    }
    h->addWidget(addLabel(5, header, addBox(5, header)), 1, 0);
    // Boxes 5 to 8 go on rows 1 to 4 and span columns 1 to 3. Box 5 was already made by the
    // addLabel call above, so it is fetched; a second addBox would replace the map entry and leave
    // the labelled box unplaced.
    for (int i = 5; i <= 8; ++i)
        h->addWidget(i == 5 ? box(5) : addBox(i, header), i - 4, 1, 1, 3);
    // Boxes 0 and 10 stay hidden, but refresh still fills them from the binder.
    for (int i : {0, 10})
        addBox(i, header)->hide();
    // The serial check box takes index 2, which checkBoxClicked maps to the Serialized header
    // column.
    m_checks[2] = new QCheckBox(QStringLiteral("Serial #"), header);
    h->addWidget(m_checks[2], 7, 0);
    m_orderButton = addButton(QStringLiteral("Sale &Order #"), QStringLiteral("cmdSOrder"), header, &InvoiceWindow::importOrder);
    h->addWidget(m_orderButton, 7, 4);
    h->addWidget(addBox(SaleDocumentConfig::OrderNumberBox, header), 7, 5);
    box(SaleDocumentConfig::OrderNumberBox)->setAccessibleName(QStringLiteral("Sale Order #"));
    main->addWidget(header);

    // The lines.
    m_model = std::make_unique<LineTableModel>(e.lineModel(), e.config().lineColumns);
    m_grid = new LineGridView(this);
    m_grid->setObjectName(QStringLiteral("grdDataGrid"));
    m_grid->setAccessibleName(QStringLiteral("Lines"));
    m_grid->setLineModel(m_model.get());
    main->addWidget(m_grid, 1);
    connect(m_model.get(), &LineTableModel::cellEdited, this, [this](int row, int column) {
        // After the edit has been committed, not inside it: the rules may add lines.
        const QString field = m_model->column(column).field;
        // The field name is resolved now and captured by value, so the deferred call does not look
        // the column up again.
        QTimer::singleShot(0, this, [this, row, field] {
            m_doc->cellEdited(row, field);
            afterCommand();
        });
    });
    // The grid can show rows past the RowSet's rowCount; moving onto those leaves the bookmark
    // where it was.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        RowSet& lines = m_doc->editor().lines();
        if (at.isValid() && at.row() < lines.rowCount())
            lines.setBookmark(at.row());
    });
    connect(m_grid, &LineGridView::newItemRequested, this, &InvoiceWindow::newItem);
    connect(m_grid, &LineGridView::findRequested, this, &InvoiceWindow::findLine);
    // An F4 press with no current column (column -1) is ignored; otherwise the grid gets the focus
    // back after the command.
    connect(m_grid, &LineGridView::f4Pressed, this, [this](int row, int column) {
        if (column < 0)
            return;
        m_doc->keyF4(row, m_model->column(column).field, m_model->isNewLineRow(row));
        afterCommand();
        m_grid->setFocus();
    });
    // A double click and the code cell's button: the picker or the taxable mark.
    for (auto signal : {&LineGridView::cellDoubleClicked, &LineGridView::cellButtonClicked}) {
        connect(m_grid, signal, this, [this](int row, int column) {
            m_doc->doubleClick(row, m_model->column(column).field, m_model->isNewLineRow(row));
            afterCommand();
        });
    }

    auto* tools = new QHBoxLayout;
    tools->addWidget(addButton(QStringLiteral("&New item"), QStringLiteral("cmdAdd"), this, &InvoiceWindow::newItem));
    tools->addWidget(addButton(QStringLiteral("P&roducts"), QStringLiteral("cmdProduct"), this, &InvoiceWindow::pickProduct));
    tools->addWidget(addButton(QStringLiteral("&Find"), QStringLiteral("cmdFind"), this, &InvoiceWindow::findLine));
    tools->addWidget(addButton(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), this, &InvoiceWindow::deleteLine));
    m_priceFromExtension = new QCheckBox(QStringLiteral("Calculate Price from Ext."), this);
    m_priceFromExtension->setObjectName(QStringLiteral("chkCalcPrice"));
    // clicked fires only on user clicks, so refresh's setChecked does not come back here.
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
    m_comments->installEventFilter(this);
    m_comments->setMaximumHeight(120);
    // The comments never take the height the lines want.
    m_comments->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    c->addWidget(addLabel(20, commentsFrame, nullptr));
    m_comments->setAccessibleName(AccessibleNames::fromCaption(m_doc->caption(20)));
    c->addWidget(m_comments);
    // textChanged fires on every keystroke and also when refresh calls showText; m_showing stops
    // that second case from feeding the text back into the document.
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
    // The eight boxes fill rows 0 to 3, two to a row: for i = 5 (box 16), row 5 / 2 = 2, the label
    // goes in column 2 and the box in column 3.
    const int left[] = {11, 12, 13, 14, 15, 16, 24, 23};
    for (int i = 0; i < 8; ++i) {
        t->addWidget(addLabel(left[i], totals, addBox(left[i], totals)), i / 2, (i % 2) * 2);
        t->addWidget(box(left[i]), i / 2, (i % 2) * 2 + 1);
    }
    // Indices 0 and 1 match the CalcTax and TaxShipping header columns that refresh reads and
    // checkBoxClicked writes.
    m_checks[0] = new QCheckBox(QStringLiteral("Calc Tax"), totals);
    m_checks[1] = new QCheckBox(QStringLiteral("Tax shipping"), totals);
    t->addWidget(m_checks[0], 4, 0, 1, 2);
    t->addWidget(m_checks[1], 4, 2, 1, 2);
    t->addWidget(addLabel(17, totals, addBox(17, totals)), 0, 4);
    t->addWidget(box(17), 0, 5);
    // The paid amount is never typed: refresh fills it from paidText.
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
    // The sold amount is filled by refresh and shown only when the document reports a sold text.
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

    // This runs after all three check boxes exist, including m_checks[2] from the header; each
    // handler passes its own index to checkBoxClicked.
    for (int i = 0; i < 3; ++i) {
        m_checks[i]->setObjectName(QStringLiteral("chkFields%1").arg(i));
        connect(m_checks[i], &QCheckBox::clicked, this, [this, i](bool on) {
            m_doc->checkBoxClicked(i, on);
            afterCommand();
        });
    }

    // Outputs, layout option, save and close.
    auto* buttons = new QHBoxLayout;
    m_email = addButton(QStringLiteral("E&mail"), QStringLiteral("cmdEmail"), this, &InvoiceWindow::email);
    m_print = addButton(QStringLiteral("&Print"), QStringLiteral("cmdPrint"), this, &InvoiceWindow::print);
    m_preview = addButton(QStringLiteral("Pre&view"), QStringLiteral("cmdPreview"), this, &InvoiceWindow::preview);
    m_simple = new QRadioButton(QStringLiteral("Simple"), this);
    m_simple->setObjectName(QStringLiteral("optSimple"));
    m_template = new QRadioButton(QStringLiteral("Template"), this);
    m_template->setObjectName(QStringLiteral("optTemplate"));
    // Both radio buttons share one handler that reads m_template, so either click sends the
    // current choice.
    for (QRadioButton* r : {m_simple, m_template}) {
        connect(r, &QRadioButton::clicked, this, [this] {
            m_doc->setTemplateOption(m_template->isChecked());
            afterCommand();
        });
    }
    buttons->addWidget(m_email);
    buttons->addWidget(m_print);
    buttons->addWidget(m_preview);
    buttons->addWidget(m_simple);
    buttons->addWidget(m_template);
    buttons->addWidget(addButton(QStringLiteral("Op&tions"), QStringLiteral("cmdSettingPro"), this, &InvoiceWindow::options));
    buttons->addWidget(addButton(QStringLiteral("Template"), QStringLiteral("cmdTemplate"), this, &InvoiceWindow::openTemplate));
    buttons->addStretch();
    m_save = addButton(QStringLiteral("&Save"), QStringLiteral("cmdUpdate"), this, &InvoiceWindow::save);
    buttons->addWidget(m_save);
    // Close is made without addButton because it goes to reject, which addButton's slot type
    // cannot take.
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &InvoiceWindow::reject);
    buttons->addWidget(close);
    main->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setFrameShape(QFrame::StyledPanel);
    main->addWidget(m_status);

    // Any change of the dirty flag redraws the window unless refresh is already running; the
    // destructor removes this callback, since it captures this.
    e.state().setOnDirtyChanged([this](bool) {
        if (!m_showing)
            refresh();
    });
    // Room for ten lines or so; within a 1366 x 768 screen.
    resize(960, 690);
    placePickers(m_customerName, m_grid);
    // The first refresh fills every control, so it must follow the construction of every widget it
    // touches.
    refresh();
    // Accessible names are applied last, once every control exists.
    AccessibleNames::apply(*this);
}

InvoiceWindow::~InvoiceWindow()
{
    leaveFocusedBox();
    // The editor lives in m_doc, which outlives this body, so the callback that captures this is
    // cleared here first.
    m_doc->editor().state().setOnDirtyChanged(nullptr);
}

// Makes a header box bound to binder index index: locked bindings give a read-only box and
// formatted ones a right-aligned box. Adding an index twice replaces its map entry.
QLineEdit* InvoiceWindow::addBox(int index, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QStringLiteral("txtFields%1").arg(index));
    const BoxBinding* binding = m_doc->editor().binder().binding(index);
    if (binding && binding->locked)
        b->setReadOnly(true);
    if (binding && binding->format != BoxBinding::Format::None)
        b->setAlignment(Qt::AlignRight);
    m_boxes.insert(index, b);
    // textEdited fires only for user typing, not for setText, and sends the text on each
    // keystroke.
    connect(b, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        if (m_showing)
            return;
        m_doc->boxEdited(index, text);
        afterCommand();
    });
    // Leaving a box lets the editor apply its leave rules, and refresh then shows the result.
    connect(b, &QLineEdit::editingFinished, this, [this, index] {
        if (m_showing)
            return;
        m_doc->boxLeft(index);
        refresh();
    });
    return b;
}

// Labels are stored by index so refresh can reload their captions after an options change; the
// buddy gives the caption's mnemonic its target.
QLabel* InvoiceWindow::addLabel(int index, QWidget* parent, QWidget* buddy)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("lblLabels%1").arg(index));
    l->setText(m_doc->caption(index));
    if (buddy)
        l->setBuddy(buddy);
    m_labels.insert(index, l);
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

// refresh finds these actions by their exact text to enable or disable them, so a text changed
// here must also change there.
void InvoiceWindow::buildMenus()
{
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Save"), this, &InvoiceWindow::save);
    file->addAction(QStringLiteral(" &Page Options"), this, &InvoiceWindow::options);
    file->addAction(QStringLiteral("Pre&view"), this, &InvoiceWindow::preview);
    file->addAction(QStringLiteral("P&rint"), this, &InvoiceWindow::print);
    file->addAction(QStringLiteral("E&mail"), this, &InvoiceWindow::email);
    file->addAction(QStringLiteral("&Close"), this, &InvoiceWindow::reject);
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Customer List"), this, &InvoiceWindow::pickCustomer);
    edit->addAction(QStringLiteral("&New Item"), this, &InvoiceWindow::newItem);
    edit->addAction(QStringLiteral("&Product List"), this, &InvoiceWindow::pickProduct);
    edit->addAction(QStringLiteral("&Find Item"), this, &InvoiceWindow::findLine);
    edit->addAction(QStringLiteral("&Delete Item"), this, &InvoiceWindow::deleteLine);
    edit->addAction(QStringLiteral("Corresponding Sale &Order"), this, &InvoiceWindow::importOrder);
    edit->addAction(QStringLiteral("Pa&yment under the Invoice"), this, &InvoiceWindow::showPaid);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Overview"), this, &InvoiceWindow::help);
}

// Columns from CodeColumn to ExtensionColumn take caption label 28 + c and the serial column takes
// label 36; other columns keep their caption. Changes are pushed to the model only when they
// differ.
void InvoiceWindow::applyGrid()
{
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

// Every control is set inside the m_showing window, so handlers triggered by these setters return
// early; the flag is cleared only at the end, and nothing may return before that.
void InvoiceWindow::refresh()
{
    m_showing = true;
    DocumentEditor& e = m_doc->editor();
    const HeaderBinder& binder = e.binder();
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        QLineEdit* b = it.value();
        const QString text = binder.text(it.key());
        // Unchanged boxes are left alone, so the box being typed in keeps its cursor.
        if (b->text() != text)
            b->setText(text);
        const int max = binder.maxLength(it.key());
        // A max length of 0 or less from the binder means no limit, given as 32767, QLineEdit's
        // default.
        b->setMaxLength(max > 0 ? max : 32767);
    }
    m_comments->showText(binder.text(CommentsBox));
    for (auto it = m_labels.begin(); it != m_labels.end(); ++it)
        it.value()->setText(m_doc->caption(it.key()));
    // With a locked customer, both the number box and the button are disabled, which also silences
    // the number box's editingFinished handler.
    if (PartyChooser* p = e.party()) {
        if (m_customerNumber->text() != p->number())
            m_customerNumber->setText(p->number());
        m_customerName->setText(p->name());
        m_customerButton->setEnabled(!p->locked());
        m_customerNumber->setEnabled(!p->locked());
    }
    const RowSet& h = e.header();
    m_checks[0]->setChecked(h.value(QStringLiteral("CalcTax")).toInt() != 0);
    m_checks[1]->setChecked(h.value(QStringLiteral("TaxShipping")).toInt() != 0);
    m_checks[2]->setChecked(m_doc->serialShown());
    m_priceFromExtension->setChecked(m_doc->priceFromExtension());
    (e.templateOption() ? m_template : m_simple)->setChecked(true);
    // The tax rate box can be edited only while CalcTax is set.
    box(15)->setEnabled(m_doc->taxRateEnabled());

    m_paid->setText(m_doc->paidText());
    // One ini setting hides the paid box, its button, label and box 18, and the paid label
    // together.
    const bool hide = m_doc->hidePayment();
    for (QWidget* w : std::initializer_list<QWidget*>{m_paid, m_paidButton, m_labels.value(18), box(18),
                                                     m_labels.value(SaleDocumentConfig::PaidLabel)})
        w->setVisible(!hide);
    // soldText has a value only for stored orders, so the sold row stays hidden for invoices and
    // for new orders.
    const std::optional<QString> sold = m_doc->soldText();
    m_sold->setText(sold.value_or(QString()));
    for (QWidget* w : std::initializer_list<QWidget*>{m_sold, m_soldButton, m_labels.value(SaleDocumentConfig::SoldLabel)})
        w->setVisible(sold.has_value());
    // Orders hide the sale-order button and number box.
    m_orderButton->setVisible(!m_doc->isOrder());
    box(SaleDocumentConfig::OrderNumberBox)->setVisible(!m_doc->isOrder());
    m_status->setText(m_doc->statusText());

    // With unsaved changes only Save is enabled; print, preview, email and payments wait for the
    // save. The menu actions follow the same rule, matched by their text.
    const bool dirty = e.state().dirty();
    m_save->setEnabled(dirty);
    for (QPushButton* b : {m_print, m_preview, m_paidButton, m_email})
        b->setEnabled(!dirty);
    for (QAction* a : findChildren<QAction*>()) {
        const QString t = a->text();
        if (t == QLatin1String("&Save"))
            a->setEnabled(dirty);
        else if (t == QLatin1String("Pre&view") || t == QLatin1String("P&rint") || t == QLatin1String("E&mail")
                 || t == QLatin1String("Pa&yment under the Invoice"))
            a->setEnabled(!dirty);
    }
    // applyGrid also refreshes the grid's column captions and the serial column's visibility.
    applyGrid();
    m_showing = false;
}

void InvoiceWindow::afterCommand()
{
    // refresh runs before publishOutcome, so the controls already show the new state.
    refresh();
    publishOutcome();
}

bool InvoiceWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Double-clicking the read-only customer name opens the customer picker and eats the event.
    if (watched == m_customerName && event->type() == QEvent::MouseButtonDblClick) {
        pickCustomer();
        return true;
    }
    if (watched == box(DateBox)) {
        if (event->type() == QEvent::MouseButtonPress) {
            chooseDate();
            return true;
        }
        // Tab, Backtab, Escape, Return and Enter move on normally, and so do key codes from
        // Key_Shift upward (modifiers, function keys). Printable keys, Backspace, Delete and the
        // arrow keys all have lower codes, so they open the chooser instead.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape && key != Qt::Key_Return
                && key != Qt::Key_Enter && key < Qt::Key_Shift) {
                chooseDate();
                return true;
            }
        }
    }
    // Losing focus on the comments counts as leaving their box; the event is not eaten and still
    // reaches the base filter.
    if (watched == m_comments && event->type() == QEvent::FocusOut && !m_showing) {
        m_doc->boxLeft(CommentsBox);
        refresh();
    }
    return EditorWindow::eventFilter(watched, event);
}

void InvoiceWindow::focusAfterStop()
{
    // focusBox names either the party number box or a header box index; an index not in m_boxes
    // gives null and leaves the focus unchanged.
    const int focus = m_doc->editor().focusBox();
    if (focus == DocumentEditor::PartyNumberBox)
        m_customerNumber->setFocus();
    else if (QLineEdit* b = box(focus))
        b->setFocus();
}

void InvoiceWindow::save()
{
    // Save does nothing when the editor's state does not allow it.
    if (!m_doc->editor().state().saveEnabled())
        return;
    // A save stopped by a rule puts the focus on the box the editor names; afterCommand runs
    // whether or not the save went through.
    if (m_doc->save() == DocumentEditor::SaveResult::Stopped)
        focusAfterStop();
    afterCommand();
}

void InvoiceWindow::pickCustomer()
{
    m_doc->pickCustomer();
    afterCommand();
}

void InvoiceWindow::importOrder()
{
    m_doc->importSaleOrder();
    afterCommand();
}

void InvoiceWindow::newItem()
{
    m_doc->newItem();
    afterCommand();
    m_grid->setFocus();
    // The new line is the last RowSet row, and its code cell becomes current.
    const int row = m_doc->editor().lines().rowCount() - 1;
    m_grid->setCurrentIndex(m_model->index(row, SaleDocumentConfig::CodeColumn));
}

void InvoiceWindow::deleteLine()
{
    m_doc->deleteLine();
    afterCommand();
}

void InvoiceWindow::pickProduct()
{
    const QModelIndex at = m_grid->currentIndex();
    // The document is told whether the current cell is on the grid's new-line row; with no current
    // cell, this is false.
    m_doc->pickProduct(at.isValid() && m_model->isNewLineRow(at.row()));
    afterCommand();
    m_grid->setFocus();
}

void InvoiceWindow::findLine()
{
    // No value leaves the grid as it was; a negative row beeps; otherwise the row becomes current
    // in the current column, or in column 0 when no column is current.
    const std::optional<int> row = m_doc->find();
    if (row && *row < 0)
        QApplication::beep();
    if (row && *row >= 0) {
        m_grid->setCurrentIndex(m_model->index(*row, std::max(0, m_grid->currentIndex().column())));
        m_grid->setFocus();
    }
}

void InvoiceWindow::showPaid()
{
    m_doc->showPaid();
    afterCommand();
}

void InvoiceWindow::showSold()
{
    // Only the sold list is shown: the document is not changed, so no refresh follows.
    m_doc->showSold();
}

// Outputs work on the stored document only, so not while changes wait.
void InvoiceWindow::output(void (SaleDocument::*command)())
{
    // The member pointer selects print, preview or email on the document; no refresh follows.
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
    // Unlike print, preview and email, the template opens even while changes are unsaved.
    m_doc->openTemplate();
}

void InvoiceWindow::email()
{
    output(&SaleDocument::email);
}

void InvoiceWindow::options()
{
    // Options can change captions and tax defaults, so the whole window is redrawn.
    m_doc->options();
    afterCommand();
}

void InvoiceWindow::chooseDate()
{
    QLineEdit* date = box(DateBox);
    // The chooser is placed just below the date box's bottom-left corner, in screen coordinates;
    // the window redraws only when the chooser reports a change.
    const QPoint below = date->mapToGlobal(QPoint(0, date->height()));
    if (m_doc->editor().chooseDate(DateBox, below, this))
        afterCommand();
}

void InvoiceWindow::help()
{
    // The help page comes from the HelpContextID property that the constructor set from the
    // document kind.
    HelpPages::show(property("HelpContextID").toInt(), windowTitle());
}
