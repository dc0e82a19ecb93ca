/*
 * Tests the start of the program against a private XDG_DATA_HOME. The user data folder is made
 * with owner-only rights and found again without being emptied, and a file where that folder
 * should be stops StartUp with a message. A successful StartUp fills the application state, and
 * ProgramExit ends the event loop it runs in with the given code. Each DataFolderTest puts its own
 * folder in XDG_DATA_HOME before calling into the store, and TearDown sets the variable back after
 * each test.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/settings/userstore.h"
#include "startup.h"
#include "fakes.h"
#include "app/core/programexit.h"
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { m_old = qgetenv("XDG_DATA_HOME"); }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_old); }
    QByteArray m_old;
    // Each test gets a new empty folder, removed when the fixture ends.
    QTemporaryDir m_home;
};

TEST_F(DataFolderTest, CreatedPrivateOnceAndFoundAgain)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    QString error;
    const QString folder = UserStore::GetUserDataFolder(&error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(folder, m_home.path() + "/Zorvel Inventory System");
    QFileInfo info(folder);
    ASSERT_TRUE(info.isDir());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No bit for the group or for others may be set, so the folder is the owner's alone.
    EXPECT_EQ(info.permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(info.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // A file put in the folder must survive the second call: finding the folder again does not
    // make it afresh.
    QFile marker(folder + "/keep");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(UserStore::GetUserDataFolder(&error), folder);
    EXPECT_TRUE(QFile::exists(folder + "/keep"));
}

TEST_F(DataFolderTest, AFileInTheWayStopsStartUpWithAMessage)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    QFile blocker(m_home.path() + "/Zorvel Inventory System");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file at the folder's path means the folder cannot be made. StartUp returns false and
    // shows exactly one box.
    EXPECT_FALSE(Startup::StartUp());
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains("cannot be created"));
}

TEST_F(DataFolderTest, StartUpSetsTheApplicationState)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    appState().reset();
    ASSERT_TRUE(Startup::StartUp());
    EXPECT_EQ(appState().AppTitle, "Zorvel Inventory System");
    EXPECT_TRUE(windowSession().IsAdmin);
    EXPECT_TRUE(appState().IsAccessEdition);
    EXPECT_EQ(appState().DataFolder, m_home.path() + "/Zorvel Inventory System");
}

TEST(ProgramEnd, StopsTheEventLoopAndReturnsToTheCaller)
{
    ProgramExit programEnd;
    QEventLoop loop;
    // The exit comes from inside the running loop on its first pass, so exec returns the code
    // given, here 3.
    QTimer::singleShot(0, &loop, [&] { programEnd.exit(3); });
    EXPECT_EQ(loop.exec(), 3);
    EXPECT_TRUE(programEnd.requested());
    EXPECT_EQ(programEnd.code(), 3);
}
