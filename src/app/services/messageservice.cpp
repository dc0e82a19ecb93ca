#include "app/services/messageservice.h"

void MessageService::info(const QString& text, const QString& title)
{
    show({text, title, MsgButtons::Ok, MsgIcon::None, MsgResult::Ok, 0, false});
}

bool MessageService::askYesNo(const QString& text, const QString& title, int helpContext)
{
    return show({text, title, MsgButtons::YesNo, MsgIcon::Question, MsgResult::No, helpContext, false})
        == MsgResult::Yes;
}

void MessageService::error(const QString& text)
{
    show({text, QStringLiteral("Error Message"), MsgButtons::Ok, MsgIcon::Critical, MsgResult::Ok, 0, true});
}
