/*
 * Registers one factory for both card and document list pages; it finds the list's kind by the
 * page's regim and wires the page's menus to the main window.
 */
#include "lists/lists.h"
#include "app/core/mainwindowport.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/core/mainpages.h"
#include "lists/listkind.h"
#include "lists/listpage.h"
#include "lists/mainwindowmenus.h"

namespace Lists {

void InstallWindowFactories()
{
    const MainPages::Factory list = [](const MainPages::Page& page, QWidget* parent) -> QWidget* {
        const ListKind* kind = ListKind::find(page.regim);
        // An unknown regim is reported with the window's name and no page is built.
        if (!kind) {
            WindowRegistry::reportMissing(QStringLiteral("%1 %2").arg(page.windowName, page.regim).toUtf8().constData());
            return nullptr;
        }
        // Without a parent, or when the top window is not a MainWindowPort, the menus get a null
        // window.
        auto* window = parent ? dynamic_cast<MainWindowPort*>(parent->window()) : nullptr;
        return new ListPage(*kind, page.pbCustomer, std::make_unique<MainWindowMenus>(window), parent);
    };
    MainPages::setFactory(MainPages::Kind::CardList, list);
    MainPages::setFactory(MainPages::Kind::DocumentList, list);
}

}
