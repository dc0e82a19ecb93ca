#pragma once
#include <QString>
#include <optional>

// Every message box, question and input box of the program goes through this
// one service, so tests can script the answers instead of waiting on a window.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Question, Warning, Critical };
enum class MsgResult { Ok, Cancel, Yes, No };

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
    virtual MsgResult show(const MessageRequest& request) = 0;
    // Input box: nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;

    // The plain OK box.
    void info(const QString& text, const QString& title = {});
    // Yes/No with the question icon and No as the default button.
    bool askYesNo(const QString& text, const QString& title = {}, int helpContext = 0);
    // Failure box of the common-dialog handlers: beep and the title "Error Message".
    void error(const QString& text);
    // The warning sound alone, without a box (a search that found nothing).
    virtual void beep() {}
};
