#include "app/dialogs/ui/accessiblenames.h"
#include "atspibus.h"
#include "demoshopwindow.h"
#include "reports/reportrows.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>

namespace {

// The report page and the Filter dialog read over the accessibility bus,
// as a screen reader on Linux reads them. The AtSpiWalk test of ctest runs
// this under Xvfb with a session and accessibility bus of its own
// (ZORVEL_ATSPI_WALK set); elsewhere there is no bus to read.
class AtSpiWalk : public DemoMainWindowTest {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("ZORVEL_ATSPI_WALK"))
            GTEST_SKIP() << "reads the accessibility bus: run by the AtSpiWalk test under Xvfb";
        DemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AccessibleNames::applyToEveryWindow();
        main->show();
        const std::optional<QString> why = bus.connect();
        ASSERT_FALSE(why) << why->toStdString();
    }

    // "window: name [items]" of each combo box that says only its value or
    // an operator, or nothing.
    static QStringList namedByValue(const QList<AtSpiBus::Object>& combos)
    {
        static const QStringList operators{">", "<", "=", "<>", "Like"};
        QStringList out;
        for (const AtSpiBus::Object& c : combos) {
            const QString name = c.name.trimmed();
            if (name.isEmpty() || c.items.contains(c.name) || operators.contains(name))
                out << QStringLiteral("%1: \"%2\" [%3]").arg(c.window, c.name, c.items.join(QLatin1Char('|')));
        }
        return out;
    }

    static QStringList names(const QList<AtSpiBus::Object>& objects)
    {
        QStringList out;
        for (const AtSpiBus::Object& o : objects)
            out << o.name;
        return out;
    }

    AtSpiBus bus;
};

TEST_P(AtSpiWalk, NoComboOfTheReportPageOrTheFilterDialogIsNamedByItsValue)
{
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdReports")));
    QApplication::processEvents();
    const QList<AtSpiBus::Object> report = bus.showing(QStringLiteral("combo box"));
    EXPECT_TRUE(namedByValue(report).isEmpty()) << namedByValue(report).join(QLatin1Char('\n')).toStdString();
    // Each row's column, and the condition of each row that shows one.
    const QStringList reportNames = names(report);
    int conditions = 0;
    for (int n = 1; n <= ReportRows::Count; ++n) {
        const QString column = QStringLiteral("Row %1 column").arg(n);
        const QString condition = QStringLiteral("Row %1 condition").arg(n);
        EXPECT_EQ(reportNames.count(column), 1) << column.toStdString() << " in " << reportNames.join(" | ").toStdString();
        EXPECT_LE(reportNames.count(condition), 1) << condition.toStdString();
        conditions += int(reportNames.count(condition));
    }
    EXPECT_GE(conditions, ReportRows::Count - 1) << reportNames.join(" | ").toStdString();
    // The bus reads the combos' values among their items, not as their names.
    const qsizetype second = reportNames.indexOf(QStringLiteral("Row 2 condition"));
    ASSERT_GE(second, 0);
    EXPECT_TRUE(report.at(second).items.contains(QStringLiteral("All"))) << report.at(second).items.join(' ').toStdString();

    // The Filter dialog of the invoice list, over the list.
    ASSERT_TRUE(main->runCommand(QStringLiteral("cmdInvoice")));
    QList<AtSpiBus::Object> filter;
    QString title;
    fakeModal().handlers = {[&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        title = d.windowTitle();
        filter = bus.showing(QStringLiteral("combo box"));
        d.hide();
        return int(QDialog::Rejected);
    }};
    QAbstractButton* button = nullptr;
    for (QAbstractButton* b : main->findChildren<QAbstractButton*>(QStringLiteral("cmdFilter")))
        if (b->isVisible())
            button = b;
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_FALSE(title.isEmpty());
    QList<AtSpiBus::Object> inDialog;
    for (const AtSpiBus::Object& o : filter)
        if (o.window == title)
            inDialog << o;
    EXPECT_GE(inDialog.size(), 4) << names(filter).join(" | ").toStdString();
    EXPECT_TRUE(namedByValue(inDialog).isEmpty()) << namedByValue(inDialog).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(names(inDialog).contains(QStringLiteral("Total comparison"))) << names(inDialog).join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, AtSpiWalk, ::testing::Values(DbEngine::Sqlite), engineName);

} // namespace
