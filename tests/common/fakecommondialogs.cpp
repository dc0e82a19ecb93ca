/*
 * Answers the standard dialogs from per-kind scripts. Each ask method first records its request
 * and owner, then takes its answer from the shared helper below. The helper checks for a stepping
 * read, fails the test on an empty script, and otherwise pops the front answer.
 */
#include "fakecommondialogs.h"
#include "steppingreads.h"
#include <gtest/gtest.h>
#include <utility>

// gcc 12 flags moving an optional<Qt type> out of the script as
// maybe-uninitialized in release builds; the value is always set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
namespace {
// The next answer of the script, as the dialog shows.
template <typename T>
T next(std::deque<T>& script, const char* what, T cancel)
{
    // The check runs before the script is looked at, so even an unexpected dialog is checked.
    expectNoSteppingRead(QStringLiteral("the %1 dialog").arg(QString::fromLatin1(what)));
    if (script.empty()) {
        // ADD_FAILURE does not stop the test; the caller receives the cancel value and goes on.
        ADD_FAILURE() << "unexpected " << what << " dialog";
        return cancel;
    }
    // Moved out before pop_front, which destroys the front element.
    T answer = std::move(script.front());
    script.pop_front();
    return answer;
}
}
#pragma GCC diagnostic pop

std::optional<QStringList> FakeCommonDialogs::askFile(const FileRequest& request)
{
    // Recorded before answering, so an unscripted call still appears in the records.
    fileRequests.append(request);
    owners.append(request.owner);
    return next(files, "file", std::optional<QStringList>());
}

std::optional<CommonDialogs::FontChoice> FakeCommonDialogs::askFont(QWidget* owner,
                                                                        const FontChoice& start)
{
    fontStarts.append(start);
    owners.append(owner);
    return next(fonts, "font", std::optional<FontChoice>());
}

std::optional<quint32> FakeCommonDialogs::askColor(QWidget* owner, quint32 initial, const QString& title)
{
    colorStarts.append(initial);
    colorTitles.append(title);
    owners.append(owner);
    return next(colors, "colour", std::optional<quint32>());
}

std::optional<CommonDialogs::PrintChoice> FakeCommonDialogs::askPrinter(const PrintRequest& request)
{
    printRequests.append(request);
    owners.append(request.owner);
    auto answer = next(printers, "print", std::optional<PrintChoice>());
    // onPrint runs only for a confirmed answer, so a cancelled print dialog leaves the printer as
    // it was.
    if (answer && onPrint)
        onPrint();
    return answer;
}

bool FakeCommonDialogs::askPageSetup(QWidget* owner)
{
    owners.append(owner);
    // A cancelled page setup is answered with false.
    return next(pageSetups, "page setup", false);
}
