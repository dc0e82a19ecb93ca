#include "lists/ui/listpicker.h"
#include "app/core/appcontext.h"
#include "app/settings/settingskeys.h"
#include "lists/listcommands.h"
#include "lists/listformatter.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/ui/listpane.h"
#include "lists/ui/pickermenu.h"
#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

Reg::Picker pickerOf(const ListKind& kind)
{
    return kind.isCard() ? Reg::Picker::Card : Reg::Picker::Document;
}

int twips(const SettingEntry& e)
{
    const std::optional<qint32> n = e.readNumber();
    return n && *n > 0 ? *n : e.defaultValue.toInt();
}

}

ListPicker::ListPicker(const ListKind& kind, qint32 party, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind)
{
    setObjectName(kind.isCard() ? QStringLiteral("CustomerListN") : QStringLiteral("InvoiceList"));
    setProperty("regim", kind.regim);
    setProperty("HelpContextID", kind.helpContext);
    // A sizable tool window; the card picker has no caption bar buttons, the
    // document picker only its close box. Each names its list in the title
    // bar, products too, so the user sees what is being chosen.
    Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!kind.isCard())
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setSizeGripEnabled(true);
    setWindowTitle(kind.caption);
    setAccessibleName(kind.caption);

    auto menu = std::make_unique<PickerMenu>(kind, this);
    m_menu = menu.get();
    m_pane = new ListPane(kind, kind.isCard() ? 0 : party, ListLogic::Host::Picker, std::move(menu), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The size is the stored one, however wide the button bar would like to be.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_pane);

    auto* select = qobject_cast<QPushButton*>(m_pane->button(QStringLiteral("cmdSelect")));
    select->setDefault(true);
    disconnect(select, nullptr, m_pane, nullptr);
    connect(select, &QAbstractButton::clicked, this, &ListPicker::cmdSelect_Click);
    QAbstractButton* close = m_pane->button(QStringLiteral("cmdClose"));
    disconnect(close, nullptr, m_pane, nullptr);
    connect(close, &QAbstractButton::clicked, this, &ListPicker::cmdClose_Click);

    QTableView* grid = m_pane->grid();
    // A double click chooses, also where the grid has no row.
    grid->viewport()->installEventFilter(this);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { m_menu->menu()->popup(grid->viewport()->mapToGlobal(at)); });
    buildMenu();
    // Every load takes the stored size again.
    connect(m_pane, &ListPane::loaded, this, &ListPicker::applySize);
    applySize();
}

ListPicker::~ListPicker()
{
    storeSize();
}

void ListPicker::buildMenu()
{
    for (QAction* a : m_menu->menu()->actions()) {
        const QString name = a->objectName();
        if (name == QLatin1String("mnuSorting")) {
            connect(a, &QAction::triggered, this, [this] {
                // The item turned its own check round; the reload captions it.
                m_pane->mnuSorting_Click();
            });
        } else if (name == QLatin1String("mnuFilter")) {
            connect(a, &QAction::triggered, this, [this, a] {
                a->setChecked(!a->isChecked());   // the filter's outcome sets the mark
                m_pane->cmdFilter_Click();
            });
        } else if (name == QLatin1String("mnuPrintList")) {
            connect(a, &QAction::triggered, m_pane, &ListPane::cmdPrint_Click);
        } else if (a->data().isValid()) {
            const int sortBy = a->data().toInt();
            connect(a, &QAction::triggered, this, [this, a, sortBy] {
                a->setChecked(!a->isChecked());   // the load marks the item in force
                if (sortBy >= 0)
                    m_pane->DataGrid1_HeadClick(sortBy);
            });
        }
    }
}

void ListPicker::applySize()
{
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    resize(ListFormatter::twipsToPixels(twips(Reg::PickerWidth(m_kind.section, pickerOf(m_kind))), dpi),
           ListFormatter::twipsToPixels(twips(Reg::PickerHeight(m_kind.section, pickerOf(m_kind))), dpi));
}

void ListPicker::storeSize()
{
    // The document picker keeps no size taken while minimised.
    if (!m_kind.isCard() && isMinimized())
        return;
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const auto toTwips = [dpi](int pixels) { return qRound(pixels * 1440.0 / dpi); };
    Reg::PickerWidth(m_kind.section, pickerOf(m_kind)).write(toTwips(width()));
    Reg::PickerHeight(m_kind.section, pickerOf(m_kind)).write(toTwips(height()));
}

qint32 ListPicker::choose(qint32 key, const std::optional<QPoint>& topLeft)
{
    if (!m_loaded) {
        m_loaded = true;
        m_pane->logic().Form_Load();
    }
    // The card picker's activation: back on the caller's card when it is listed.
    if (m_kind.isCard()) {
        if (ListModel* model = m_pane->logic().model())
            m_pane->setCurrentRow(ListCommands::activationRow(*model, m_pane->currentRow(), key));
    }
    if (topLeft)
        move(*topLeft);
    pbInvKey = -1;
    m_pane->grid()->setFocus();
    modalRunner().run(*this);
    return pbInvKey;
}

void ListPicker::cmdSelect_Click()
{
    ListModel* model = m_pane->logic().model();
    const int row = m_pane->currentRow();
    pbInvKey = model && row >= 0 ? static_cast<qint32>(model->key(row)) : -1;
    m_pane->tekzap = pbInvKey;
    done(QDialog::Accepted);
}

void ListPicker::cmdClose_Click()
{
    pbInvKey = -1;
    done(QDialog::Rejected);
}

void ListPicker::reject()
{
    cmdClose_Click();
}

bool ListPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pane->grid()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        cmdSelect_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
