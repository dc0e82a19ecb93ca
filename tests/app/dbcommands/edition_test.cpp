#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "startup.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/settings/inifile.h"
#include "fakes.h"
#include "securitydb.h"
#include <QAction>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The settings file chooses the edition at start-up: only "Server" reaches
// the server items, their login window and the Security window.
TEST(EditionTest, ChosenBySettingsFile)
{
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString ini = home.filePath("Zorvel Inventory System/Brelmar.ini");

    struct Case {
        const char* line;   // in section InventoryMain; nullptr: no such key
        bool fileEdition;
    };
    const Case cases[] = {{"Edition=Server", false}, {"Edition= Server ", false}, {"Edition=Access", true},
                          {"Edition=", true},        {nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(none)");
        QDir().mkpath(QFileInfo(ini).path());
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[InventoryMain]\n");
        if (c.line)
            f.write(QByteArray(c.line) + "\n");
        f.close();
        ASSERT_TRUE(Startup::StartUp());
        EXPECT_EQ(appState().IsAccessEdition, c.fileEdition);

        clearPlacement();
        frmMain w;
        for (const char* item : {"mnuNewSQL", "mnuSQL7", "mnuBackupSQL", "mnuRestoreSQL", "mnuSecurity"})
            EXPECT_EQ(w.menuItem(QString::fromLatin1(item))->isVisible(), !c.fileEdition) << item;
        windowSession().DbConnection.reset();
    }
    qputenv("XDG_DATA_HOME", oldHome);
    // The start-up names the application; the other tests keep their own store.
    QCoreApplication::setApplicationName(QStringLiteral("Zorvel Inventory System Tests"));
    QCoreApplication::setOrganizationName(QStringLiteral("Zorvel Inventory System Tests"));
}
