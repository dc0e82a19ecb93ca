// The date picker of a stored document's date boxes, as the clerk uses it:
// a day confirmed that the box already holds changes nothing.
#include "app/dialogs/ui/calendargrid.h"
#include "lineentrytest.h"
#include "widgetinput.h"
#include <QPushButton>
#include <QTest>

class StoredDateTest : public LineEntryTest {
protected:
    // The next date picker moves by `keys` from the day it opened on and takes the day with Return.
    static void pickDay(QList<Qt::Key> keys)
    {
        fakeModal().handlers.push_back([keys](QDialog& d) {
            auto* grid = d.findChild<CalendarGrid*>(QStringLiteral("picCalendar"));
            EXPECT_NE(grid, nullptr) << d.metaObject()->className();
            if (!grid)
                return int(QDialog::Rejected);
            d.show();
            for (Qt::Key key : keys)
                QTest::keyClick(grid, key);
            QTest::keyClick(grid, Qt::Key_Return);
            return d.result();
        });
    }
};

// Every date box of every editor, by its "..." button: the day it holds
// confirmed leaves Save off and Close asks nothing; another day turns Save
// on, and the first day picked again turns it off.
TEST_P(StoredDateTest, TheDayAStoredDocumentHoldsPickedAgainChangesNothing)
{
    const char* lists[] = {"cmdOrder", "cmdReceivers", "cmdSaleOrder", "cmdInvoice", "cmdPayment"};
    // The shop keeps no sale order of its own.
    storedSale(QStringLiteral("Order"));
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        ASSERT_TRUE(main->runCommand(QString::fromLatin1(list)));
        fakeMessages().shown.clear();
        fakeMessages().answers.clear();
        bool closed = false;
        runWindow<EditorWindow>(QStringLiteral("mnuEdit"), [&](EditorWindow& w) {
            activate(w);
            ASSERT_FALSE(w.editor().isNew());
            QPushButton* save = WidgetInput::button(w, "cmdUpdate");
            ASSERT_FALSE(save->isEnabled());
            QList<QPushButton*> pickers;
            for (QPushButton* b : w.findChildren<QPushButton*>())
                if (b->text() == QLatin1String("...") && b->isVisible())
                    pickers << b;
            EXPECT_EQ(pickers.size(), w.windowConfig().dateBoxes.size());
            for (QPushButton* picker : pickers) {
                SCOPED_TRACE(picker->objectName().toStdString());
                pickDay({});
                QTest::mouseClick(picker, Qt::LeftButton);
                EXPECT_TRUE(fakeModal().handlers.empty()) << "no date picker showed";
                EXPECT_FALSE(save->isEnabled()) << "the day the box held";
                pickDay({Qt::Key_Right});
                QTest::mouseClick(picker, Qt::LeftButton);
                EXPECT_TRUE(save->isEnabled()) << "the next day";
                pickDay({Qt::Key_Left});
                QTest::mouseClick(picker, Qt::LeftButton);
                EXPECT_FALSE(save->isEnabled()) << "the day the box held, picked again";
                fakeModal().handlers.clear();
            }
            activate(w);
            fakeMessages().answers = {MsgResult::Yes};
            press(Qt::Key_C, Qt::AltModifier);
            closed = !w.isVisible();
            EXPECT_TRUE(fakeMessages().texts().isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
        });
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(closed);
    }
}

INSTANTIATE_ON_BOTH_ENGINES(StoredDateTest);
