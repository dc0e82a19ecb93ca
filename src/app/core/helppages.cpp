/*
 * Maps a help context number to DataFolder + "/help/<number>.htm" (context 12 gives
 * ".../help/12.htm") and opens it through the desktop service, reporting failures through the
 * message service.
 */
#include "app/core/helppages.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include <QFileInfo>
#include <QUrl>

QString HelpPages::path(int context)
{
    if (appState().DataFolder.isEmpty())
        return {};
    return appState().DataFolder + QStringLiteral("/help/") + QString::number(context) + QStringLiteral(".htm");
}

bool HelpPages::show(int context, const QString& title)
{
    const QString page = path(context);
    // An empty path, meaning no data folder, is treated like a missing file.
    if (page.isEmpty() || !QFileInfo(page).isFile()) {
        MessageRequest box;
        box.text = QStringLiteral("Unable to display Help Contents. There is no Help associated with this project.");
        box.title = title;
        box.icon = MsgIcon::Information;
        messages().show(box);
        return false;
    }
    if (!desktop().openUrl(QUrl::fromLocalFile(page))) {
        messages().info(QStringLiteral("Unable to open the help page ") + page);
        return false;
    }
    return true;
}
