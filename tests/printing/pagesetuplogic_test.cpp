#include "app/core/appstate.h"
#include "app/settings/settingskeys.h"
#include "printing/pagesetuplogic.h"
#include "pdftarget.h"
#include "testenv.h"
#include <gtest/gtest.h>

namespace {
constexpr int32_t kNoLimit = 1'000'000;

class PageSetupLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.PageWidth = 12240;
        state.PageHeight = 15840;
    }

    // Section "Printer" as stored: top, left, bottom, whole page, orientation.
    static QStringList stored()
    {
        return {Ini::PrinterTopMargin().read(appState().iniPath()), Ini::PrinterLeftMargin().read(appState().iniPath()), Ini::PrinterBottomMargin().read(appState().iniPath()),
                Ini::PrinterWholeDoc().read(appState().iniPath()), Ini::PrinterOrientation().read(appState().iniPath())};
    }

    TempDataFolder folder;
    PdfTarget printer; // Letter, portrait
    PreviewPageState state;
};
}

// Whole millimetres with halves to the even number, at least 2, 56.7 twips
// each with the fraction dropped; text that is no number gives nothing.
TEST(PageSetupMargins, BoxTextBecomesWholeMillimetresInTwips)
{
    struct Case {
        const char* text;
        std::optional<int32_t> twips;
    };
    const Case cases[] = {
        {"12", 680},    {"12.5", 680}, {"13.5", 793}, {"11.5", 680}, {"12.6", 737}, {" 20 ", 1134},
        {"0", 113},     {"1", 113},    {"-5", 113},   {"1.4", 113},  {"1.6", 113},  {"2.5", 113},
        {"3", 170},     {"100", 5670}, {"abc", std::nullopt},        {"", std::nullopt},
        {"12mm", std::nullopt},        {"1e400", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PageSetupLogic::marginTwips(QString::fromLatin1(c.text), kNoLimit), c.twips);
    }
    // A margin past its limit stops there, however large.
    EXPECT_EQ(PageSetupLogic::marginTwips(QStringLiteral("500"), 4080), 4080);
    EXPECT_EQ(PageSetupLogic::marginTwips(QStringLiteral("1e300"), 4080), 4080);
    EXPECT_EQ(PageSetupLogic::marginTwips(QStringLiteral("71"), 4080), 4025);
}

// The panel shows whole millimetres, the room the template leaves at the
// right, the printer's orientation and "Fill whole page".
TEST_F(PageSetupLogicTest, ShowsTheWindowsValuesInMillimetres)
{
    PageSetupLogic::Boxes b = PageSetupLogic(state, printer).current();
    EXPECT_EQ(QStringList({b.top, b.left, b.bottom, b.right}), QStringList({"12", "12", "12", "204"}));
    EXPECT_FALSE(b.landscape);
    EXPECT_FALSE(b.wholeDoc);

    state.TopMargin = 1134;
    state.LeftMargin = 113;
    state.BottomMargin = 4080;
    state.TemplateWidth = 11000; // (12240 - 113 - 11000) / 56.7 = 19.9
    state.WholeDoc = true;
    printer.setPageOrientation(QPageLayout::Landscape);
    b = PageSetupLogic(state, printer).current();
    EXPECT_EQ(QStringList({b.top, b.left, b.bottom, b.right}), QStringList({"20", "2", "72", "20"}));
    EXPECT_TRUE(b.landscape);
    EXPECT_TRUE(b.wholeDoc);

    // A template wider than the room leaves a negative right margin.
    state.TemplateWidth = 12700;
    EXPECT_EQ(PageSetupLogic(state, printer).current().right, QStringLiteral("-10"));
}

// OK sets the printer's orientation and stores every value; a box that is
// no number keeps its margin; margins stop at a third of the page in the
// chosen orientation.
TEST_F(PageSetupLogicTest, ConfirmStoresSectionPrinter)
{
    EXPECT_EQ(stored(), QStringList({"700", "700", "700", "False", "1"}));
    PageSetupLogic logic(state, printer);

    PageSetupLogic::Boxes b = logic.current();
    ASSERT_TRUE(logic.confirm(appState().iniPath(), b));
    EXPECT_EQ(stored(), QStringList({"680", "680", "680", "False", "1"}));

    b.top = QStringLiteral("abc");
    b.left = QStringLiteral("20");
    b.bottom = QString();
    b.wholeDoc = true;
    ASSERT_TRUE(logic.confirm(appState().iniPath(), b));
    EXPECT_EQ(stored(), QStringList({"680", "1134", "680", "True", "1"}));
    EXPECT_EQ(state.LeftMargin, 1134);
    EXPECT_TRUE(state.WholeDoc);

    // Letter portrait: 12240 x 15840 twips, so left 4080, top and bottom 5280.
    b.top = b.left = b.bottom = QStringLiteral("500");
    ASSERT_TRUE(logic.confirm(appState().iniPath(), b));
    EXPECT_EQ(stored(), QStringList({"5280", "4080", "5280", "True", "1"}));

    // Landscape exchanges the limits.
    b.landscape = true;
    b.wholeDoc = false;
    ASSERT_TRUE(logic.confirm(appState().iniPath(), b));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(stored(), QStringList({"4080", "5280", "4080", "False", "2"}));
    EXPECT_EQ(state.prOrientation, 2);
    // The stored limit shows as such the next time.
    EXPECT_EQ(logic.current().top, QStringLiteral("72"));
}

// A settings file that cannot be written is reported, not taken as stored.
TEST_F(PageSetupLogicTest, UnwritableSettingsAreReported)
{
    appState().DataFolder = folder.file(QStringLiteral("missing/folder"));
    PageSetupLogic logic(state, printer);
    EXPECT_FALSE(logic.confirm(appState().iniPath(), logic.current()));
}
