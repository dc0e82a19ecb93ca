#include "app/dialogs/ui/commentbox.h"
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

// A comment box never holds more than it can lay out at once: a longer text
// shows cut and read-only with a note; typing and pasting stop at the bound;
// a text that fits makes the box editable again.
TEST(CommentBoxTest, HoldsAtMostItsLengthWhateverComesIn)
{
    const int max = CommentBox::maxLength();
    CommentBox box;
    box.show();

    const QString huge = QStringLiteral("Start ") + QString(max * 10, QLatin1Char('x'));
    box.showText(huge);
    EXPECT_EQ(box.toPlainText(), huge.left(max));
    EXPECT_TRUE(box.isCut());
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_EQ(box.toolTip(), CommentBox::cutNote(huge.size()));
    EXPECT_EQ(box.accessibleDescription(), box.toolTip());

    // A text that fits: editable, no note; typing at the bound is refused.
    const QString almost(max - 2, QLatin1Char('y'));
    box.showText(almost);
    EXPECT_FALSE(box.isCut());
    EXPECT_FALSE(box.isReadOnly());
    EXPECT_TRUE(box.toolTip().isEmpty());
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, QStringLiteral("abcd"));
    EXPECT_EQ(box.toPlainText(), almost + QStringLiteral("ab"));

    // A paste takes what fits, in place of a selection too.
    box.showText(QStringLiteral("Short note"));
    box.selectAll();
    QApplication::clipboard()->setText(QString(max + 5, QLatin1Char('z')));
    box.paste();
    EXPECT_EQ(box.toPlainText(), QString(max, QLatin1Char('z')));

    // Showing the same text again leaves the cursor where the user is.
    box.showText(QStringLiteral("Deliver on Monday"));
    QTextCursor at = box.textCursor();
    at.setPosition(3);
    box.setTextCursor(at);
    box.showText(QStringLiteral("Deliver on Monday"));
    EXPECT_EQ(box.textCursor().position(), 3);
}
