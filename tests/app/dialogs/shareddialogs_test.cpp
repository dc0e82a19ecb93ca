/*
 * Checks the shared dialogs through their public controls: the status line's panel geometry and
 * its bold and date text, the yes/no dialog's answers and its tick box, and the about box's labels
 * together with the information text and link it hands to the fake message and desktop services.
 * Modal runs are answered by handlers queued on fakeModal(), so each handler must be pushed before
 * the Ask that consumes it. A handler receives the running dialog, acts on it as a person would
 * and returns the dialog's result.
 */
#include "app/dialogs/aboutinfo.h"
#include "app/dialogs/ui/dlgyesno.h"
#include "app/dialogs/ui/frmabout.h"
#include "app/dialogs/ui/statusline.h"
#include "fakes.h"
#include "testenv.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(StatusLineLayout, PanelsLeaveASquareAtTheRightEnd)
{
    // Worked numbers: a margin of 30 on each side leaves a height of 345-60=285. The date panel
    // starts at 30+6000+30=6060 and ends at 6060+1595=7655. That leaves 8000-7655=345 at the right
    // end, a square as wide as the bar is high.
    const auto l = StatusLine::layoutFor(8000, 345);
    EXPECT_EQ(l.messagePanel, QRect(30, 30, 6000, 285));
    EXPECT_EQ(l.datePanel, QRect(6060, 30, 1595, 285));
}

TEST(StatusLineText, BoldStaysForLaterMessagesAndTheDateIsToday)
{
    StatusLine s;
    s.resize(600, 23);
    s.show();
    s.setStext(QStringLiteral("one"));
    // Bold is switched on between two messages, so the checks show that the flag stays for a later
    // setStext and is not tied to the text shown at the time.
    s.setFtext(true);
    s.setStext(QStringLiteral("two"));
    auto* message = s.findChild<QLabel*>(QStringLiteral("Label1"));
    EXPECT_EQ(s.Stext(), QStringLiteral("two"));
    EXPECT_TRUE(message->font().bold());
    s.setFtext(false);
    EXPECT_FALSE(message->font().bold());
    EXPECT_EQ(s.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("03/15/26"));
}

TEST(YesNoDialog, AnswersAndTheNoMoreQuestionsBox)
{
    dlgYesNo dlg;
    dlg.Msg->setText(QStringLiteral("Add product X?"));
    // press builds a modal handler that first checks the dialog opens unticked with no answer yet.
    // It then sets the tick, clicks Yes or No and returns the dialog's result for Ask to return.
    auto press = [](bool tick, bool yes) {
        return [tick, yes](QDialog& d) {
            auto& q = dynamic_cast<dlgYesNo&>(d);
            EXPECT_FALSE(q.chkNotAsk->isChecked()) << "the box starts unticked";
            EXPECT_FALSE(q.answ);
            q.chkNotAsk->setChecked(tick);
            (yes ? q.YesButton : q.NoButton)->click();
            return q.result();
        };
    };
    fakeModal().handlers.push_back(press(true, true));
    // A ticked Yes makes Ask return true and sets cNotAsk to 1.
    EXPECT_TRUE(dlg.Ask());
    EXPECT_EQ(dlg.cNotAsk, 1);
    // No keeps what the last Yes left.
    fakeModal().handlers.push_back(press(false, false));
    EXPECT_FALSE(dlg.Ask());
    EXPECT_EQ(dlg.cNotAsk, 1);
    // A Yes with the box unticked sets cNotAsk back to 0, so only Yes writes the counter.
    fakeModal().handlers.push_back(press(false, true));
    EXPECT_TRUE(dlg.Ask());
    EXPECT_EQ(dlg.cNotAsk, 0);
    // The close box answers No.
    fakeModal().handlers.push_back([](QDialog& d) { d.close(); return d.result(); });
    EXPECT_FALSE(dlg.Ask());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Yes or No"));
    EXPECT_EQ(dlg.chkNotAsk->text(), QStringLiteral("Add records without question"));
}

// The box's caption and the buttons all show whole, side by side, in the
// window as it opens.
TEST(YesNoDialog, TheBoxShowsItsWholeCaption)
{
    dlgYesNo dlg;
    dlg.Msg->setText(QStringLiteral("The product X is missing. Add it?"));
    dlg.show();
    // processEvents lets the shown dialog finish its layout before any geometry is read.
    QApplication::processEvents();
    // A width of at least the size hint means the caption is not clipped. The next checks place
    // the box, Yes and No from left to right without overlap inside the dialog, with the message
    // above the buttons.
    EXPECT_GE(dlg.chkNotAsk->width(), dlg.chkNotAsk->sizeHint().width());
    EXPECT_LE(dlg.chkNotAsk->geometry().right(), dlg.YesButton->geometry().left());
    EXPECT_LE(dlg.YesButton->geometry().right(), dlg.NoButton->geometry().left());
    EXPECT_LE(dlg.NoButton->geometry().right(), dlg.width());
    EXPECT_TRUE(dlg.Msg->geometry().bottom() < dlg.YesButton->geometry().top());
}

TEST(AboutBox, ShowsTitleVersionAndItsOwnInformationBox)
{
    // TempDataFolder provides the data folder whose path and ini file the information text must
    // name.
    TempDataFolder data;
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Zorvel Inventory System"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Zorvel Inventory System"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version ") + QStringLiteral(ZORVEL_VERSION));
    // Exactly two dots means a three-part version number.
    EXPECT_EQ(about.lblVersion->text().count(QLatin1Char('.')), 2);

    // The information box goes through the fake message service, so exactly one shown message is
    // expected.
    about.cmdSysInfo->click();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    const QString info = fakeMessages().shown[0].text;
    EXPECT_TRUE(info.contains(QStringLiteral(ZORVEL_VERSION)));
    EXPECT_TRUE(info.contains(QStringLiteral("Qt: ") + QString::fromLatin1(qVersion())));
    EXPECT_FALSE(AboutInfo::sqliteVersion().isEmpty());
    EXPECT_TRUE(info.contains(QStringLiteral("SQLite: ") + AboutInfo::sqliteVersion()));
    EXPECT_TRUE(info.contains(QStringLiteral("PostgreSQL client: ")));
    EXPECT_TRUE(info.contains(data.path()));
    EXPECT_TRUE(info.contains(data.file(QStringLiteral("Brelmar.ini"))));

    // Calling the label's click handler directly sends the web address to the fake desktop.
    about.Label1_Click();
    ASSERT_EQ(fakeDesktop().opened.size(), 1);
    EXPECT_EQ(fakeDesktop().opened[0].toString(), AboutInfo::webAddress());
}
