#pragma once
#include "app/core/appcontext.h"
#include "fakecommondialogs.h"
#include "steppingreads.h"
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Records every box and answers from a script; an unscripted question gets
// the box's default button. A test's whileOpen runs as the box shows, before
// it is answered, as events would while a real box waits.
class FakeMessageService : public MessageService {
public:
    QList<MessageRequest> shown;
    std::deque<MsgResult> answers;
    std::deque<std::optional<QString>> inputs;
    std::function<void(const MessageRequest&)> whileOpen;
    // The desktop's beeps asked for.
    int beeps = 0;
    QStringList texts() const;
    void beep() override { ++beeps; }

protected:
    MsgResult present(const MessageRequest& request) override;
    std::optional<QString> presentInput(const QString& prompt, const QString& title,
                                        const QString& defaultText) override;
};

// Runs a scripted handler for each modal dialog, in order; a dialog with no
// handler left fails the test and is rejected. Part of the window tests'
// support (fakemodalrunner.cpp): logic tests run no dialog.
class FakeModalRunner : public ModalRunner {
public:
    using Handler = std::function<int(QDialog&)>;
    std::deque<Handler> handlers;
    QStringList ran;   // class names of the dialogs run

protected:
    int present(QDialog& dialog) override;
};

// A clock that stands still until the test moves it; the pauses asked of it
// are recorded and their calls run only as advance() passes their end.
class FakeClock : public Clock {
public:
    QDate today() const override { return fixedNow.date(); }
    QDateTime now() const override { return fixedNow; }
    void callAfter(int milliseconds, QObject* context, std::function<void()> call) const override;
    // Moves now on and runs, in order of their end, the calls whose pause has passed.
    void advance(int milliseconds);

    QDateTime fixedNow = QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0));
    // The length of every pause asked for, in order.
    mutable QList<int> pauses;

private:
    struct Pending {
        QDateTime due;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> call;
    };
    mutable std::vector<Pending> m_pending;
};

class FakeDesktop : public DesktopServices {
public:
    bool openUrl(const QUrl& url) override { opened.append(url); return true; }
    QList<QUrl> opened;
};

class FakeExit : public ProgramExit {
public:
    void exit(int code) override { codes.append(code); }
    QList<int> codes;
};

// Answers the connect operation's login with a function (refuses without one).
class FakeLoginGate : public LoginGate {
public:
    bool login(const AdminLogin& admin) override
    {
        expectNoSteppingRead(QStringLiteral("the login"));
        asked.append(admin);
        return answer && answer(admin);
    }
    std::function<bool(const AdminLogin&)> answer;
    QList<AdminLogin> asked;
};

// Records every outside program the code runs; runs it for real unless a
// scripted result is waiting (a failure the test injects).
class FakeProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const ProcessRequest& request) override;
    QList<ProcessRequest> requests;
    // Answered in order instead of running, matched by program base name
    // ("pg_dump", "pg_restore"); other programs run.
    std::deque<std::pair<QString, ProcessResult>> scripted;
};

// Installs fresh fakes into the application context and resets the state;
// hands out typed pointers to them. The modal runner's fake comes from the
// window tests' support; in logic tests `modal` is null and no runner is
// installed.
struct Fakes {
    Fakes();
    // Set by the window tests' support.
    static std::unique_ptr<ModalRunner> (*makeModalRunner)();
    FakeMessageService* messages;
    FakeModalRunner* modal;
    FakeClock* clock;
    FakeDesktop* desktop;
    FakeExit* exit;
    FakeCommonDialogs* dialogs;
    FakeProcessRunner* processes;
};

// The fakes installed for the running test.
FakeMessageService& fakeMessages();
FakeModalRunner& fakeModal();   // window tests only
FakeClock& fakeClock();
FakeDesktop& fakeDesktop();
FakeExit& fakeExit();
FakeCommonDialogs& fakeDialogs();
FakeProcessRunner& fakeProcesses();
