#pragma once
#include "lists/listlogic.h"
#include <QWidget>
#include <functional>
#include <memory>

class ListMenus;
class QAbstractButton;
class QTableView;
struct ListKind;

// A list as a window shows it, hosted or in a picker: the grid over the
// list's model, its button bar and navigator, and the commands both share
// (New and Edit through the kind's editor, Delete, Find, Filter, Refresh,
// the navigator, Help, the list printout). Where a picker behaves otherwise
// the host of its logic says so. The hosted list and the pickers add their
// own commands around it.
class ListPane : public QWidget {
    Q_OBJECT
public:
    // The list is not read yet: its host runs the first load when it needs it.
    ListPane(const ListKind& kind, qint32 pbCustomer, ListLogic::Host host, std::unique_ptr<ListMenus> menus,
             QWidget* parent = nullptr);
    ~ListPane() override;

    ListLogic& logic() { return m_logic; }
    ListMenus& menus() { return *m_menus; }
    bool isPicker() const { return m_logic.host() == ListLogic::Host::Picker; }
    QTableView* grid() const { return m_grid; }
    // A button of the bar or the navigator.
    QAbstractButton* button(const QString& name) const;
    // The row the grid stands on, -1 for none.
    int currentRow() const;
    // Moves the grid to a row (-1: none).
    void setCurrentRow(int row);

    virtual void cmdNew_Click();
    virtual void cmdEdit_Click();
    virtual void cmdDelete_Click();
    virtual void cmdFind_Click();
    virtual void mnuSorting_Click();
    virtual void DataGrid1_HeadClick(int column);
    // The criteria dialog for the list's section; reloads when they changed.
    void cmdFilter_Click();
    // Reload; the hosted lists and the card picker go back to the row they stood on.
    void cmdRefresh_Click();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdHelp_Click();
    // The printout of the list: reloaded, then every listed row in the list's
    // order in the report window; the grid stays on its row.
    void cmdPrint_Click();

    // What the last editor returned.
    QString pbInvNomer;
    qint64 tekzap = -1;

signals:
    // After every load that read rows and after the re-layout.
    void loaded();

protected:
    // A bar button was pressed; the shared ones run here.
    virtual void runButton(const QString& name);
    // A button no command answers: reported as a missing window.
    void noCommand(const QString& command);
    // Runs a command; a failure shows its description and leaves the list as it was.
    void guarded(const std::function<void()>& command);
    // Reloads the list; with `back`, returns to the record the grid stood on
    // (when it left the list, to the same position); with `keepMarks` the
    // marked rows stay marked. False when the rows could not be read.
    bool reload(bool back, bool keepMarks = false);
    // The last row, once every key is known; -1 for an empty list.
    int lastRow();
    // The name the list's commands are known by, the same in the hosted list and the picker.
    QString commandOwner() const;

private:
    void buildButtons();
    void buildNavigator();
    void showLoaded();
    void newRecord();
    void editRecord();
    void move(int how);

    std::unique_ptr<ListMenus> m_menus;
    ListLogic m_logic;
    QWidget* m_bar = nullptr;
    QWidget* m_navigator = nullptr;
    QTableView* m_grid = nullptr;
};
