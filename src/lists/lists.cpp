#include "lists/lists.h"
#include "documents/editor/editorservices.h"
#include "lists/listpickerservices.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/mainpages.h"
#include "app/mainwindow/placeholderpage.h"
#include "lists/filterlogic.h"
#include "lists/listkind.h"
#include "lists/listlogic.h"
#include "lists/listpage.h"
#include "lists/mainwindowmenus.h"

namespace Lists {

void InstallWindowFactories()
{
    // Every list re-applies the criteria saved for it when it is opened afresh.
    ListLogic::setSavedFilter(&FilterLogic::savedFilter);
    const MainPages::Factory list = [](const MainPages::Page& page, QWidget* parent) -> QWidget* {
        const ListKind* kind = ListKind::find(page.regim);
        if (!kind)
            return new PlaceholderPage(page.windowName, page.regim, parent);
        auto* window = parent ? qobject_cast<frmMain*>(parent->window()) : nullptr;
        return new ListPage(*kind, page.pbCustomer, std::make_unique<MainWindowMenus>(window), parent);
    };
    MainPages::setFactory(MainPages::Kind::CardList, list);
    MainPages::setFactory(MainPages::Kind::DocumentList, list);
    // The editors choose cards and documents through the lists' pickers.
    EditorServices::install(std::make_unique<ListPickerServices>());
}

}
