/*
 * Builds the purchase order dialog from a PurchaseOrderEditor and keeps its widgets in step with
 * it. Every user action is handed to the logic or the shared DocumentEditor, and then showAll
 * copies the binder's texts, captions, vendor, tax switches, paid sum, enablement and status back
 * into the widgets. Line commands go through lineCommand, which reselects the editor's bookmarked
 * row in the grid afterwards. The m_showing flag marks showAll's own writes so signals they raise
 * are not taken as user edits. A dirty-change callback set in the constructor repaints the window
 * and is removed in the destructor.
 */
#include "documents/purchase/purchaseorderwindow.h"
#include "app/mainwindow/statusline.h"
#include "app/services/helppages.h"
#include "documents/editor/accessiblenames.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/partychooser.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Boxes of the header, the notes and the amounts frames, in the order shown.
const int kHeaderBoxes[] = {1, 3, 2, 4, 9, 5, 6, 7, 8};
// Box indices of the notes frame, laid out two per row.
const int kNotesBoxes[] = {21, 22, 26, 25};
// Box indices of the amounts frame, laid out four per row.
const int kAmountBoxes[] = {11, 12, 13, 14, 15, 16, 24, 23, 17, 18, 19};
// Sub total, total, received, balance due and received date share the tooltip background colour.
const int kToolTipColoured[] = {13, 17, 18, 19, 25};

}

// The base class gets the editor from logic before m_logic takes it over, which is safe because
// the base is initialized first.
PurchaseOrderWindow::PurchaseOrderWindow(std::unique_ptr<PurchaseOrderEditor> logic, QWidget* parent)
    : EditorWindow(logic->editor(), parent)
    , m_logic(std::move(logic))
{
    setObjectName(QStringLiteral("POrder"));
    setProperty("HelpContextID", editor().kind().helpContext);
    setStyleSheet(QStringLiteral("QDialog#POrder { background-color: #FFC080; }"));
    build();
    // Any change of the dirty flag repaints, which keeps the save button's state current.
    editor().state().setOnDirtyChanged([this](bool) { showAll(); });
    // Runs after build because it needs the vendor name box and the grid.
    placePickers(m_vendorName, m_grid);
    showAll();
    AccessibleNames::apply(*this);
}

PurchaseOrderWindow::~PurchaseOrderWindow()
{
    // Clears the callback so a later dirty change cannot call into a destroyed window.
    editor().state().setOnDirtyChanged({});
}

void PurchaseOrderWindow::build()
{
    DocumentEditor& e = editor();
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(buildMenus());

    // A box with its label (the ship-to lines share one); the label is given
    // back only when this box brought it.
    auto makeBox = [&](int index) -> QLabel* {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtFields%1").arg(index));
        const BoxBinding* b = e.binder().binding(index);
        // Box 18 is always read-only because showAll fills it from receivedText, not from a
        // binding.
        edit->setReadOnly(index == 18 || (b && b->locked));
        m_boxes.insert(index, edit);
        // textEdited fires only for the user's typing, not for setText, so showAll's writes do not
        // feed back here.
        connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            m_logic->boxEdited(index, text);
            showAll();
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, index] {
            // leaveBox runs only for boxes the user can edit.
            if (!box(index)->isReadOnly())
                editor().binder().leaveBox(index);
            showAll();
        });
        // Box 18 uses label 118. A label index already made is skipped: ship-to boxes 5–8 all use
        // label 5, so only box 5 returns a label.
        const int label = index == 18 ? 118 : (b ? b->label : -1);
        if (label < 0 || m_labels.contains(label))
            return nullptr;
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblLabels%1").arg(label));
        l->setBuddy(edit);
        m_labels.insert(label, l);
        return l;
    };
    // The label goes in column col and its box in col + 1.
    auto place = [&](QGridLayout* g, int index, int row, int col) {
        if (QLabel* l = makeBox(index))
            g->addWidget(l, row, col);
        g->addWidget(m_boxes.value(index), row, col + 1);
    };

    // Header: the vendor, number, date, terms and the ship-to address.
    auto* header = new QGridLayout;
    m_vendor = button(QStringLiteral("cmdVendor"), QString(), QStringLiteral("To look the list of the vendors"));
    m_vendorNumber = new QLineEdit(this);
    m_vendorNumber->setObjectName(QStringLiteral("txtVendorNomer"));
    m_vendorNumber->setToolTip(QStringLiteral("Vendor ID"));
    m_vendorName = new QLineEdit(this);
    m_vendorName->setObjectName(QStringLiteral("txtCompanyName"));
    m_vendorName->setToolTip(QStringLiteral("Vendor's name"));
    m_vendorName->setReadOnly(true);
    m_vendorName->installEventFilter(this);
    header->addWidget(m_vendor, 0, 0);
    header->addWidget(m_vendorNumber, 0, 1);
    header->addWidget(m_vendorName, 0, 2, 1, 3);
    connect(m_vendor, &QPushButton::clicked, this, [this] {
        m_logic->pickVendor();
        showAll();
    });
    connect(m_vendorNumber, &QLineEdit::editingFinished, this, [this] {
        // isModified is true only after typing. Resetting it means leaving the box again without
        // typing does not look the vendor up again.
        if (m_vendorNumber->isModified() && m_logic->vendorTyped(m_vendorNumber->text()))
            showAll();
        m_vendorNumber->setModified(false);
    });
    int row = 1;
    // Two boxes per row at columns 0 and 3: box 1 lands at row 1, column 0; box 3 at row 1, column
    // 3; box 9 at row 3, column 0.
    for (int i = 0; i < int(std::size(kHeaderBoxes)); ++i) {
        const int index = kHeaderBoxes[i];
        place(header, index, row + i / 2, (i % 2) * 3);
    }
    auto* calendar3 = button(QStringLiteral("cmdCalendar3"), QStringLiteral("..."), QStringLiteral("Date of document"));
    // Column 5 is beside the date box 3, which sits in column 4 of row 1.
    header->addWidget(calendar3, row, 5);
    connect(calendar3, &QPushButton::clicked, this, [this] { chooseDate(3); });
    m_boxes[1]->setToolTip(QStringLiteral("Unique number"));
    m_boxes[3]->setToolTip(QStringLiteral("Date of document"));
    top->addLayout(header);

    // Notes: group, notes, the expected and the received dates, comments.
    auto* notes = new QGridLayout;
    // Box 21 goes to row 0, column 0; 22 to row 0, column 3; 26 to row 1, column 0; and 25 to row
    // 1, column 3, so the calendar at column 2 sits beside box 26.
    for (int i = 0; i < int(std::size(kNotesBoxes)); ++i)
        place(notes, kNotesBoxes[i], i / 2, (i % 2) * 3);
    auto* calendar26 = button(QStringLiteral("cmdCalendar26"), QStringLiteral("..."), QString());
    notes->addWidget(calendar26, 1, 2);
    connect(calendar26, &QPushButton::clicked, this, [this] { chooseDate(26); });
    m_boxes[21]->setToolTip(QStringLiteral("Classification of the Porders"));
    m_boxes[22]->setToolTip(QStringLiteral("Its not for print"));
    m_boxes[26]->setToolTip(QStringLiteral("You expect deriving the products"));
    for (int index : {3, 26})
        m_boxes[index]->installEventFilter(this);
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName(QStringLiteral("txtFields20"));
    auto* commentsLabel = new QLabel(this);
    commentsLabel->setObjectName(QStringLiteral("lblLabels20"));
    commentsLabel->setBuddy(m_comments);
    m_labels.insert(20, commentsLabel);
    notes->addWidget(commentsLabel, 2, 0);
    notes->addWidget(m_comments, 2, 1, 1, 4);
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText in showAll also emits textChanged; the m_showing check keeps that from
        // being written back as an edit.
        if (!m_showing)
            m_logic->boxEdited(20, m_comments->toPlainText());
    });
    top->addLayout(notes);

    // The lines.
    m_model = std::make_unique<LineTableModel>(e.lineModel(), e.config().lineColumns);
    m_grid = new LineGridView(this);
    m_grid->setObjectName(QStringLiteral("grdDataGrid"));
    m_grid->setLineModel(m_model.get());
    connect(m_model.get(), &LineTableModel::cellEdited, this, [this](int row, int column) {
        m_logic->cellEdited(row, fieldAt(column));
        showAll();
    });
    connect(m_grid, &LineGridView::newItemRequested, this, &PurchaseOrderWindow::newItem);
    connect(m_grid, &LineGridView::findRequested, this, &PurchaseOrderWindow::find);
    connect(m_grid, &LineGridView::f4Pressed, this, [this](int row, int column) {
        // Whether the current row is the new-line row is read before the command runs, since the
        // command may move the current row.
        const bool onNew = onNewLineRow();
        lineCommand([=, this] { m_logic->keyF4(row, fieldAt(column), onNew); });
    });
    connect(m_grid, &LineGridView::cellDoubleClicked, this, [this](int row, int column) {
        const bool onNew = onNewLineRow();
        lineCommand([=, this] { m_logic->doubleClick(row, fieldAt(column), onNew); });
    });
    connect(m_grid, &LineGridView::cellButtonClicked, this,
            [this] { lineCommand([this] { m_logic->pickProduct(onNewLineRow()); }); });
    top->addWidget(m_grid, 1);

    // Amounts, the tax switches, the received and paid boxes.
    auto* amounts = new QGridLayout;
    for (int i = 0; i < int(std::size(kAmountBoxes)); ++i)
        place(amounts, kAmountBoxes[i], i / 4, (i % 4) * 2);
    for (int index : kToolTipColoured)
        m_boxes[index]->setStyleSheet(QStringLiteral("background-color: palette(tooltip-base);"));
    m_calcTax = new QCheckBox(QStringLiteral("Calc Tax"), this);
    m_calcTax->setObjectName(QStringLiteral("chkFields0"));
    m_taxShipping = new QCheckBox(QStringLiteral("Tax shipping"), this);
    m_taxShipping->setObjectName(QStringLiteral("chkFields1"));
    auto* receivedOn = new QCheckBox(QStringLiteral("Received on:"), this);
    receivedOn->setObjectName(QStringLiteral("chkFields2"));
    // This check box is created and named, but hidden and not connected.
    receivedOn->hide();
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
    m_paidButton = button(QStringLiteral("cmdPaid"), QString(), QStringLiteral("Payment of this order"));
    m_paid = new QLineEdit(this);
    m_paid->setObjectName(QStringLiteral("txtPaid"));
    m_paid->setReadOnly(true);
    m_paid->setStyleSheet(QStringLiteral("background-color: palette(tooltip-base);"));
    // The vendor name box takes the same tooltip background as the paid box.
    m_vendorName->setStyleSheet(m_paid->styleSheet());
    amounts->addWidget(m_paidButton, 3, 4);
    amounts->addWidget(m_paid, 3, 5);
    connect(m_paidButton, &QPushButton::clicked, this, [this] {
        m_logic->showPayments();
        showAll();
    });
    auto* received = button(QStringLiteral("cmdReceived"), QStringLiteral("Rece&ived"),
                            QStringLiteral("Receivers under this order"));
    amounts->addWidget(received, 3, 6);
    connect(received, &QPushButton::clicked, this, [this] { m_logic->showReceived(); });
    top->addLayout(amounts);

    // Line tools and the commands.
    auto* tools = new QHBoxLayout;
    auto* add = button(QStringLiteral("cmdAdd"), QStringLiteral("&New item"), QStringLiteral("Add row, F2"));
    auto* product = button(QStringLiteral("cmdProduct"), QStringLiteral("P&roducts"), QStringLiteral("Products list,  F4"));
    auto* findButton = button(QStringLiteral("cmdFind"), QStringLiteral("&Find"), QStringLiteral("Find, F7"));
    auto* del = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), QStringLiteral("Delete row"));
    connect(add, &QPushButton::clicked, this, &PurchaseOrderWindow::newItem);
    connect(product, &QPushButton::clicked, this, [this] { lineCommand([this] { m_logic->pickProduct(onNewLineRow()); }); });
    connect(findButton, &QPushButton::clicked, this, &PurchaseOrderWindow::find);
    connect(del, &QPushButton::clicked, this, [this] { lineCommand([this] { m_logic->deleteLine(); }); });
    for (QPushButton* b : {add, product, findButton, del})
        tools->addWidget(b);
    tools->addStretch();
    m_simple = new QRadioButton(QStringLiteral("Simple"), this);
    m_simple->setObjectName(QStringLiteral("optSimple"));
    m_template = new QRadioButton(QStringLiteral("Template"), this);
    m_template->setObjectName(QStringLiteral("optTemplate"));
    for (QRadioButton* r : {m_simple, m_template}) {
        tools->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] {
            editor().setTemplateOption(m_template->isChecked());
            showAll();
        });
    }
    auto* templ = button(QStringLiteral("cmdTemplate"), QStringLiteral("Template"), QStringLiteral("Edit invoice template"));
    auto* options = button(QStringLiteral("cmdOptions"), QStringLiteral("Op&tions"), QStringLiteral("Customize your order"));
    auto* email = button(QStringLiteral("cmdEmail"), QStringLiteral("E&mail"), QStringLiteral("Send by Email"));
    auto* print = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), QStringLiteral("Send to printer"));
    auto* preview = button(QStringLiteral("cmdPreView"), QStringLiteral("Previe&w"), QStringLiteral("Preview before print"));
    m_save = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Save"), QStringLiteral("Save order in the database"));
    auto* closeButton = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), QStringLiteral("Close form"));
    connect(templ, &QPushButton::clicked, this, [this] { m_logic->editTemplate(); });
    connect(options, &QPushButton::clicked, this, [this] {
        m_logic->options();
        showAll();
    });
    connect(email, &QPushButton::clicked, this, [this] { m_logic->email(); });
    connect(print, &QPushButton::clicked, this, [this] { m_logic->print(); });
    connect(preview, &QPushButton::clicked, this, [this] { m_logic->preview(); });
    connect(m_save, &QPushButton::clicked, this, &PurchaseOrderWindow::save);
    connect(closeButton, &QPushButton::clicked, this, &PurchaseOrderWindow::reject);
    for (QPushButton* b : {templ, options, email, print, preview, m_save, closeButton})
        tools->addWidget(b);
    // These three outputs are enabled and disabled together in showAll.
    m_outputs = {email, print, preview};
    top->addLayout(tools);

    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    top->addWidget(m_status);

    // The key and the vendor's key are kept in hidden boxes, label 6 holds the caption.
    for (int index : {0, 10}) {
        if (QLabel* l = makeBox(index))
            l->hide();
        m_boxes[index]->hide();
    }
}

QMenuBar* PurchaseOrderWindow::buildMenus()
{
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    // The File and Edit items name the buttons built in build, so each menu entry shares its
    // button's handler.
    menuItem(file, "mnuSave", "&Save", clickOf("cmdUpdate"));
    menuItem(file, "mnuOptions", "Page &Options", clickOf("cmdOptions"));
    menuItem(file, "mnuPreview", "Pre&view", clickOf("cmdPreView"));
    menuItem(file, "mnuPrint", "&Print", clickOf("cmdPrint"));
    menuItem(file, "mnuEmail", "E&mail", clickOf("cmdEmail"));
    menuItem(file, "mnuClose", "&Close", clickOf("cmdClose"));
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    menuItem(edit, "mnuVendorList", "&Vendor List", clickOf("cmdVendor"));
    menuItem(edit, "mnuNewItem", "&New Item", clickOf("cmdAdd"));
    menuItem(edit, "mnuProductList", "&Product List", clickOf("cmdProduct"));
    menuItem(edit, "mnuFindItem", "&Find Item", clickOf("cmdFind"));
    menuItem(edit, "mnuDeleteItem", "&Delete Item", clickOf("cmdDelete"));
    menuItem(edit, "mnuPayment", "&Payment under the POrder", clickOf("cmdPaid"));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    // Opens the same help page as F1.
    menuItem(help, "mnuOverview", "&Ovreview", [this] { HelpPages::show(editor().kind().helpContext, windowTitle()); });
    return bar;
}

QString PurchaseOrderWindow::fieldAt(int gridColumn) const
{
    // Any column outside the model, such as -1 when the grid has no current cell, yields an empty
    // field name.
    return gridColumn >= 0 && gridColumn < m_model->columnCount() ? m_model->column(gridColumn).field : QString();
}

bool PurchaseOrderWindow::onNewLineRow() const
{
    const QModelIndex at = m_grid->currentIndex();
    // With no current cell the grid is treated as not on the new-line row.
    return at.isValid() && m_model->isNewLineRow(at.row());
}

void PurchaseOrderWindow::lineCommand(const std::function<void()>& run)
{
    // Runs the command first, then repaints, then follows the editor's bookmark so the grid shows
    // the row the command left current.
    run();
    showAll();
    RowSet& lines = editor().lines();
    if (lines.hasCurrent()) {
        // Keeps the current column, using column 0 when there is none (-1).
        const int column = qMax(0, m_grid->currentIndex().column());
        m_grid->setCurrentIndex(m_model->index(lines.bookmark(), column));
    }
    m_grid->setFocus();
}

void PurchaseOrderWindow::newItem()
{
    lineCommand([this] { editor().lineEditor().newItem(editor().number()); });
    // After the new line is made, the cursor is moved to column 0, the product code.
    m_grid->setCurrentIndex(m_model->index(editor().lines().bookmark(), 0));
}

void PurchaseOrderWindow::find()
{
    const int row = editor().lineEditor().findAsked();
    // A negative row means nothing was found, so the selection and focus are left unchanged.
    if (row >= 0) {
        m_grid->setCurrentIndex(m_model->index(row, qMax(0, m_grid->currentIndex().column())));
        m_grid->setFocus();
    }
}

void PurchaseOrderWindow::chooseDate(int index)
{
    QLineEdit* b = m_boxes.value(index);
    // The calendar opens just below the box's lower-left corner. An unknown index passes a default
    // point.
    editor().chooseDate(index, b ? b->mapToGlobal(QPoint(0, b->height())) : QPoint(), this);
    showAll();
}

void PurchaseOrderWindow::save()
{
    const DocumentEditor::SaveResult r = m_logic->save();
    showAll();
    publishOutcome();
    // On a failed save, focus goes to the box the editor reports: PartyNumberBox means the vendor
    // number field, otherwise the numbered header box, if one exists.
    if (r != DocumentEditor::SaveResult::Saved) {
        const int focus = editor().focusBox();
        if (focus == DocumentEditor::PartyNumberBox)
            m_vendorNumber->setFocus();
        else if (QLineEdit* b = m_boxes.value(focus))
            b->setFocus();
    }
}

void PurchaseOrderWindow::showAll()
{
    // m_save is assigned late in build, so calls that come in while the window is still being
    // built do nothing. The m_showing flag also stops reentry from signals raised below.
    if (m_showing || !m_save)
        return;
    m_showing = true;
    DocumentEditor& e = editor();
    const HeaderBinder& b = e.binder();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        // Box 18 shows the logic's received text; every other box shows its binder text.
        const QString text = it.key() == 18 ? m_logic->receivedText() : b.text(it.key());
        // Text is set only when it differs, which keeps the cursor of a box being typed in.
        if (it.value()->text() != text)
            it.value()->setText(text);
        // A maximum length is applied only when the binding gives a positive one.
        if (const int max = b.maxLength(it.key()); max > 0)
            it.value()->setMaxLength(max);
    }
    if (m_comments->toPlainText() != b.text(20))
        m_comments->setPlainText(b.text(20));
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        it.value()->setText(e.labels().caption(it.key()));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Grid column c takes label 30 + c, and the caption is updated only when it changed.
        if (m_model->column(c).caption != e.labels().caption(30 + c))
            m_model->setCaption(c, e.labels().caption(30 + c));
    }
    m_vendor->setText(e.labels().caption(0));
    m_paidButton->setText(e.labels().caption(19));
    if (PartyChooser* p = e.party()) {
        // The vendor number is left alone while the user has typed in it and still holds focus.
        if (!m_vendorNumber->hasFocus() || !m_vendorNumber->isModified())
            m_vendorNumber->setText(p->number());
        m_vendorName->setText(p->name());
    }
    const bool locked = m_logic->vendorLocked();
    m_vendor->setEnabled(!locked);
    m_vendorNumber->setEnabled(!locked);
    m_calcTax->setChecked(e.header().value(QStringLiteral("CalcTax")).toInt() != 0);
    m_taxShipping->setChecked(e.header().value(QStringLiteral("TaxShipping")).toInt() != 0);
    // Box 15 is the tax rate.
    m_boxes[15]->setEnabled(m_logic->taxRateEnabled());
    m_paid->setText(m_logic->paidText());
    const bool hidePaid = PurchaseOrderEditor::paymentHidden();
    // Label 18 belongs to box 19, the balance due, so the whole balance and paid group hides
    // together.
    for (QWidget* w : std::initializer_list<QWidget*>{m_paid, m_paidButton, m_boxes[19], m_labels.value(18)})
        w->setVisible(!hidePaid);
    m_template->setChecked(e.templateOption());
    m_simple->setChecked(!e.templateOption());
    m_save->setEnabled(e.state().saveEnabled());
    for (QAbstractButton* o : m_outputs)
        o->setEnabled(e.state().outputsEnabled());
    // The status line shows the paid and received notes built by afterLoad.
    m_status->setStext(m_logic->statusText());
    m_showing = false;
}

void PurchaseOrderWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the kind's help page, and every other key goes to the base window.
    if (event->key() == Qt::Key_F1) {
        HelpPages::show(editor().kind().helpContext, windowTitle());
        return;
    }
    EditorWindow::keyPressEvent(event);
}

bool PurchaseOrderWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double-click on the vendor name works as the vendor button, but only while it is
        // enabled. The event is consumed either way.
        if (watched == m_vendorName) {
            if (m_vendor->isEnabled())
                m_vendor->click();
            return true;
        }
        // A double-click on the document date or expected date opens the calendar for that box.
        for (int index : {3, 26}) {
            if (watched == m_boxes.value(index)) {
                chooseDate(index);
                return true;
            }
        }
    }
    return EditorWindow::eventFilter(watched, event);
}
