#pragma once
#include "app/services/messageservice.h"

// The real boxes; the only place that uses QMessageBox and QInputDialog.
class QtMessageService : public MessageService {
public:
    MsgResult show(const MessageRequest& request) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    void beep() override;
};
