/*
 * Implements the fakes that Fakes installs into the application context. The message service
 * answers boxes from scripts, the clock runs pauses only as the test advances it, and the process
 * runner replays scripted results matched by program name. Each accessor at the end views the
 * matching context service as its fake.
 */
#include "fakes.h"
#include "steppingreads.h"
#include <QFileInfo>
#include <QRegularExpression>
#include "app/core/appstate.h"
#include <algorithm>
#include <gtest/gtest.h>

MsgResult FakeMessageService::present(const MessageRequest& request)
{
    expectNoSteppingRead(QStringLiteral("the box \"%1\"").arg(request.text));
    // The program's own words carry no number; a provider's code may stand before its words.
    static const QRegularExpression ownNumber(QStringLiteral("(^|\\n)\\s*-1 - "));
    EXPECT_FALSE(request.text.contains(ownNumber)) << request.text.toStdString();
    shown.append(request);
    // whileOpen sees the box before its answer is chosen.
    if (whileOpen)
        whileOpen(request);
    // A box with only Ok is answered Ok without using a scripted answer.
    if (request.buttons == MsgButtons::Ok)
        return MsgResult::Ok;
    if (answers.empty())
        return request.defaultButton;
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
}

std::optional<QString> FakeMessageService::presentInput(const QString& prompt, const QString& title,
                                                 const QString&)
{
    expectNoSteppingRead(QStringLiteral("the input box \"%1\"").arg(prompt));
    // An input box is recorded as a request of its prompt and title, so texts() lists it too.
    shown.append({prompt, title});
    if (whileOpen)
        whileOpen(shown.back());
    // Nothing scripted means the input is cancelled.
    if (inputs.empty())
        return std::nullopt;
    // A plain QString copy: gcc's optional<QString> copy trips -Wmaybe-uninitialized.
    const bool cancelled = !inputs.front().has_value();
    const QString text = inputs.front().value_or(QString());
    inputs.pop_front();
    if (cancelled)
        return std::nullopt;
    return text;
}

QStringList FakeMessageService::texts() const
{
    QStringList out;
    for (const auto& m : shown)
        out << m.text;
    return out;
}

// Stays null until the window tests' support sets it, so logic tests get no modal runner.
std::unique_ptr<ModalRunner> (*Fakes::makeModalRunner)() = nullptr;

void FakeClock::callAfter(int milliseconds, QObject* context, std::function<void()> call) const
{
    pauses.append(milliseconds);
    // A negative pause counts as zero. hasContext records that a context was given, since the
    // QPointer alone cannot tell a null context from one since destroyed.
    m_pending.push_back({fixedNow.addMSecs(std::max(milliseconds, 0)), context, context != nullptr, std::move(call)});
}

void FakeClock::advance(int milliseconds)
{
    fixedNow = fixedNow.addMSecs(milliseconds);
    for (;;) {
        // A call may ask for another pause, so the earliest is sought afresh each time.
        auto next = std::min_element(m_pending.begin(), m_pending.end(),
                                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
        // For example, a 100 ms pause followed by advance(50) runs nothing; a second advance(50)
        // runs it.
        if (next == m_pending.end() || next->due > fixedNow)
            return;
        // Taken out of the vector before the call runs, as the call may add pauses and move the
        // vector's elements.
        const Pending due = std::move(*next);
        m_pending.erase(next);
        // A call whose context object has been destroyed is dropped.
        if (!due.hasContext || due.context)
            due.call();
    }
}

Fakes::Fakes()
{
    AppContext& c = appContext();
    auto m = std::make_unique<FakeMessageService>();
    // Without the factory, no modal runner is installed and modal stays null.
    std::unique_ptr<ModalRunner> r = makeModalRunner ? makeModalRunner() : nullptr;
    auto k = std::make_unique<FakeClock>();
    auto d = std::make_unique<FakeDesktop>();
    auto e = std::make_unique<FakeExit>();
    auto g = std::make_unique<FakeCommonDialogs>();
    auto p = std::make_unique<FakeProcessRunner>();
    // Raw pointers are taken before ownership moves into the context.
    messages = m.get();
    modal = static_cast<FakeModalRunner*>(r.get());
    clock = k.get();
    desktop = d.get();
    exit = e.get();
    dialogs = g.get();
    processes = p.get();
    c.messages = std::move(m);
    c.modal = std::move(r);
    c.clock = std::move(k);
    c.desktop = std::move(d);
    c.programExit = std::move(e);
    c.dialogs = std::move(g);
    c.loginGate = nullptr;
    c.processes = std::move(p);
}

ProcessResult FakeProcessRunner::run(const ProcessRequest& request)
{
    requests.append(request);
    // Matching uses the base name, so "/usr/bin/pg_dump" matches "pg_dump".
    const QString base = QFileInfo(request.program).fileName();
    // Only the first entry for this program is used and removed; entries for other programs stay
    // queued.
    for (auto it = scripted.begin(); it != scripted.end(); ++it) {
        if (it->first == base) {
            ProcessResult r = it->second;
            scripted.erase(it);
            return r;
        }
    }
    return ProcessRunner::run(request);
}

// These casts hold once a Fakes has been constructed for the test.
FakeMessageService& fakeMessages() { return static_cast<FakeMessageService&>(*appContext().messages); }
FakeClock& fakeClock() { return static_cast<FakeClock&>(*appContext().clock); }
FakeDesktop& fakeDesktop() { return static_cast<FakeDesktop&>(*appContext().desktop); }
FakeExit& fakeExit() { return static_cast<FakeExit&>(*appContext().programExit); }
FakeCommonDialogs& fakeDialogs() { return static_cast<FakeCommonDialogs&>(*appContext().dialogs); }
FakeProcessRunner& fakeProcesses() { return static_cast<FakeProcessRunner&>(*appContext().processes); }
