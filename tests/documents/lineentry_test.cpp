// Lines typed into every editor's grid as a user types them: keys into the
// cells, left with Tab, Enter or a click elsewhere, a new line begun on the
// grid's empty last row. Qt says nothing about editors while they are.
#include "demoshopwindow.h"
#include "documents/editor/linetablemodel.h"
#include "documents/editor/ui/editorwindow.h"
#include "documents/editor/ui/linegridview.h"
#include "documents/editor/documenteditor.h"
#include "widgetinput.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Qt's messages about item views' editors, caught while a test types.
class EditorWarnings {
public:
    EditorWarnings() { s_previous = qInstallMessageHandler(&EditorWarnings::handle); }
    ~EditorWarnings() { qInstallMessageHandler(s_previous); }
    EditorWarnings(const EditorWarnings&) = delete;
    EditorWarnings& operator=(const EditorWarnings&) = delete;
    static QStringList& caught()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QLatin1String("editor")) && message.contains(QLatin1String("view")))
            caught().append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// How a cell is left after the keys.
enum class Leave { Tab, Enter, Click };

}

class LineEntryTest : public DemoMainWindowTest {
protected:
    // Types text into a cell of the window's grid: its first key opens the
    // cell's editor, the rest go to that editor, then the cell is left.
    static void typeInto(EditorWindow& w, int row, const char* field, const QString& text, Leave leave)
    {
        LineGridView* grid = w.grid();
        const QModelIndex at = grid->model()->index(row, grid->lineModel()->gridColumnOf(QString::fromLatin1(field)));
        ASSERT_TRUE(at.isValid()) << field;
        grid->setFocus();
        grid->setCurrentIndex(at);
        QTest::keyClicks(grid, text.left(1));
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(at));
        ASSERT_NE(editor, nullptr) << field;
        ASSERT_EQ(QApplication::focusWidget(), editor);
        QTest::keyClicks(editor, text.mid(1));
        switch (leave) {
        case Leave::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
        case Leave::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
        case Leave::Click: QTest::mouseClick(w.box(1), Qt::LeftButton); break;
        }
        // Enter commits through a queued call; the editor goes at the next turn.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void activate(EditorWindow& w)
    {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// Product lines in the four document editors: the code on the grid's empty
// last row (which adds the line and a new empty row), the quantity, another
// line left by a click on a header box.
TEST_P(LineEntryTest, TypingProductLinesIntoEveryDocumentGridWarnsNothing)
{
    const struct {
        const char* command;
        const char* quantity;
    } windows[] = {
        {"cmdnewInvoice", "Quantity"},
        {"cmdNewOrder", "Quantity"},
        {"cmdNewPorder", "Quantity"},
        {"cmdnewReceive", "ToDayReceiv"},
    };
    const EditorWarnings warnings;
    for (const auto& c : windows) {
        SCOPED_TRACE(c.command);
        EditorWarnings::caught().clear();
        fakeMessages().shown.clear();
        runWindow<EditorWindow>(QString::fromLatin1(c.command), [&](EditorWindow& w) {
            activate(w);
            const struct {
                int row;
                const char* field;
                const char* text;
                Leave leave;
            } keys[] = {
                {0, "ProductCode", Cooler, Leave::Tab},       {0, c.quantity, "2", Leave::Enter},
                {1, "ProductCode", Ashtray, Leave::Enter},    {1, c.quantity, "3", Leave::Tab},
                {2, "ProductCode", Cooler, Leave::Click},     {2, c.quantity, "4", Leave::Click},
            };
            for (const auto& k : keys) {
                SCOPED_TRACE(std::string(k.field) + " " + k.text);
                typeInto(w, k.row, k.field, QString::fromLatin1(k.text), k.leave);
                if (HasFatalFailure())
                    return;
            }
            // What was typed is in the lines: the first line and the last.
            RowSet& lines = w.editor().lines();
            ASSERT_GE(lines.rowCount(), 3);
            const auto typed = [&](int row, const QString& field) { return lines.value(row, lines.fieldIndex(field)); };
            EXPECT_EQ(typed(0, QStringLiteral("ProductCode")).toString(), QString::fromLatin1(Cooler));
            EXPECT_DOUBLE_EQ(typed(0, QString::fromLatin1(c.quantity)).toDouble(), 2.0);
            EXPECT_EQ(typed(2, QStringLiteral("ProductCode")).toString(), QString::fromLatin1(Cooler));
            EXPECT_DOUBLE_EQ(typed(2, QString::fromLatin1(c.quantity)).toDouble(), 4.0);
            fakeMessages().answers = {MsgResult::No};
            w.reject();
        });
        EXPECT_TRUE(EditorWarnings::caught().isEmpty()) << EditorWarnings::caught().join(QLatin1Char('\n')).toStdString();
    }
}

// The amount applied to an invoice in a payment's grid, left each way.
TEST_P(LineEntryTest, TypingAppliedAmountsIntoThePaymentGridWarnsNothing)
{
    const EditorWarnings warnings;
    EditorWarnings::caught().clear();
    runWindow<EditorWindow>(QStringLiteral("cmdNewPayment"), [&](EditorWindow& w) {
        WidgetInput::pickDocument(QStringLiteral("2"));
        WidgetInput::button(w, "cmdProduct")->click();
        // The picker took the activation when it showed; the editor has it back
        // once that window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        activate(w);
        for (const auto& [text, leave] : {std::pair{"20", Leave::Enter}, {"10", Leave::Tab}, {"15", Leave::Click}}) {
            SCOPED_TRACE(text);
            typeInto(w, 0, "PaidAmount", QString::fromLatin1(text), leave);
            RowSet& rows = w.editor().lines();
            EXPECT_DOUBLE_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("PaidAmount"))).toDouble(),
                             QString::fromLatin1(text).toDouble());
        }
        fakeMessages().answers = {MsgResult::No};
        w.reject();
    });
    EXPECT_TRUE(EditorWarnings::caught().isEmpty()) << EditorWarnings::caught().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_ON_BOTH_ENGINES(LineEntryTest);
