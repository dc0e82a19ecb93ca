/*
 * Builds the import dialog and routes its widgets to ImportLogic. The begin-row box writes
 * txtBegin on every change, Refresh and Import call the logic's handlers, and a clicked header
 * opens a field combo box placed over that header section. importList() is the entry point: it
 * finds the target table on the open connection, asks for a file and a confirmation, sets
 * pbFileName and pbKeyField, and only then calls load(), which fills the combo and the status
 * line. The grid's model is the logic's staging, so changes the logic makes there show without
 * further calls here.
 */
#include "csv/ui/frmimport.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/db/windowsession.h"
#include "app/dialogs/ui/namedcelldelegate.h"
#include "app/dialogs/ui/statusline.h"
#include "app/util/waitcursor.h"
#include "csv/cardcsvcommands.h"
#include "csv/cardtable.h"
#include <QFileInfo>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The button is not auto-default, so giving it focus does not make it the dialog's default for
// Enter.
QPushButton* boldButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

}

frmImport::frmImport(Database& db, const CardTable& target, QWidget* parent)
    : QDialog(parent)
    , m_logic(db, target)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import from csv File"));
    setSizeGripEnabled(true);
    // 8388 x 3552 twips.
    resize(559, 237);

    auto* top = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Begin from"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // Starts from the logic's current txtBegin; the textChanged connection below keeps the two in
    // step afterwards.
    m_begin = new QLineEdit(m_logic.txtBegin, this);
    m_begin->setObjectName(QStringLiteral("txtBegin"));
    m_begin->setAlignment(Qt::AlignRight);
    m_begin->setFixedWidth(51);
    auto* label2 = new QLabel(QStringLiteral("row"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {label1, label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    auto* refresh = boldButton(QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"), this);
    auto* import = boldButton(QStringLiteral("cmdImport"), QStringLiteral("&Import"), this);
    auto* close = boldButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);
    top->addWidget(label1);
    top->addWidget(m_begin);
    top->addWidget(label2);
    top->addSpacing(24);
    top->addWidget(refresh);
    top->addStretch();
    top->addWidget(import);
    top->addSpacing(24);
    top->addWidget(close);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    // The grid shows the staging directly, so cell edits go to the staged rows through
    // ImportStaging::setData.
    m_grid->setModel(&m_logic.staging());
    m_grid->setItemDelegate(new NamedCellDelegate(m_grid));
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_status = new StatusLine(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    // The field list floats over the grid's header, hidden until a header is clicked.
    m_combo = new QComboBox(m_grid);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(false);
    m_combo->hide();
    // Both the combo and the grid are filtered, so eventFilter() can hide the list on their focus
    // changes.
    m_combo->installEventFilter(this);
    m_grid->installEventFilter(this);

    connect(m_begin, &QLineEdit::textChanged, this, [this](const QString& text) { m_logic.txtBegin = text; });
    // Each button hides the field list before calling the logic, so the list does not stay open
    // over a grid the logic may change; the status line is re-read after a refresh.
    connect(refresh, &QPushButton::clicked, this, [this] {
        hideFieldList();
        m_logic.cmdRefresh_Click();
        m_status->setStext(m_logic.statusLine());
    });
    connect(import, &QPushButton::clicked, this, [this] {
        hideFieldList();
        m_logic.cmdImport_Click();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmImport::headClicked);
    // activated fires only on a user's choice, not on the setCurrentIndex in headClicked, so
    // opening the list does not itself validate a field.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        m_logic.Combo1_Validate(m_combo->itemText(index));
    });
    // Scrolling moves the header sections away from the list's fixed geometry, so either scroll
    // bar hides it.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmImport::hideFieldList);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmImport::hideFieldList);
}

bool frmImport::load(QString* failure)
{
    // On failure the combo and status line are left as they were, and the reason comes from the
    // logic.
    if (!m_logic.Form_Load(failure))
        return false;
    m_combo->clear();
    m_combo->addItems(m_logic.comboItems());
    m_status->setStext(m_logic.statusLine());
    return true;
}

void frmImport::headClicked(int column)
{
    // The logic is told of the click before comboText() is read below.
    m_logic.DataGrid1_HeadClick(column);
    QHeaderView* header = m_grid->horizontalHeader();
    // The combo is a child of the grid, not of the header, so its x is the viewport's offset
    // inside the grid plus the section's scrolled position; e.g. a viewport at x 20 and a section
    // at 100 put the list at 120, at the top of the grid.
    const int x = m_grid->viewport()->x() + header->sectionViewportPosition(column);
    m_combo->setGeometry(x, 0, header->sectionSize(column), m_combo->sizeHint().height());
    // findText gives -1 when the text is not in the list, which leaves the combo with no current
    // item.
    m_combo->setCurrentIndex(m_combo->findText(m_logic.comboText()));
    m_combo->show();
    m_combo->raise();
    m_combo->setFocus();
}

void frmImport::hideFieldList()
{
    m_combo->hide();
}

bool frmImport::eventFilter(QObject* watched, QEvent* event)
{
    // The list hides when it loses the focus, and when the grid takes it.
    if ((watched == m_combo && event->type() == QEvent::FocusOut && !m_combo->view()->isVisible())
        || (watched == m_grid && event->type() == QEvent::FocusIn))
        hideFieldList();
    // The popup check above keeps the list open while its own dropdown takes the focus; every
    // event still passes on, and none is consumed.
    return QDialog::eventFilter(watched, event);
}

bool frmImport::importList(const QString& regim, QWidget* owner)
{
    // Without an open connection nothing is shown, and false tells the caller not to refresh.
    if (!windowSession().DbConnection)
        return false;
    Database& db = *windowSession().DbConnection;
    const CardTable* target = CardTable::find(regim, db);
    if (!target)
        return false;
    const QString path =
        CardCsvCommands::chooseFile(owner, false, QStringLiteral("Import Table '") + regim + QStringLiteral("' from .csv file"),
                   QStringLiteral("Excel Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*"),
                   regim + QStringLiteral("List"));
    // An empty path, or a file that does not exist, ends the run before the confirmation is asked.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    if (!messages().askYesNo(QStringLiteral("Are you sure you want append records to the database?"),
                             QStringLiteral("Import")))
        return false;

    // The window lives on the stack for the modal run; the key field is the table's number column,
    // and both it and the file name are set before load().
    frmImport window(db, *target, owner);
    window.logic().pbFileName = path;
    window.logic().pbKeyField = target->numberColumn;
    QString failure;
    {
        // The wait cursor is scoped to the load only, so it is restored before an error message or
        // the modal window appears.
        WaitCursor wait;
        if (!window.load(&failure)) {
            messages().error(failure);
            return false;
        }
    }
    modalRunner().run(window);
    // true once the window has run, whether or not anything was imported.
    return true;
}
