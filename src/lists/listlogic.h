#pragma once
#include "lists/columnformat.h"
#include "lists/columnrules.h"
#include "lists/listfilter.h"
#include <QString>
#include <functional>
#include <memory>

class ListMenus;
class ListModel;
struct Session;
struct ListKind;

// The logic of a list window, without widgets: its load (kind, saved filter,
// sort order and column, query, column rules, position), the sort commands
// and the re-layout after a requery. The same class serves the hosted lists
// and the pickers of both families; the window shows what it holds.
class ListLogic {
public:
    enum class Host { Hosted, Picker };

    // The rows come from the session's connection, in its number formats;
    // the sort and the saved criteria from the settings file at iniPath.
    ListLogic(const ListKind& kind, ListMenus& menus, Session& session, QString iniPath, Host host = Host::Hosted);
    ~ListLogic();

    const ListKind& kind() const { return m_kind; }
    Host host() const { return m_host; }

    // Members an opener sets before the first load.
    qint32 pbCustomer = -1;   // 1 or more: only that party's rows
    qint32 pbInvKey = -1;     // hosted card list: the key to stand on after a load

    // The filter dialog's load and OK without showing it, for a settings
    // section of a settings file: gives the criteria saved there. Until the
    // filter dialog installs its own, lists take no saved criteria.
    using SavedFilter = std::function<ListFilter(const QString& iniPath, const QString& section)>;
    // Gives the source replaced.
    static SavedFilter setSavedFilter(SavedFilter source);

    // The load (and every reload). False when the rows could not be read:
    // the description has been shown and the list keeps its former rows,
    // with the criteria and the sort they were read by, on screen (the
    // menu marks) and in the settings. What a command changes (a header
    // click's sort, the Filter's criteria) is kept only by a load that
    // read its rows.
    bool Form_Load();
    // The load again after a save or for a printout: the rows the user
    // marked stay marked (Refresh, sorting and filtering start unmarked).
    bool reread();
    // A click on the header of a column (its position in the view).
    void DataGrid1_HeadClick(int column);
    // The sort-order item was turned round: store the order and reload.
    void mnuSorting_Click();
    // The re-layout after New and Edit re-read the rows.
    void FormatGridColumns();
    // Takes the criteria the Filter button built and reloads when they
    // differ; `keep` (saving them) runs once the list shows them.
    bool applyFilter(const ListFilter& filter, const std::function<void()>& keep = {});
    // The next load takes the criteria saved for the section again (a new
    // list does so at its first load).
    void takeSavedCriteria() { m_keepCriteria = false; }
    // True once a load has taken the criteria this list keeps.
    bool keepsCriteria() const { return m_keepCriteria; }

    ListModel* model() const { return m_model.get(); }
    const QList<ColumnFormat>& formats() const { return m_formats; }
    // The variant of the column rules in force (Load or Picker after a load).
    ColumnRules::Variant layout() const { return m_layout; }
    int currentRow() const { return m_current; }
    void setCurrentRow(int row) { m_current = row; }

    const QString& section() const { return m_section; }
    const ListFilter& filter() const { return m_filter; }
    bool filterActive() const { return !m_filter.isEmpty(); }
    // The Filter button is off while the list shows one party only.
    bool filterEnabled() const { return pbCustomer < 1; }
    // The sort column and order as the load took them ("CompanyName Desc"; "" none).
    QString sortField() const;
    int sortColumn() const { return m_sortColumn; }
    bool descending() const { return m_descending; }

    // Runs after every load that read rows and after the re-layout, so the
    // window can bind and lay out its grid.
    std::function<void()> onLoaded;

private:
    // What a load reads by: criteria, the sort number and the order as the settings keep them.
    struct Wanted {
        ListFilter filter;
        int sortKey = 0;
        QString order;
    };
    // The sort the settings keep, with these criteria, else those this list
    // holds (or those saved).
    Wanted stored(const ListFilter* filter = nullptr) const;
    ListFilter criteria() const;
    bool load(const Wanted& wanted, const std::function<void()>& keep = {});
    // The menu marks of what a list shows.
    void mark(const Wanted& shown);
    std::unique_ptr<ListModel> readRows(const ListFilter& filter, int sortColumn, bool descending);
    void position();

    const ListKind& m_kind;
    ListMenus& m_menus;
    Session& m_session;
    QString m_iniPath;
    Host m_host;
    QString m_section;
    ListFilter m_filter;
    bool m_keepCriteria = false;
    int m_sortKey = 0;   // the sort number and order the rows were read by
    QString m_sortOrder;
    int m_sortColumn = -1;
    bool m_descending = false;
    std::unique_ptr<ListModel> m_model;
    QList<ColumnFormat> m_formats;
    ColumnRules::Variant m_layout = ColumnRules::Variant::Load;
    int m_current = -1;
};
