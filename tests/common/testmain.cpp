#include "fakes.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/mainwindow/maincommands.h"
#include "app/mainwindow/mainpages.h"
#include "app/services/currentprinter.h"
#include "documents/editor/documentservices.h"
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
        MainCommands::resetDialogFactories();
        resetCurrentPrinter();
        // Editors start with the stand-in pickers until a test installs others.
        EditorServices::install(nullptr);
    }
};
}

int main(int argc, char** argv)
{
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
