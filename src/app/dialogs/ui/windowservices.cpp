/*
 * Fills every empty service slot of the application context with a Qt-backed service, then
 * installs the context's defaults and the window ports.
 */
#include "app/dialogs/ui/windowservices.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/core/mainwindowport.h"
#include "app/db/addmissingproducts.h"
#include "app/dialogs/ui/dlgyesno.h"
#include "app/dialogs/ui/execmodalrunner.h"
#include "app/dialogs/ui/openentry.h"
#include "app/dialogs/ui/qtcommondialogs.h"
#include "app/dialogs/ui/qtmessageservice.h"
#include <QCheckBox>
#include <QLabel>
#include <QWidget>

void installWindowServices()
{
    AppContext& c = appContext();
    // A slot is filled only when it is empty, so a service set earlier, for example by a test, is
    // kept.
    if (!c.messages) c.messages = std::make_unique<QtMessageService>();
    if (!c.modal) c.modal = std::make_unique<ExecModalRunner>();
    if (!c.dialogs) c.dialogs = std::make_unique<QtCommonDialogs>();
    c.installDefaults();
    installWindowPorts();
}

void installWindowPorts()
{
    // Every window's open cell or box is taken before its commands act.
    OpenEntry::install();
    // A widget's port is its top-level window when that window is a MainWindowPort; otherwise the
    // dynamic_cast gives null.
    MainWindowPort::setLookup([](QWidget* widget) { return dynamic_cast<MainWindowPort*>(widget->window()); });
    AddMissingProducts::setDefaultAsker([](const QString& question) {
        dlgYesNo dialog(MainWindowPort::owner());
        dialog.Msg->setText(question);
        AddMissingProducts::Answer answer;
        answer.yes = dialog.Ask();
        // The question is suppressed only after a Yes with the do-not-ask box at 1. A No never
        // stops later questions.
        answer.withoutQuestion = answer.yes && dialog.cNotAsk == 1;
        return answer;
    });
}
