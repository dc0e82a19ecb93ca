#include "lists/listlogic.h"
#include "app/core/appcontext.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/db/sessionconnection.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"
#include "lists/listkind.h"
#include "lists/listmenus.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include <QCursor>
#include <QGuiApplication>

namespace {

ListLogic::SavedFilter& savedFilter()
{
    static ListLogic::SavedFilter source;
    return source;
}

QString lastError(Database& db, const QString& fallback)
{
    if (db.errors().isEmpty())
        return fallback;
    const QString text = db.errors().last().description;
    db.clearErrors();
    return text;
}

}

ListLogic::ListLogic(const ListKind& kind, ListMenus& menus, Session& session, QString iniPath, Host host)
    : m_kind(kind)
    , m_menus(menus)
    , m_session(session)
    , m_iniPath(std::move(iniPath))
    , m_host(host)
    , m_section(kind.section)
{
}

ListLogic::~ListLogic() = default;

ListLogic::SavedFilter ListLogic::setSavedFilter(SavedFilter source)
{
    SavedFilter old = std::move(savedFilter());
    savedFilter() = std::move(source);
    return old;
}

QString ListLogic::sortField() const
{
    if (m_sortColumn < 0)
        return QString();
    const QString name = ViewColumns::of(m_kind.view).at(m_sortColumn).name;
    return m_descending ? name + QStringLiteral(" Desc") : name;
}

bool ListLogic::Form_Load()
{
    // 1. The kind: section and the context items' captions (the window takes
    // its caption, help context and tool tips from the kind too).
    m_section = m_kind.section;
    for (const auto& [item, caption] : m_kind.menuCaptions)
        m_menus.setCaption(item, caption);

    // 2. The criteria saved for the section, unless this list holds the
    // ones to keep (taken at an earlier load, or just built by its filter).
    if (!m_keepCriteria) {
        if (savedFilter())
            m_filter = savedFilter()(m_iniPath, m_section);
        else
            m_filter = {};
        m_keepCriteria = true;
    }
    // 3. The filter mark.
    m_menus.setChecked(QStringLiteral("mnuFilter"), filterActive());
    // 4. and 5. The sort order, then the sort column, which reads it.
    readSortOrder();
    SetSortKey(LeadingNumber(Ini::SortKey(m_section).read(m_iniPath)));
    // 6. to 9.
    return readRows();
}

bool ListLogic::reread()
{
    const QList<qint64> marks = m_model ? m_model->marks() : QList<qint64>();
    if (!Form_Load())
        return false;
    if (m_model && !marks.isEmpty())
        m_model->setMarks(marks);
    return true;
}

void ListLogic::readSortOrder()
{
    const bool descending = Ini::SortOrder(m_section).read(m_iniPath) != QLatin1String("Asc");
    m_menus.setChecked(QStringLiteral("mnuSorting"), descending);
    m_menus.setCaption(QStringLiteral("mnuSorting"),
                       descending ? QStringLiteral("Sort Descending") : QStringLiteral("Sort Ascending"));
}

void ListLogic::SetSortKey(int n)
{
    for (const QString& item : ListKind::allSortItems())
        m_menus.setChecked(item, false);
    Ini::SortKey(m_section).write(m_iniPath, n);
    const QString item = m_kind.sortItem(n);
    if (!item.isEmpty())
        m_menus.setChecked(item, true);
    // A number that names no column of the view keeps the column of the previous load.
    const int column = m_kind.sortColumn(n);
    if (column >= 0)
        m_sortColumn = column;
    m_descending = m_sortColumn >= 0 && m_menus.isChecked(QStringLiteral("mnuSorting"));
}

bool ListLogic::readRows()
{
    if (!m_session.DbConnection) {
        messages().info(QStringLiteral("Not connect with Database"));
        return false;
    }
    Database& db = m_session.db();
    // A connection the command's start could not connect again: its own words.
    if (!db.usable()) {
        messages().info(lastError(db, QStringLiteral("The list could not be read.")));
        return false;
    }
    ListQuery query(m_kind, db.engine());
    query.setParty(pbCustomer);
    query.setFilter(m_filter);
    query.setSort(m_sortColumn, m_descending);
    QString why;
    if (!query.isValid(&why)) {
        QGuiApplication::restoreOverrideCursor();
        messages().info(why);
        return false;
    }
    auto model = std::make_unique<ListModel>(db, query);
    // Only ever the session's connection this list was read from.
    model->setConnection([link = SessionConnection(m_session)] { return link.current(); });
    if (!model->open()) {
        QGuiApplication::restoreOverrideCursor();
        messages().info(lastError(db, QStringLiteral("The list could not be read.")));
        return false;
    }
    m_model = std::move(model);
    m_layout = m_host == Host::Picker ? ColumnRules::Variant::Picker : ColumnRules::Variant::Load;
    m_formats = ColumnRules::apply(m_kind, query.columns(), m_layout, m_session.PriceFormat, m_session.AmountFormat);
    m_model->setFormats(m_formats);
    position();
    if (onLoaded)
        onLoaded();
    return true;
}

void ListLogic::position()
{
    const int rows = m_model->rowCount();
    m_current = rows > 0 ? 0 : -1;
    // The hosted card list returns to the card it last stood on.
    if (m_kind.isCard() && m_host == Host::Hosted && pbInvKey > 0 && rows > 0) {
        const int row = m_model->rowOfKey(pbInvKey);
        m_current = row >= 0 ? row : 0;
    }
}

void ListLogic::DataGrid1_HeadClick(int column)
{
    const SettingEntry key = Ini::SortKey(m_section);
    if (column != LeadingNumber(key.read(m_iniPath))) {
        key.write(m_iniPath, column);
    } else {
        const SettingEntry order = Ini::SortOrder(m_section);
        order.write(m_iniPath, order.read(m_iniPath) != QLatin1String("Asc") ? QStringLiteral("Asc") : QStringLiteral("Desc"));
    }
    Form_Load();
}

void ListLogic::mnuSorting_Click()
{
    Ini::SortOrder(m_section)
        .write(m_iniPath, m_menus.isChecked(QStringLiteral("mnuSorting")) ? QStringLiteral("Des") : QStringLiteral("Asc"));
    Form_Load();
}

void ListLogic::FormatGridColumns()
{
    if (!m_model)
        return;
    m_layout = ColumnRules::Variant::Relayout;
    m_formats = ColumnRules::apply(m_kind, m_model->query().columns(), m_layout, m_session.PriceFormat,
                                   m_session.AmountFormat);
    m_model->setFormats(m_formats);
    if (onLoaded)
        onLoaded();
}

bool ListLogic::applyFilter(const ListFilter& filter)
{
    if (filter == m_filter)
        return true;
    m_filter = filter;
    m_keepCriteria = true;
    return Form_Load();
}
