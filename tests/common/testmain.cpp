#include "fakes.h"
#include "app/core/appstate.h"
#include "app/core/mainpages.h"
#include "app/core/windowregistry.h"
#include "app/db/windowsession.h"
#include "app/services/currentprinter.h"
#include "documents/editor/documentservices.h"
#include "documents/editor/editorfactories.h"
#include "mail/smtpmailformopener.h"
#include "printing/previewwindowpresenter.h"
#include "printing/qprintertarget.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Every test starts with fresh fakes and the start-up state, so no test ever
// reaches a real window, the real clock or the real exit.
class FreshContext : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        appState().reset();
        appState().AppTitle = QStringLiteral("Zorvel Inventory System");
        windowSession().IsAdmin = true;
        appState().IsAccessEdition = true;
        Fakes fakes;
        (void)fakes;
        // Windows and printer settings one test installed never reach the next.
        MainPages::resetFactories();
        WindowRegistry::reset();
        for (const QString& editor : EditorFactories::windows())
            EditorFactories::setEditor(editor, nullptr);
        resetCurrentPrinter();
        // Editors start with the stand-in pickers until a test installs others.
        EditorServices::install(nullptr);
    }
};
}

int main(int argc, char** argv)
{
    // A window asked for that nobody installed is a fault of the wiring.
    WindowRegistry::setMissingHandler([](const char* request) { ADD_FAILURE() << "no window installed for " << request; });
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, registry store and data folder of the tests live in a
    // throwaway home, never in the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zorvel Inventory System Tests"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zorvel Inventory System Tests"));
    // Previews print on the program's printer and open in their window, and
    // the mail road opens the mail window, as in the program.
    QPrinterTarget::install();
    PreviewWindowPresenter::install();
    SmtpMailFormOpener::install();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContext);
    return RUN_ALL_TESTS();
}
