/*
 * Each public chooser first lets UserWait end the database's open reads, then hands its arguments
 * unchanged to the matching protected virtual that a subclass implements, and returns that answer.
 */
#include "app/services/commondialogs.h"
#include "app/services/userwait.h"

std::optional<QStringList> CommonDialogs::chooseFile(const FileRequest& request)
{
    UserWait::starts();
    return askFile(request);
}

std::optional<CommonDialogs::FontChoice> CommonDialogs::chooseFont(QWidget* owner, const FontChoice& start)
{
    UserWait::starts();
    return askFont(owner, start);
}

std::optional<quint32> CommonDialogs::chooseColor(QWidget* owner, quint32 initial, const QString& title)
{
    UserWait::starts();
    return askColor(owner, initial, title);
}

std::optional<CommonDialogs::PrintChoice> CommonDialogs::choosePrinter(const PrintRequest& request)
{
    UserWait::starts();
    return askPrinter(request);
}

bool CommonDialogs::pageSetup(QWidget* owner)
{
    UserWait::starts();
    return askPageSetup(owner);
}
