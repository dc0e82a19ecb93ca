#pragma once
#include <QString>
#include <optional>

// Every message box, question and input box of the program goes through this
// one service, so tests can script the answers instead of waiting on a window.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Question, Warning, Critical };
// Ended: the program's ending cut the box (or came before it, and it never
// showed); it is neither Yes nor No, and the step that asked stops.
enum class MsgResult { Ok, Cancel, Yes, No, Ended };

struct MessageRequest {
    QString text;
    QString title;                 // empty: the application title
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgResult defaultButton = MsgResult::Ok;
    int helpContext = 0;
    bool beep = false;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // The box's answer; Ended while the program ends (nothing shows then).
    MsgResult show(const MessageRequest& request);
    // Input box: nullopt when cancelled or cut by the program's ending.
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText);

    // The plain OK box.
    void info(const QString& text, const QString& title = {});
    // Yes/No with the question icon and No as the default button; false
    // also when the ending cut it (a caller that goes on after a No checks
    // ProgramExit::ending()).
    bool askYesNo(const QString& text, const QString& title = {}, int helpContext = 0);
    // Failure box of the common-dialog handlers: beep and the title "Error Message".
    void error(const QString& text);
    // The warning sound alone, without a box (a search that found nothing).
    virtual void beep() {}

protected:
    // The box itself, shown and answered.
    virtual MsgResult present(const MessageRequest& request) = 0;
    virtual std::optional<QString> presentInput(const QString& prompt, const QString& title,
                                                const QString& defaultText) = 0;
};
