/*
 * Every box goes through show() or input(). Each refuses to present anything while the program
 * ends, lets UserWait end the open database reads, calls the subclass's present function, and
 * checks ending again afterwards. info, askYesNo and error are fixed requests passed to show().
 */
#include "app/services/messageservice.h"
#include "app/services/endingcheck.h"
#include "app/services/userwait.h"

using EndingCheck::ending;

MsgResult MessageService::show(const MessageRequest& request)
{
    if (ending())
        return MsgResult::Ended;
    UserWait::starts();
    const MsgResult answer = present(request);
    // The box's loop was stopped by the ending: whatever it returned, nobody chose it.
    return ending() ? MsgResult::Ended : answer;
}

std::optional<QString> MessageService::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (ending())
        return std::nullopt;
    UserWait::starts();
    std::optional<QString> text = presentInput(prompt, title, defaultText);
    if (ending())
        return std::nullopt;
    return text;
}

void MessageService::info(const QString& text, const QString& title)
{
    show({text, title, MsgButtons::Ok, MsgIcon::None, MsgResult::Ok, 0, false});
}

bool MessageService::askYesNo(const QString& text, const QString& title, int helpContext)
{
    // Any answer but Yes, Ended included, comes back as false.
    return show({text, title, MsgButtons::YesNo, MsgIcon::Question, MsgResult::No, helpContext, false})
        == MsgResult::Yes;
}

void MessageService::error(const QString& text)
{
    // The last field asks for a beep along with the box.
    show({text, QStringLiteral("Error Message"), MsgButtons::Ok, MsgIcon::Critical, MsgResult::Ok, 0, true});
}
