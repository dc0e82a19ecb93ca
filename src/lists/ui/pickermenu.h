#pragma once
#include "lists/listmenus.h"
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;
struct ListKind;

// A picker's own menu mnuView, shown as its grid's context menu: the sort
// order item mnuSorting, the sort items captioned for the kind, mnuFilter
// and, in the card picker, mnuPrintList. The list's load and sorting mark
// its items as they mark the main window's for a hosted list.
class PickerMenu : public ListMenus {
public:
    // One sort item of a kind: what it reads, whether it shows and the
    // sort number (card pickers) or view column (document pickers) its
    // click sorts by; -1 sorts nothing.
    struct SortItem {
        QString name;
        QString caption;
        bool visible = true;
        int sortBy = -1;
    };
    // The sort items of a kind's picker, in menu order.
    static QList<SortItem> sortItems(const ListKind& kind);

    PickerMenu(const ListKind& kind, QWidget* parent);
    ~PickerMenu() override;

    QMenu* menu() const { return m_menu; }
    // An item by its name (the sum-buying item's two spellings alike); nullptr when the menu lacks it.
    QAction* item(const QString& name) const;

    void setChecked(const QString& item, bool checked) override;
    bool isChecked(const QString& item) const override;
    void setCaption(const QString& item, const QString& caption) override;

private:
    QPointer<QMenu> m_menu;
};
