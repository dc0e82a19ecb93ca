// Line commands run by a clerk's keys and clicks in every document editor:
// the line a command worked on stays the current one, so the keys typed next
// land on that line.
#include "documents/editor/ui/cellbuttondelegate.h"
#include "lineentrytest.h"
#include "widgetinput.h"
#include "app/util/conversions.h"
#include "documents/editor/documentkind.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>

class LineCommandTest : public LineEntryTest {
protected:
    enum class Road { F4, CellButton, ProductsKey };

    static const char* roadName(Road road)
    {
        switch (road) {
        case Road::F4: return "F4";
        case Road::CellButton: return "the code cell's button";
        case Road::ProductsKey: return "Alt+R (Products)";
        }
        return "";
    }

    // The next product picker shown takes the product below the one it
    // stands on: Down, Return, as the clerk picks.
    static void pickNextProduct()
    {
        fakeModal().handlers.push_back([](QDialog& d) {
            auto* picker = dynamic_cast<ListPicker*>(&d);
            EXPECT_NE(picker, nullptr) << d.metaObject()->className();
            if (!picker)
                return 0;
            picker->show();
            QTableView* grid = picker->pane().grid();
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
            return d.result();
        });
    }

    // The product picked for `row` by the road, the grid's current cell on
    // that line's code; the code the line took.
    static void pickBy(EditorWindow& w, Road road, int row, QString& picked)
    {
        LineGridView* grid = w.grid();
        const QModelIndex code = grid->model()->index(row, w.gridModel()->gridColumnOf(QStringLiteral("ProductCode")));
        ASSERT_TRUE(code.isValid()) << row;
        ASSERT_EQ(grid->currentIndex(), code);
        pickNextProduct();
        switch (road) {
        case Road::F4:
            press(Qt::Key_F4);
            break;
        case Road::ProductsKey:
            press(Qt::Key_R, Qt::AltModifier);
            break;
        case Road::CellButton: {
            // An open cell covers its button: Esc takes it back first.
            if (QLineEdit* open = openCell(w))
                QTest::keyClick(open, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // A hand's click comes a moment later: one at once counts as the click that closed it.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            const QRect button = CellButtonDelegate::buttonRect(grid->visualRect(code));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, button.center());
            QTest::qWait(250);
            break;
        }
        }
        EXPECT_TRUE(fakeModal().handlers.empty()) << "no product picker showed";
        fakeModal().handlers.clear();
        // The picker took the activation when it showed; the editor has it
        // back once that window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w.activateWindow();
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 2000);
        const RowSet& lines = w.editor().lines();
        picked = row < lines.rowCount() ? lines.value(row, lines.fieldIndex(QStringLiteral("ProductCode"))).toString().trimmed()
                                        : QString();
    }

    // Return, as often as it takes, to the cell of `field` on `row`; false
    // when the keys went elsewhere (off the line, when they must stay on it).
    static bool returnTo(EditorWindow& w, int row, const QString& field, bool onTheLine = false)
    {
        for (int i = 0; i < 12; ++i) {
            const QModelIndex at = w.grid()->currentIndex();
            if (at.row() == row && fieldOf(w, at) == field)
                return true;
            if (at.row() > row || (onTheLine && at.row() != row))
                return false;
            press(Qt::Key_Return);
        }
        return false;
    }
};

// A new document of each editor, keys only from the first cell: a product
// picked for line 1, its quantity 3, Return on to line 2, a product picked
// for it, Return to its quantity, 4, Alt+S: each figure stored on its own line.
TEST_P(LineCommandTest, APickedLineStaysCurrentAndTakesTheKeysTypedNext)
{
    appContext().messages = std::make_unique<WidgetInput::BoxesTakingTheFocus>();
    const struct Editor {
        const char* command;
        const char* partyBox;
        const char* party;
        const char* quantity;
    } editors[] = {
        {"cmdnewInvoice", "txtCustomNomer", "02", "Quantity"},
        {"cmdNewOrder", "txtCustomNomer", "02", "Quantity"},
        {"cmdNewPorder", "txtVendorNomer", "08", "Quantity"},
        {"cmdnewReceive", "txtVendorNomer", "08", "ToDayReceiv"},
    };
    for (const Editor& e : editors) {
        for (Road road : {Road::F4, Road::CellButton, Road::ProductsKey}) {
            SCOPED_TRACE(std::string(e.command) + " by " + roadName(road));
            fakeMessages().shown.clear();
            fakeMessages().answers.clear();
            QString table, numberField, key, number;
            QString picked[2];
            runWindow<EditorWindow>(QString::fromLatin1(e.command), [&](EditorWindow& w) {
                activate(w);
                WidgetInput::type(w.findChild<QLineEdit*>(QString::fromLatin1(e.partyBox)), QString::fromLatin1(e.party));
                const QString quantity = QString::fromLatin1(e.quantity);
                LineGridView* grid = w.grid();
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(0, w.gridModel()->gridColumnOf(QStringLiteral("ProductCode"))));
                for (int line = 0; line < 2; ++line) {
                    SCOPED_TRACE(line + 1);
                    ASSERT_TRUE(returnTo(w, line, QStringLiteral("ProductCode")))
                        << "the keys reached line " << grid->currentIndex().row() + 1 << " "
                        << fieldOf(w, grid->currentIndex()).toStdString();
                    pickBy(w, road, line, picked[line]);
                    if (HasFatalFailure())
                        return;
                    ASSERT_FALSE(picked[line].isEmpty());
                    // The line picked for is the current one, and the keys go to the grid.
                    const QModelIndex at = grid->currentIndex();
                    EXPECT_EQ(at.row(), line) << "the current cell went to line " << at.row() + 1;
                    EXPECT_EQ(fieldOf(w, at), QStringLiteral("ProductCode"));
                    EXPECT_TRUE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()))
                        << "the keys would go to "
                        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nowhere");
                    ASSERT_TRUE(returnTo(w, line, quantity, true));
                    typeKeys(QString::number(3 + line));
                    press(Qt::Key_Return);
                }
                press(Qt::Key_S, Qt::AltModifier);
                EXPECT_FALSE(WidgetInput::button(w, "cmdUpdate")->isEnabled()) << fakeMessages().texts().join(" | ").toStdString();
                const DocumentKind& kind = w.editor().kind();
                table = kind.lineTable;
                key = kind.lineKeyColumn;
                numberField = kind.lineNumberColumn;
                number = w.editor().number();
                fakeMessages().answers = {MsgResult::No};
                w.reject();
            });
            if (HasFatalFailure())
                return;
            // Each line stored with the product picked for it and the figure typed on it.
            const QString where = QStringLiteral(" FROM %1 WHERE %2 = ? ORDER BY %3").arg(table, numberField, key);
            EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, numberField), {number}).toInt(), 2);
            QStringList stored;
            for (int line = 0; line < 2; ++line) {
                const QString at = where + QStringLiteral(" LIMIT 1 OFFSET %1").arg(line);
                stored << sql(QStringLiteral("SELECT ProductCode") + at, {number}).toString().trimmed() + QLatin1Char(' ')
                        + QString::number(ToDouble(sql(QStringLiteral("SELECT %1").arg(QString::fromLatin1(e.quantity)) + at, {number})));
            }
            EXPECT_EQ(stored, (QStringList{picked[0] + QStringLiteral(" 3"), picked[1] + QStringLiteral(" 4")}));
        }
    }
}

INSTANTIATE_ON_BOTH_ENGINES(LineCommandTest);
