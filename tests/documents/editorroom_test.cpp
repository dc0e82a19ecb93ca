#include "demomainwindow.h"
#include "documents/editor/ui/cellbuttondelegate.h"
#include "documents/editor/linecolumn.h"
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>

// The invoice, the sale order, the purchase order and the receiving list as
// they open from the main window's New buttons: the lines get the room, as
// they open and as the window grows, and the code column shows a 13-digit
// code (an EAN) whole beside its button.
class EditorRoomTest : public DemoEditorWindowTest {};

TEST_P(EditorRoomTest, TheLinesTakeTheRoomAndTheCodeColumnAThirteenDigitCode)
{
    for (const char* command : {"cmdnewInvoice", "cmdNewOrder", "cmdNewPorder", "cmdnewReceive"}) {
        SCOPED_TRACE(command);
        bool ran = false;
        fakeModal().handlers.push_back([&](QDialog& d) {
            ran = true;
            d.show();
            QApplication::processEvents();
            auto* grid = d.findChild<LineGridView*>();
            EXPECT_NE(grid, nullptr);
            if (!grid)
                return int(QDialog::Rejected);
            d.grab().save(testOutputDir() + QStringLiteral("/editor-room-%1.png").arg(QLatin1String(command)));
            const int rowHeight = grid->verticalHeader()->defaultSectionSize();
            // As it opens, within a 1366 x 768 screen, the grid shows a good number of lines.
            EXPECT_LE(d.height(), 700);
            EXPECT_GE(grid->viewport()->height() / rowHeight, 8);
            // So it does at the height such a screen gives a window.
            d.resize(d.width(), 700);
            QApplication::processEvents();
            const int rowsShown = (grid->viewport()->height()) / rowHeight;
            EXPECT_GE(rowsShown, 8);
            // Nothing under the lines (totals, comments) is as tall as they are.
            const int gridBottom = grid->mapTo(&d, QPoint(0, grid->height())).y();
            for (QWidget* part : d.findChildren<QWidget*>()) {
                if (part->isVisible() && part->parentWidget() == &d && part->y() >= gridBottom) {
                    EXPECT_GT(grid->height(), part->height()) << part->objectName().toStdString();
                }
            }
            // Taller window, taller grid: the extra height goes to the lines.
            const int before = grid->height();
            d.resize(d.width(), d.height() + 200);
            QApplication::processEvents();
            EXPECT_EQ(grid->height(), before + 200);

            // The code column: 13 digits beside the cell's button, with the
            // cell's own margins.
            const LineTableModel* model = grid->lineModel();
            int code = -1;
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->column(c).field == QLatin1String("ProductCode"))
                    code = c;
            EXPECT_GE(code, 0);
            if (code < 0)
                return int(QDialog::Rejected);
            const QRect cell = grid->visualRect(model->index(0, code));
            const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
            const int room = cell.width() - CellButtonDelegate::buttonRect(cell).width() - 2 * margin;
            EXPECT_GE(room, grid->fontMetrics().horizontalAdvance(QStringLiteral("4006381333931")));
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(main->runCommand(QLatin1String(command)));
        EXPECT_TRUE(ran);
    }
}

INSTANTIATE_ON_BOTH_ENGINES(EditorRoomTest);
