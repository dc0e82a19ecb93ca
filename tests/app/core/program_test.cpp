#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "startup.h"
#include "app/db/database.h"
#include "app/db/demodatabase.h"
#include "app/core/mainwindowport.h"
#include "app/mainwindow/ui/frmmain.h"
#include "programmainwindow.h"
#include "app/util/windows1252.h"
#include "documents/editor/documenteditor.h"
#include "documents/sales/ui/invoicewindow.h"
#include "../programinprocess.h"
#include "fakes.h"
#include "testenv.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {
// Starts the real program on an empty home and waits until it has made its
// demo database there; the database's path.
QString startOnEmptyHome(QProcess& program, const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZORVEL_PROGRAM), {});
    EXPECT_TRUE(program.waitForStarted(10000));
    const QString database = home.filePath(QStringLiteral("data/Zorvel Inventory System/Stolvar11.sqlite"));
    // The loop runs, so an early end of the program is seen as well.
    (void)QTest::qWaitFor(
        [&] { return QFileInfo::exists(database) || program.state() != QProcess::Running; }, 30000);
    return database;
}
}

// The real program, started as a user would start it (offscreen): it makes
// its private data folder and the demo database, and stays up until closed.
TEST(Program, FirstStartMakesThePrivateDataFolderAndStaysUp)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    const QString database = startOnEmptyHome(program, home);
    ASSERT_TRUE(QFileInfo::exists(database)) << program.readAllStandardError().toStdString();
    const QString folder = QFileInfo(database).path();

    // Still up a while later: nothing ends it but closing it.
    EXPECT_FALSE(program.waitForFinished(1500));
    EXPECT_EQ(program.state(), QProcess::Running);

    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(info.permissions() & others, QFileDevice::Permissions());

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
}

// Ended from outside (the session closing, a logout, Ctrl+C), the program
// closes its window as a user would: the placement written at close is in
// the settings store, and the status is 0.
class ProgramSignal : public ::testing::TestWithParam<int> {};

TEST_P(ProgramSignal, EndedByTheSessionKeepsThePlacementWrittenAtClose)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    const QString database = startOnEmptyHome(program, home);
    ASSERT_TRUE(QFileInfo::exists(database)) << program.readAllStandardError().toStdString();
    // No pause: the program answers these signals from before it makes its
    // database, and a signal that comes before its event loop runs is taken
    // up once the loop starts.

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), GetParam()), 0);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);

    QSettings store(home.filePath(QStringLiteral("config/Zorvel Inventory System/Zorvel Inventory System.conf")),
                    QSettings::IniFormat);
    store.beginGroup(QStringLiteral("Settings"));
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        EXPECT_TRUE(store.contains(QLatin1String(key))) << key << " in " << store.allKeys().join(" ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

// The program's own start and event loop with a new invoice typed and not
// saved, its editor running as a modal window, when a termination signal
// comes: no question is asked (none could be answered), the editor closes
// without saving and is named on standard error, the main window's unload
// writes the placement, and the program ends with status 0 at once.
class ProgramSignalInEditor : public ::testing::TestWithParam<int> {};

TEST_P(ProgramSignalInEditor, ClosesTheUnsavedEditorWithoutAskingAndEndsWithStatus0)
{
    ProgramInProcess program;
    ASSERT_TRUE(program.home.isValid());
    const int sig = GetParam();
    QElapsedTimer sinceSignal;
    bool typed = false;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* invoice = dynamic_cast<InvoiceWindow*>(&d);
        if (!invoice)
            return int(QDialog::Rejected);
        invoice->show();
        QLineEdit* customer = invoice->customerNumberBox();
        QTest::keyClicks(customer, QStringLiteral("02"));
        QTest::keyClick(customer, Qt::Key_Return);
        typed = invoice->editor().state().dirty();
        // The signal arrives while the editor's own event loop runs: the
        // first loop to run queued calls is the one exec() starts.
        QTimer::singleShot(0, [&, sig] {
            sinceSignal.start();
            ::raise(sig);
        });
        return d.exec();
    });
    qint64 invoicesBefore = -1;
    QTimer::singleShot(0, [&] {
        auto* main = dynamic_cast<frmMain*>(MainWindowPort::current());
        if (!main || !main->runCommand(QStringLiteral("cmdInvoice"))) {
            QCoreApplication::exit(9);
            return;
        }
        invoicesBefore = windowSession().DbConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toLongLong();
        main->runCommand(QStringLiteral("cmdnewInvoice"));
    });
    const int code = program.run();
    const qint64 took = sinceSignal.isValid() ? sinceSignal.elapsed() : -1;
    const std::string& err = program.err;
    const QString database = program.dataFolder() + QStringLiteral("/Stolvar11.sqlite");

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(typed);
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 2000);
    EXPECT_TRUE(fakeMessages().texts().filter(QStringLiteral("without save")).isEmpty())
        << fakeMessages().texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_NE(err.find("not saved: a new Invoice 2"), std::string::npos) << err;
    EXPECT_EQ(MainWindowPort::current(), nullptr);
    EXPECT_EQ(windowSession().DbConnection, nullptr);

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, appState().AppTitle, appState().AppTitle);
    store.beginGroup(QStringLiteral("Settings"));
    for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
        EXPECT_TRUE(store.contains(QLatin1String(key))) << key;

    // Nothing was saved.
    Database db;
    DbParams p;
    p.file = database;
    ASSERT_TRUE(db.open(p));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toLongLong(), invoicesBefore);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignalInEditor, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

// The program's own start, on a home whose settings file came from a Windows
// machine: Windows-1252 bytes, and a database path with accented letters.
// The first page the user opens connects to that very database.
TEST(Program, OpensTheDatabaseAWindows1252SettingsFileNames)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    const QString oldName = QCoreApplication::applicationName();
    const QString oldOrganisation = QCoreApplication::organizationName();
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));

    const QString dataFolder = home.filePath(QStringLiteral("Zorvel Inventory System"));
    const QString bookFolder = dataFolder + QStringLiteral("/B\u00fccher Caf\u00e9");
    ASSERT_TRUE(QDir().mkpath(bookFolder));
    QFile::setPermissions(dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(DemoDatabase(bookFolder).createIfMissing(), DemoDatabase::Result::Created);
    const QString book = bookFolder + QStringLiteral("/M\u00fcller & S\u00f6hne.sqlite");
    ASSERT_TRUE(QFile::rename(DemoDatabase(bookFolder).filePath(), book));
    {
        Database db;
        DbParams p;
        p.file = book;
        ASSERT_TRUE(db.open(p));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Company SET CompanyName = ?"), {QStringLiteral("Caf\u00e9 M\u00fcller")}));
    }
    const QByteArray ini = "[InventoryMain]\r\nType=1\r\nDatabase='" + Windows1252::encode(book) + "'\r\n";
    ASSERT_FALSE(QString::fromUtf8(ini).toUtf8() == ini) << "the bytes are no UTF-8";
    testFile::put(dataFolder + QStringLiteral("/Brelmar.ini"), ini);

    // The real end of the program, so the event loop stops when the window closes.
    appContext().programExit = std::make_unique<ProgramExit>();
    QString openedFile;
    QString caption;
    QTimer::singleShot(0, [&] {
        QWidget* main = MainWindowPort::owner();
        auto* company = main ? main->findChild<QAbstractButton*>(QStringLiteral("cmdCompany")) : nullptr;
        if (!company) {
            QCoreApplication::exit(9);
            return;
        }
        company->click();
        if (windowSession().DbConnection && windowSession().DbConnection->isOpen())
            openedFile = windowSession().DbConnection->params().file;
        caption = main->windowTitle();
        main->close();
    });
    const int code = Startup::Main(*qobject_cast<QApplication*>(QCoreApplication::instance()), ProgramMainWindow::run);

    qputenv("XDG_DATA_HOME", oldDataHome);
    QCoreApplication::setApplicationName(oldName);
    QCoreApplication::setOrganizationName(oldOrganisation);

    EXPECT_EQ(code, 0);
    EXPECT_EQ(openedFile, book) << fakeMessages().texts().join(QStringLiteral(" | ")).toStdString();
    // The page shows the company of that database.
    EXPECT_TRUE(caption.contains(QStringLiteral("Caf\u00e9 M\u00fcller"))) << caption.toStdString();
    // Nothing changed in the settings, so the file keeps its Windows bytes.
    EXPECT_EQ(testFile::bytes(dataFolder + QStringLiteral("/Brelmar.ini")), ini);
}
