/*
 * Presents the program's real message box in a window test while recording it and arranging its
 * answer. present runs the whileOpen hook, makes the next scripted answer the default button
 * unless only Ok is offered, and sets up a Return for the box with this text before the modal box
 * opens and blocks.
 */
#include "realboxes.h"
#include "queuedinput.h"
#include "steppingreads.h"
#include "app/dialogs/ui/qtmessageservice.h"
#include <QMessageBox>

namespace {
// The program's box itself.
class ProgramBox : public QtMessageService {
public:
    using QtMessageService::present;
};
}

MsgResult RealBoxes::present(const MessageRequest& request)
{
    expectNoSteppingRead(QStringLiteral("the box \"%1\"").arg(request.text));
    shown.append(request);
    if (whileOpen)
        whileOpen(request);
    MessageRequest asked = request;
    if (request.buttons != MsgButtons::Ok && !answers.empty()) {
        asked.defaultButton = answers.front();
        answers.pop_front();
    }
    const QString text = request.text;
    QueuedInput::answer([text](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        return box && box->text() == text;
    }, Qt::Key_Return, {}, QStringLiteral("the box \"%1\"").arg(text));
    return ProgramBox().present(asked);
}
