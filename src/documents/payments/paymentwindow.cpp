/*
 * Lays out the payment editor's widgets over PaymentEditor and routes each user action to it.
 * Every handler calls the logic and then showAll(), which refills all boxes, captions, the party,
 * the options and the enabled states from the editor. The m_showing flag keeps the widget signals
 * that showAll() itself raises from feeding back into the logic. The event filter colours the
 * focused box, opens the date picker from the date boxes and lets a double-click on the party name
 * open the party picker.
 */
#include "documents/payments/paymentwindow.h"
#include "app/dialogs/commentbox.h"
#include "app/dialogs/statusline.h"
#include "app/services/helppages.h"
#include "app/dialogs/accessiblenames.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/linegridview.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/partychooser.h"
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
// The total, deposit and paid amount, laid out side by side in this order.
const int kTotalBoxes[] = {B::TotalBox, B::DepositBox, B::PaidAmountBox};

}

// The base class takes the editor from logic before m_logic is initialised, so logic is still
// valid there; the move comes after.
PaymentWindow::PaymentWindow(std::unique_ptr<PaymentEditor> logic, QWidget* parent)
    : EditorWindow(logic->editor(), parent)
    , m_logic(std::move(logic))
{
    setObjectName(QStringLiteral("Payment"));
    setWindowTitle(m_logic->mode().caption);
    setProperty("HelpContextID", editor().kind().helpContext);
    build();
    // The party picker over the name box, the document picker under the current row.
    placePickers(m_partyName, m_grid, DocumentPickerAt::UnderCurrentLine);
    // A change of the dirty flag re-shows everything, so the save button follows it.
    editor().state().setOnDirtyChanged([this](bool) { showAll(); });
    showAll();
    AccessibleNames::apply(*this);
}

PaymentWindow::~PaymentWindow()
{
    // The focused box is left first so its pending text goes through the box's rules; the callback
    // is then cleared because it captures this.
    leaveFocusedBox();
    editor().state().setOnDirtyChanged({});
}

void PaymentWindow::build()
{
    DocumentEditor& e = editor();
    const bool vendor = m_logic->mode().vendor;
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(buildMenus());

    // Each label is kept by its label number; showAll() sets its text from the editor's captions.
    auto makeLabel = [&](int label, QWidget* buddy) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblLabels%1").arg(label));
        l->setBuddy(buddy);
        m_labels.insert(label, l);
        return l;
    };
    // Each box tells the logic about typing and leaving and re-shows afterwards; a locked binding
    // is passed on to the box.
    auto makeBox = [&](int index) {
        const BoxBinding* b = e.binder().binding(index);
        QLineEdit* edit = headerBox(
            index, b && b->locked, [this, index](const QString& text) { m_logic->boxEdited(index, text); },
            [this, index] { m_logic->boxLeft(index); }, [this] { showAll(); });
        m_boxes.insert(index, edit);
        return edit;
    };

    // The party.
    auto* header = new QGridLayout;
    m_party = button(QStringLiteral("cmdCustomer"), QString(), vendor ? QStringLiteral("Vendors list") : QString());
    m_partyNumber = new QLineEdit(this);
    m_partyNumber->setObjectName(QStringLiteral("txtCustomNomer"));
    m_partyNumber->setToolTip(vendor ? QStringLiteral("Vendor ID") : QStringLiteral("Customer ID"));
    m_partyName = new QLineEdit(this);
    m_partyName->setObjectName(QStringLiteral("txtCompanyName"));
    m_partyName->setToolTip(vendor ? QStringLiteral("Vendor name") : QStringLiteral("Customer name"));
    m_partyName->setReadOnly(true);
    m_partyName->installEventFilter(this);
    header->addWidget(m_party, 0, 0);
    header->addWidget(m_partyNumber, 0, 1);
    header->addWidget(m_partyName, 0, 2, 1, 3);
    connect(m_party, &QPushButton::clicked, this, [this] {
        m_logic->pickParty();
        showAll();
    });
    // Typing only marks the payment changed; the party is looked up once editing ends.
    connect(m_partyNumber, &QLineEdit::textEdited, this, [this] { editor().state().changed(); });
    connect(m_partyNumber, &QLineEdit::editingFinished, this, [this] {
        // Only a changed number is looked up, so tabbing through the box leaves the party alone;
        // the flag is reset either way.
        if (m_partyNumber->isModified() && m_logic->partyTyped(m_partyNumber->text()))
            showAll();
        m_partyNumber->setModified(false);
    });

    // Number, dates, reference, group and the kind of payment.
    for (int i = 0; i < int(std::size(kHeaderBoxes)); ++i) {
        const int index = kHeaderBoxes[i];
        QLineEdit* edit = makeBox(index);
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
    m_kind->setEditable(true);
    m_kind->setInsertPolicy(QComboBox::NoInsert);
    m_kind->addItems(PaymentConfig::paymentKinds());
    header->addWidget(makeLabel(4, m_kind), 3, 3);
    header->addWidget(m_kind, 3, 4);
    connect(m_kind, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // showAll() sets this text itself; without the guard that would go back to the logic as a
        // user edit.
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
        // The same guard keeps showAll()'s own refill out of the logic.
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
    m_model = std::make_unique<LineTableModel>(e.lineModel(), e.config().lineColumns);
    // The grid shows no trailing new-line row; rows come from New item and the document buttons.
    m_model->setNewLineRow(false);
    m_grid = new LineGridView(this);
    m_grid->setObjectName(QStringLiteral("grdDataGrid"));
    m_grid->setLineModel(m_model.get());
    connect(m_model.get(), &LineTableModel::cellEdited, this, [this](int row, int column) {
        // The model's column number is turned into its field name for the logic.
        m_logic->cellEdited(row, m_model->column(column).field);
        showAll();
    });
    connect(m_grid, &LineGridView::cellDoubleClicked, this,
            [this] { rowCommand([this] { m_logic->chooseDocument(false); }); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        if (at.isValid())
            editor().lines().setBookmark(at.row());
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
    // The total is shown but cannot be edited.
    m_boxes[B::TotalBox]->setEnabled(false);
    top->addLayout(totals);

    // Row commands, outputs and the rest.
    auto* tools = new QHBoxLayout;
    auto* add = button(QStringLiteral("cmdAdd"), QStringLiteral("&New item"), QStringLiteral("Add row"));
    auto* documents = button(QStringLiteral("cmdProduct"), vendor ? QStringLiteral("Receiver") : QStringLiteral("&Invoice"),
                             vendor ? QStringLiteral("Receivers list of this vendor")
                                    : QStringLiteral("Invoices list of this customer"));
    auto* orders = button(QStringLiteral("cmdOrder"), QStringLiteral("&Orders"), QStringLiteral("Orders list "));
    auto* del = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), QStringLiteral("Delete row"));
    connect(add, &QPushButton::clicked, this, [this] { rowCommand([this] { m_logic->newItem(); }); });
    connect(documents, &QPushButton::clicked, this, [this] { rowCommand([this] { m_logic->chooseDocument(false); }); });
    connect(orders, &QPushButton::clicked, this, [this] { rowCommand([this] { m_logic->chooseDocument(true); }); });
    connect(del, &QPushButton::clicked, this, [this] { rowCommand([this] { m_logic->deleteRow(); }); });
    for (QPushButton* b : {add, documents, orders, del})
        tools->addWidget(b);
    tools->addStretch();
    m_simple = new QRadioButton(QStringLiteral("Simple"), this);
    m_simple->setObjectName(QStringLiteral("optSimple"));
    m_template = new QRadioButton(QStringLiteral("Template"), this);
    m_template->setObjectName(QStringLiteral("optTemplate"));
    for (QRadioButton* r : {m_simple, m_template}) {
        tools->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] {
            m_logic->setTemplateOption(m_template->isChecked());
            showAll();
        });
    }
    auto* templ = button(QStringLiteral("cmdTemplate"), QStringLiteral("Template"), QStringLiteral("Edit invoice template"));
    auto* options = button(QStringLiteral("cmdOptions"), QStringLiteral("Op&tions"), QStringLiteral("Customize your document"));
    auto* email = button(QStringLiteral("cmdEmail"), QStringLiteral("Email"), QStringLiteral("Send by Email"));
    auto* print = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), QStringLiteral("Send to printer"));
    auto* preview = button(QStringLiteral("cmdPreview"), QStringLiteral("Pre&view"), QStringLiteral("Preview before print"));
    m_save = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Save"), QStringLiteral("Save payment in the database"));
    auto* closeButton = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), QStringLiteral("Close form"));
    connect(templ, &QPushButton::clicked, this, [this] { m_logic->editTemplate(); });
    connect(options, &QPushButton::clicked, this, [this] {
        m_logic->options();
        showAll();
    });
    connect(email, &QPushButton::clicked, this, [this] { m_logic->email(); });
    connect(print, &QPushButton::clicked, this, [this] { m_logic->print(); });
    connect(preview, &QPushButton::clicked, this, [this] { m_logic->preview(); });
    connect(m_save, &QPushButton::clicked, this, &PaymentWindow::save);
    connect(closeButton, &QPushButton::clicked, this, &PaymentWindow::reject);
    for (QPushButton* b : {templ, options, email, print, preview, m_save, closeButton})
        tools->addWidget(b);
    // The three outputs are enabled and disabled together in showAll().
    m_outputs = {email, print, preview};
    top->addLayout(tools);

    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    top->addWidget(m_status);

    // Boxes the user types in show where the focus is; the date boxes open the date picker.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        // The two amount boxes get neither the focus colour nor the date handling.
        if (it.key() != B::TotalBox && it.key() != B::PaidAmountBox)
            it.value()->installEventFilter(this);
    }
    m_grid->installEventFilter(this);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The grid's context menu is the Edit menu, found by the object name buildMenus() gives
        // it.
        if (auto* menu = findChild<QMenu*>(QStringLiteral("mnuEdit")))
            menu->popup(m_grid->viewport()->mapToGlobal(at));
    });

    // The key and the party's key stay in hidden boxes; label 6 titles the receipt.
    for (int index : {int(B::KeyBox), int(B::PartyBox)})
        makeBox(index)->hide();
    makeLabel(6, nullptr)->hide();
}

QMenuBar* PaymentWindow::buildMenus()
{
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    // Each menu item clicks the button of the given object name, so a menu command and its button
    // run the same handler.
    menuItem(file, "mnuSave", "&Save", clickOf("cmdUpdate"));
    menuItem(file, "mnuOptions", "&Page Options", clickOf("cmdOptions"));
    menuItem(file, "mnuPreview", "Pre&view", clickOf("cmdPreview"));
    menuItem(file, "mnuPrint", "P&rint", clickOf("cmdPrint"));
    menuItem(file, "mnuEmail", "E&mail", clickOf("cmdEmail"));
    menuItem(file, "mnuClose", "&Close", clickOf("cmdClose"));
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    // This name is what the grid's context menu looks up.
    edit->setObjectName(QStringLiteral("mnuEdit"));
    menuItem(edit, "mnuCustomer", "&Customer List", clickOf("cmdCustomer"));
    menuItem(edit, "mnuNew", "&New Item", clickOf("cmdAdd"));
    menuItem(edit, "mnuInvoice", "&Invoice List", clickOf("cmdProduct"));
    menuItem(edit, "mnuOrder", "&Order List", clickOf("cmdOrder"));
    menuItem(edit, "mnuDelete", "&Delete", clickOf("cmdDelete"));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    menuItem(help, "mnuOverview", "&Overview", [this] { HelpPages::show(editor().kind().helpContext, windowTitle()); });
    return bar;
}

void PaymentWindow::rowCommand(const std::function<void()>& run)
{
    run();
    showAll();
    RowSet& rows = editor().lines();
    if (rows.hasCurrent()) {
        // The current column is kept; with no current cell the applied column is used, and the row
        // comes from the rowset's bookmark.
        const int column = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : int(PaymentConfig::AppliedColumn);
        m_grid->setCurrentIndex(m_model->index(rows.bookmark(), column));
    }
    // Focus always returns to the grid, even when no row is current.
    m_grid->setFocus();
}

void PaymentWindow::chooseDate(int index)
{
    QLineEdit* b = m_boxes.value(index);
    // The picker opens under the box's lower left corner; without a box a default point is passed.
    editor().chooseDate(index, b ? b->mapToGlobal(QPoint(0, b->height())) : QPoint(), this);
    showAll();
}

void PaymentWindow::save()
{
    const DocumentEditor::SaveResult r = m_logic->save();
    showAll();
    publishOutcome();
    if (r != DocumentEditor::SaveResult::Saved) {
        // Every stopped check leaves the focus in the number box.
        const int focus = editor().focusBox();
        // The party number is not among m_boxes, so a check that names it puts the focus in the
        // number box instead.
        if (QLineEdit* b = m_boxes.value(focus == DocumentEditor::PartyNumberBox ? int(B::NumberBox) : focus))
            b->setFocus();
    }
}

void PaymentWindow::showAll()
{
    // Until build() has made the save button, showAll() does nothing, so signals raised while
    // widgets are being made don't refill a half-built window.
    if (m_showing || !m_save)
        return;
    m_showing = true;
    DocumentEditor& e = editor();
    const HeaderBinder& b = e.binder();
    showBoxes(b, m_boxes);
    showText(m_comments, b.text(B::CommentsBox));
    // The combo is set only when its text differs, which keeps the caret and selection of an
    // unchanged entry.
    if (m_kind->currentText() != b.text(B::KindBox))
        m_kind->setCurrentText(b.text(B::KindBox));
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        it.value()->setText(e.labels().caption(it.key()));
    for (int c = PaymentConfig::KindColumn; c <= PaymentConfig::NotesColumn; ++c) {
        // Grid columns from KindColumn to NotesColumn take consecutive labels from FirstGridLabel:
        // KindColumn takes FirstGridLabel, the next column FirstGridLabel + 1.
        const QString caption = e.labels().caption(PaymentConfig::FirstGridLabel + c - PaymentConfig::KindColumn);
        if (m_model->column(c).caption != caption)
            m_model->setCaption(c, caption);
    }
    // The vendor side's button always reads "Vendor"; the customer side's takes label 0.
    m_party->setText(m_logic->mode().vendor ? QStringLiteral("Vendor") : e.labels().caption(0));
    if (PartyChooser* p = e.party()) {
        // A number the user is still typing is not overwritten.
        if (!m_partyNumber->hasFocus() || !m_partyNumber->isModified())
            m_partyNumber->setText(p->number());
        m_partyName->setText(p->name());
    }
    const bool locked = m_logic->partyLocked();
    // Once the party is locked, neither the button nor the number box can change it.
    m_party->setEnabled(!locked);
    m_partyNumber->setEnabled(!locked);
    m_template->setChecked(e.templateOption());
    m_simple->setChecked(!e.templateOption());
    m_save->setEnabled(e.state().saveEnabled());
    for (QAbstractButton* o : m_outputs)
        o->setEnabled(e.state().outputsEnabled());
    m_status->setStext(m_logic->statusText());
    m_showing = false;
}

void PaymentWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the help page of the payment's kind and goes no further.
    if (event->key() == Qt::Key_F1) {
        HelpPages::show(editor().kind().helpContext, windowTitle());
        return;
    }
    EditorWindow::keyPressEvent(event);
}

namespace {

// The keys that open the date picker in a date box: everything but the
// editing and moving keys (Tab, Enter, Esc, blank, the arrows, Home, End,
// the page keys, Backspace and the modifiers).
bool opensDatePicker(const QKeyEvent& key)
{
    // Any other key, typed without Ctrl or Alt, opens the picker: typing "5" in a date box opens
    // it, Ctrl+C does not.
    switch (key.key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
    case Qt::Key_Space: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Backspace:
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_CapsLock:
        return false;
    default:
        return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
}

}

bool PaymentWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Widgets that aren't header boxes, such as the party name or the grid, get -1.
    const int index = edit ? m_boxes.key(edit, -1) : -1;
    const bool dateBox = index == B::DatePaidBox || index == B::DateBox;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (index >= 0)
            edit->setStyleSheet(QStringLiteral("background-color: #C0FFFF;"));
        break;
    case QEvent::FocusOut:
        if (index >= 0) {
            edit->setStyleSheet(QStringLiteral("background-color: white;"));
            // Leaving a box or the grid blanks the status line at once, without a full showAll().
            m_logic->setStatusText(QStringLiteral("   "));
            m_status->setStext(m_logic->statusText());
        } else if (watched == m_grid) {
            m_logic->setStatusText(QStringLiteral(" "));
            m_status->setStext(m_logic->statusText());
        }
        break;
    case QEvent::MouseButtonPress:
        if (dateBox) {
            chooseDate(index);
            // The click and the key are consumed, so the date box never takes typed text directly.
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (dateBox && opensDatePicker(*static_cast<QKeyEvent*>(event))) {
            chooseDate(index);
            return true;
        }
        break;
    default:
        break;
    }
    // A double-click on the party name opens the picker only while the party is unlocked, but is
    // consumed either way.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_partyName) {
        if (m_party->isEnabled())
            m_party->click();
        return true;
    }
    // Everything else goes on to the shared editor window's filter.
    return EditorWindow::eventFilter(watched, event);
}
