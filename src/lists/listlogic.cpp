/*
 * Drives a list window's loads without widgets: Form_Load and the sort and filter commands build a
 * Wanted (criteria, sort number, order) from the settings and from what the list holds, and load
 * maps it to a view column and asks readRows for a new ListModel. Only when the rows were read
 * does load take the new criteria and sort, write the sort settings, mark the menus, apply the
 * column rules and choose the current row; on failure the menus are marked for what is still
 * shown. The saved-filter source is a single process-wide function shared by every ListLogic.
 */
#include "lists/listlogic.h"
#include "app/core/appcontext.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/db/sessionconnection.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"
#include "lists/heldrows.h"
#include "lists/listkind.h"
#include "lists/listmenus.h"
#include "lists/listmodel.h"
#include "lists/listquery.h"
#include <QCursor>
#include <QGuiApplication>

namespace {

// Empty until setSavedFilter installs a source; criteria() then gives an empty filter.
ListLogic::SavedFilter& savedFilter()
{
    static ListLogic::SavedFilter source;
    return source;
}

QString lastError(Database& db, const QString& fallback)
{
    // Takes the latest error's description and clears the list so no later box repeats it; with no
    // error recorded the fallback is shown.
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
    // The source is swapped, and the one it replaces goes back to the caller.
    SavedFilter old = std::move(savedFilter());
    savedFilter() = std::move(source);
    return old;
}

QString ListLogic::sortField() const
{
    // -1 means the rows were read unsorted.
    if (m_sortColumn < 0)
        return QString();
    const QString name = ViewColumns::of(m_kind.view).at(m_sortColumn).name;
    // E.g. column "CompanyName" read descending gives "CompanyName Desc".
    return m_descending ? name + QStringLiteral(" Desc") : name;
}

bool ListLogic::Form_Load()
{
    return load(stored());
}

ListFilter ListLogic::criteria() const
{
    // The criteria this list holds (taken at an earlier load, or just built
    // by its filter), or those saved for the section.
    if (m_keepCriteria)
        return m_filter;
    // Once a load has succeeded the list's own criteria win until takeSavedCriteria clears the
    // flag.
    return savedFilter() ? savedFilter()(m_iniPath, m_kind.section) : ListFilter();
}

ListLogic::Wanted ListLogic::stored(const ListFilter* filter) const
{
    Wanted w;
    w.filter = filter ? *filter : criteria();
    w.sortKey = LeadingNumber(Ini::SortKey(m_kind.section).read(m_iniPath));
    w.order = Ini::SortOrder(m_kind.section).read(m_iniPath);
    return w;
}

bool ListLogic::load(const Wanted& wanted, const std::function<void()>& keep)
{
    // The kind: section and the context items' captions (the window takes
    // its caption, help context and tool tips from the kind too).
    m_section = m_kind.section;
    for (const auto& [item, caption] : m_kind.menuCaptions)
        m_menus.setCaption(item, caption);
    // A number that names no column of the view keeps the column of the previous load.
    const int named = m_kind.sortColumn(wanted.sortKey);
    // A number naming no column keeps the previous column; at the first load that is -1, so the
    // rows are read unsorted.
    const int column = named >= 0 ? named : m_sortColumn;
    // Descending needs a column and any order other than exactly "Asc", an empty order included.
    const bool descending = column >= 0 && wanted.order != QLatin1String("Asc");
    std::unique_ptr<ListModel> model = readRows(wanted.filter, column, descending);
    if (!model) {
        // The marks of the rows still shown; before any, of the settings.
        if (m_model)
            mark({m_filter, m_sortKey, m_sortOrder});
        else
            mark(wanted);
        return false;
    }
    // State is taken only now, after the rows were read.
    m_filter = wanted.filter;
    m_keepCriteria = true;
    m_sortKey = wanted.sortKey;
    m_sortOrder = wanted.order;
    m_sortColumn = column;
    m_descending = descending;
    Ini::SortKey(m_section).write(m_iniPath, m_sortKey);
    const SettingEntry order = Ini::SortOrder(m_section);
    // The sort key is written on every load; the order only when it changed.
    if (order.read(m_iniPath) != m_sortOrder)
        order.write(m_iniPath, m_sortOrder);
    // keep runs after the settings are written but before the old model is replaced.
    if (keep)
        keep();
    mark(wanted);
    // The previous model is destroyed here.
    m_model = std::move(model);
    m_layout = m_host == Host::Picker ? ColumnRules::Variant::Picker : ColumnRules::Variant::Load;
    m_formats = ColumnRules::apply(m_kind, m_model->query().columns(), m_layout, m_session.PriceFormat,
                                   m_session.AmountFormat);
    m_model->setFormats(m_formats);
    position();
    if (onLoaded)
        onLoaded();
    return true;
}

bool ListLogic::reread()
{
    // The marks are taken before Form_Load replaces the model and are laid on the new rows only if
    // the load read them.
    const QList<qint64> marks = m_model ? m_model->marks() : QList<qint64>();
    if (!Form_Load())
        return false;
    if (m_model && !marks.isEmpty())
        m_model->setMarks(marks);
    return true;
}

void ListLogic::mark(const Wanted& shown)
{
    m_menus.setChecked(QStringLiteral("mnuFilter"), !shown.filter.isEmpty());
    // Any order other than "Asc" counts as descending, as in load.
    const bool descending = shown.order != QLatin1String("Asc");
    m_menus.setChecked(QStringLiteral("mnuSorting"), descending);
    m_menus.setCaption(QStringLiteral("mnuSorting"),
                       descending ? QStringLiteral("Sort Descending") : QStringLiteral("Sort Ascending"));
    // All twelve items are cleared first, so at most the one for the shown sort number stays
    // checked.
    for (const QString& item : ListKind::allSortItems())
        m_menus.setChecked(item, false);
    const QString item = m_kind.sortItem(shown.sortKey);
    if (!item.isEmpty())
        m_menus.setChecked(item, true);
}

std::unique_ptr<ListModel> ListLogic::readRows(const ListFilter& filter, int sortColumn, bool descending)
{
    if (!m_session.DbConnection) {
        messages().info(QStringLiteral("Not connect with Database"));
        return nullptr;
    }
    Database& db = m_session.db();
    // A connection lost and not connected again (the server out of reach): its own words.
    if (!db.usable()) {
        messages().info(lastError(db, QStringLiteral("The list could not be read.")));
        return nullptr;
    }
    ListQuery query(m_kind, db.engine());
    // The default -1 reads every party's rows.
    query.setParty(pbCustomer);
    query.setFilter(filter);
    query.setSort(sortColumn, descending);
    QString why;
    if (!query.isValid(&why)) {
        // The cursor is restored before the message box so it does not stay busy over it.
        QGuiApplication::restoreOverrideCursor();
        messages().info(why);
        return nullptr;
    }
    auto model = std::make_unique<ListModel>(db, query);
    // Only ever the session's connection this list was read from; one that
    // was lost stays this list's, so a read that connects again brings its
    // rows back.
    model->setConnection([link = SessionConnection(m_session), &session = m_session]() -> Database* {
        if (Database* open = link.current())
            return open;
        Database* lost = session.DbConnection.get();
        return lost && lost->lost() && lost->params() == link.params() ? lost : nullptr;
    });
    if (!model->open()) {
        QGuiApplication::restoreOverrideCursor();
        if (const std::optional<HeldRows::Cause> cause = model->heldBack()) {
            // Only read: the list's own words, never that something was not saved.
            const QString words = m_model
                ? QStringLiteral("%1, so the list could not be read again: it shows the rows it had, with the "
                                 "criteria and the order it had, and nothing was changed. %2")
                : QStringLiteral("%1, so this list could not be read, and nothing was changed. %2");
            HeldRows::instance().refused(
                db, *cause,
                words.arg(HeldRows::why(db, *cause), HeldRows::again(*cause, m_model ? QStringLiteral("Do it")
                                                                                     : QStringLiteral("Open it"))));
        } else {
            messages().info(lastError(db, QStringLiteral("The list could not be read.")));
        }
        return nullptr;
    }
    return model;
}

void ListLogic::position()
{
    const int rows = m_model->rowCount();
    // The first row, or -1 on an empty list.
    m_current = rows > 0 ? 0 : -1;
    // The hosted card list returns to the card it last stood on.
    if (m_kind.isCard() && m_host == Host::Hosted && pbInvKey > 0 && rows > 0) {
        const int row = m_model->rowOfKey(pbInvKey);
        m_current = row >= 0 ? row : 0;
    }
}

void ListLogic::DataGrid1_HeadClick(int column)
{
    Wanted wanted = stored();
    // A new column becomes the sort number; a second click on the same column turns the order:
    // "Asc" becomes "Desc", anything else "Asc".
    if (column != wanted.sortKey)
        wanted.sortKey = column;
    else
        wanted.order = wanted.order != QLatin1String("Asc") ? QStringLiteral("Asc") : QStringLiteral("Desc");
    load(wanted);
}

void ListLogic::mnuSorting_Click()
{
    // The item turned round already; a load that fails turns it back.
    Wanted wanted = stored();
    // isChecked already gives the state after the toggle; "Des" counts as descending because load
    // descends on any order other than "Asc".
    wanted.order = m_menus.isChecked(QStringLiteral("mnuSorting")) ? QStringLiteral("Des") : QStringLiteral("Asc");
    load(wanted);
}

void ListLogic::FormatGridColumns()
{
    // Before the first successful load there is nothing to lay out.
    if (!m_model)
        return;
    m_layout = ColumnRules::Variant::Relayout;
    m_formats = ColumnRules::apply(m_kind, m_model->query().columns(), m_layout, m_session.PriceFormat,
                                   m_session.AmountFormat);
    m_model->setFormats(m_formats);
    if (onLoaded)
        onLoaded();
}

bool ListLogic::applyFilter(const ListFilter& filter, const std::function<void()>& keep)
{
    // An unchanged filter means no reload, and keep runs at once.
    if (filter == m_filter) {
        if (keep)
            keep();
        return true;
    }
    // The new criteria go with the sort the settings keep.
    return load(stored(&filter), keep);
}
