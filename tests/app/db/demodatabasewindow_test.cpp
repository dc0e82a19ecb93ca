/*
 * Building and destroying the main window makes the demo file on a first start and leaves no
 * session connection open.
 */
#include "demodatabasetest.h"
#include "app/db/windowsession.h"
#include "app/mainwindow/ui/frmmain.h"
#include <QFileInfo>

TEST_F(DemoDatabaseTest, TheMainWindowsLoadMakesItOnAFirstStart)
{
    ASSERT_FALSE(QFileInfo::exists(file()));
    {
        frmMain w;
    }
    EXPECT_TRUE(QFileInfo::exists(file()));
    EXPECT_FALSE(windowSession().DbConnection);
}
