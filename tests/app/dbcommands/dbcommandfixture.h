#pragma once
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/databaseschema.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "app/dbcommands/ui/databasecommands.h"
#include "app/dbcommands/ui/databasemenu.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/windowregistry.h"
#include "app/mainwindow/ui/maincommands.h"
#include "app/settings/settingskeys.h"
#include "fakes.h"
#include "securitydb.h"
#include "typelogin.h"
#include "systemtools.h"
#include "testenv.h"
#include <QAction>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

// The access bits of a file as `stat` shows them ("600").
inline QString modeOf(const QString& file)
{
    return tool("stat", {"-c", "%a", file}).trimmed();
}

// A umask for the scope of a test.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : m_before(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(m_before); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_before;
};

// A main window on a fresh data folder, connected to its first-start
// database "Stolvar11.sqlite" (nine customers), with the database menu's
// commands installed.
class DbCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPlacement();
        DatabaseMenu::installWindowFactories();
        w = std::make_unique<frmMain>();
        MainWindowPort::setCurrent(w.get());
        ASSERT_TRUE(QFileInfo::exists(databaseFile()));
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
    }
    void TearDown() override
    {
        WindowRegistry::install<OpenDatabaseCommand>({});
        DatabaseCommands::afterBuild = nullptr;
        windowSession().DbConnection.reset();
        MainWindowPort::setCurrent(nullptr);
        w.reset();
    }

    QString databaseFile() const { return data.file(QString::fromLatin1(Ini::DefaultDatabaseFile)); }
    QByteArray iniBytes() const { return readFile(appState().iniPath()); }

    void activate(const QString& item)
    {
        QAction* a = w->menuItem(item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        a->trigger();
    }
    // The next file dialog answers this path (or a cancel for "").
    void choose(const QString& path)
    {
        if (path.isEmpty())
            fakeDialogs().files.push_back(std::nullopt);
        else
            fakeDialogs().files.push_back(QStringList{path});
    }

    // The program started anew, its settings naming `file`, and a list
    // clicked, which connects.
    void startOn(const QString& file)
    {
        windowSession().DbConnection.reset();
        Ini::Database().write(appState().iniPath(), file);
        MainWindowPort::setCurrent(nullptr);
        w.reset();
        w = std::make_unique<frmMain>();
        MainWindowPort::setCurrent(w.get());
        activate("mnuListCustomer");
    }

    // The next page a clerk clicks opens with no word, on the books of
    // `file` with their nine customers.
    void nextPageOpensOn(const QString& file)
    {
        fakeMessages().shown.clear();
        activate("mnuListCustomer");
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
        EXPECT_NE(w->hostedPage(), nullptr);
        ASSERT_TRUE(sharedOpenOn(file));
        EXPECT_EQ(count(db(), "Customer"), 9);
    }

    bool sharedOpenOn(const QString& file) const
    {
        const auto& c = windowSession().DbConnection;
        return c && c->isOpen() && QFileInfo(c->params().file).canonicalFilePath() == QFileInfo(file).canonicalFilePath();
    }

    static QByteArray sha256(const QString& file)
    {
        return QCryptographicHash::hash(readFile(file), QCryptographicHash::Sha256);
    }

    // Every file under a folder, relative to it.
    static QStringList filesUnder(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Opens the database file as another program would, in write-ahead-log mode.
    void openAsAnotherProgram(Database& other)
    {
        DbParams p;
        p.file = databaseFile();
        ASSERT_TRUE(other.open(p));
        ASSERT_EQ(other.scalar("PRAGMA journal_mode = WAL").toString(), "wal");
    }

    // Puts an administrator password on the open database, adds the user
    // "clerk" holding the rights named and logs that user in through the
    // login window, as the next connect would.
    void logInAsUser(const QStringList& granted)
    {
        Database& d = db();
        ASSERT_TRUE(d.exec("UPDATE Company SET AdminName = 'boss', AdminPwd = ?", {SecurityDb::digest("pw")}));
        QVariantList binds{"clerk", SecurityDb::digest("c")};
        QStringList marks;
        for (const QString& right : SecurityDb::rightColumns()) {
            binds << (granted.contains(right) ? 1 : 0);
            marks << "?";
        }
        ASSERT_TRUE(d.exec(QStringLiteral("INSERT INTO Users (UserName, UserPwd, %1) VALUES (?, ?, %2)")
                               .arg(SecurityDb::rightColumns().join(", "), marks.join(", ")),
                           binds));
        windowSession().DbConnection.reset();
        fakeModal().handlers.push_back(typeLogin("clerk", "c"));
        ASSERT_TRUE(Connection::ConnectDatabase(windowSession()));
        ASSERT_FALSE(windowSession().IsAdmin);
    }

    static qint64 count(Database& db, const QString& table)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, -1).toLongLong();
    }
    static qint64 countInFile(const QString& file, const QString& table)
    {
        Database db;
        DbParams p;
        p.file = file;
        if (!db.open(p))
            return -1;
        return count(db, table);
    }

    TempDataFolder data;
    std::unique_ptr<frmMain> w;
};
