#pragma once
#include "mail/smtpmaillogic.h"
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The mail window: recipients, subject, body and attachment of one mail,
// Send and Exit, the status, the progress and the server's replies. It only
// shows SmtpMailLogic; server and database texts are shown as plain text.
class SMTPmail : public QDialog {
    Q_OBJECT
public:
    explicit SMTPmail(QWidget* owner = nullptr);
    ~SMTPmail() override;

    SmtpMailLogic& logic() { return m_logic; }

    // After the opener has set the logic's members: the attachment list, the
    // To box, the body, the subject and the caption "E-mail:" & subject.
    void load(const QString& to, const QString& subject, const QString& body);

    void sendClicked();
    void exitClicked();

    void done(int result) override;

private:
    void showLogic();

    SmtpMailLogic m_logic;
    QLineEdit* Tobox;
    QLineEdit* Subjekt;
    QPlainTextEdit* Mailtxt;
    QListWidget* AttachmentList;
    QPlainTextEdit* DataArrival;
    QLabel* Process;
    QFrame* frm1;
    QFrame* frm2;
    QLabel* lblpcent;
    QPushButton* SendMimeConnect;
    QPushButton* Exit;
};
