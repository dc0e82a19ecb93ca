#pragma once
#include "app/services/messageservice.h"

// The real boxes; the only place that uses QMessageBox and QInputDialog.
class QtMessageService : public MessageService {
public:
    void beep() override;

protected:
    MsgResult present(const MessageRequest& request) override;
    std::optional<QString> presentInput(const QString& prompt, const QString& title,
                                        const QString& defaultText) override;
};
