/*
 * Passes the URL straight to QDesktopServices and returns whether it could be opened.
 */
#include "app/services/desktopservices.h"
#include <QDesktopServices>

bool DesktopServices::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
