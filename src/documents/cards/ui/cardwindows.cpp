/*
 * Registers three window factories: one for "CustDet", one for "ProduDet" and one for the
 * OpenBalanceBox request. The two card factories build the card logic, load it and wrap it in its
 * window. Each factory returns null when there is no database connection or the load fails, so the
 * caller gets no window.
 */
#include "documents/cards/ui/cardwindows.h"
#include "app/core/appstate.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "documents/cards/ui/balanceboxwindow.h"
#include "documents/cards/ui/partycardwindow.h"
#include "documents/cards/ui/productcardwindow.h"
#include "documents/editor/ui/editorservices.h"
#include "documents/editor/ui/editorfactories.h"

namespace CardWindows {

void install()
{
    EditorFactories::setEditor(QStringLiteral("CustDet"), [](const EditorRequest& r, QWidget* owner)
                                                               -> std::unique_ptr<QDialog> {
        if (!windowSession().DbConnection)
            return nullptr;
        // The card loads before any window exists, so the window is always built from loaded data.
        // The window then takes ownership of the card.
        auto card = std::make_unique<PartyCard>(r.kind, *windowSession().DbConnection, windowSession(),
                                                 EditorServices::get(), appState().iniPath());
        // On a failed load, the card is freed as the unique_ptr leaves scope.
        if (!card->load(r))
            return nullptr;
        return std::make_unique<PartyCardWindow>(std::move(card), owner);
    });
    EditorFactories::setEditor(QStringLiteral("ProduDet"), [](const EditorRequest& r, QWidget* owner)
                                                                -> std::unique_ptr<QDialog> {
        if (!windowSession().DbConnection)
            return nullptr;
        auto card = std::make_unique<ProductCard>(*windowSession().DbConnection, windowSession(), EditorServices::get(),
                                                  appState().iniPath());
        if (!card->load(r))
            return nullptr;
        return std::make_unique<ProductCardWindow>(std::move(card), owner);
    });
    // The balance box loads inside its constructor, so the window must exist before loaded() can
    // be checked. A failed box is destroyed on return.
    WindowRegistry::install<OpenBalanceBox>([](const OpenBalanceBox& t, QWidget* owner) -> std::unique_ptr<QDialog> {
        if (!windowSession().DbConnection)
            return nullptr;
        auto box = std::make_unique<BalanceBoxWindow>(*windowSession().DbConnection, windowSession().formats(), t,
                                                      owner);
        if (!box->loaded())
            return nullptr;
        // The unique_ptr to BalanceBoxWindow converts to the factory's unique_ptr to QDialog.
        return box;
    });
}

}
