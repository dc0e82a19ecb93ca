/*
 * Checks the Reports page, ReportListDin, and its logic. It covers how each kind's rows first
 * show, saving rows to the choices ini on Print and loading them back per kind, the width of the
 * value boxes, refusing saved indexes that fall outside their lists, and date rows filled only
 * through the calendar picker. It also covers the fonts, title and comment commands, and on both
 * engines that a date row selects the right products and that an unreadable date stops Print and
 * export. Each ReportPageTest builds a shown page over a temporary data folder, and makePage
 * rebuilds it over the same choices file. The fake message, dialog and modal queues answer prompts
 * in order and record what was shown.
 */
#include "pickerstep.h"
#include "app/dialogs/ui/calendar.h"
#include "app/dialogs/ui/calendargrid.h"
#include "app/core/appstate.h"
#include "app/settings/inifile.h"
#include "app/util/twips.h"
#include "reportdb.h"
#include "reportpagetest.h"
#include "reports/reportquery.h"
#include "reports/reportpagelogic.h"
#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ReportUi;

namespace {

class ReportPageTest : public ::testing::Test {
protected:
    // Declared after data, so the page is destroyed before the temporary data folder goes.
    void SetUp() override { makePage(); }
    void makePage()
    {
        // The old page is destroyed before the new one is built, so only one page exists at a
        // time.
        page.reset();
        page = std::make_unique<ReportListDin>();
        page->resize(700, 400);
        // Showing the page is needed for the isVisible checks, which are false for a widget that
        // was never shown.
        page->show();
    }
    QString saved(const QString& section, const QString& key)
    {
        // "<missing>" tells an absent key apart from one saved empty, such as TextS0 after Print.
        return ReadINI(page->logic().choicesPath(), section, key, QStringLiteral("<missing>"));
    }
    void save(const QString& section, const QString& key, const QString& value)
    {
        // An ASSERT in a void helper only returns from the helper, so the calling test goes on
        // after a failed write.
        ASSERT_TRUE(WriteINI(page->logic().choicesPath(), section, key, value));
    }

    TempDataFolder data;
    std::unique_ptr<ReportListDin> page;
};

}

TEST_F(ReportPageTest, AKindNeverSavedShowsEachRowWithItsOwnColumn)
{
    for (const QString& kind : {QStringLiteral("Inventory Report"), QStringLiteral("Receiving List Report")}) {
        SCOPED_TRACE(kind.toStdString());
        chooseKind(*page, kind);
        const ReportKind* k = ReportKind::find(kind);
        for (int i = 0; i < ReportRows::Count; ++i) {
            EXPECT_EQ(page->Combo1[i]->currentText(), k->columns[i].caption) << i;
            // Row 0 shows "Nothing", a Null column with no operators, so only its operator box is
            // hidden.
            EXPECT_EQ(page->Combo2[i]->isVisible(), i != 0) << i;
            if (i != 0) {
                EXPECT_EQ(page->Combo2[i]->currentText(), QStringLiteral("All"));
            }
            EXPECT_FALSE(page->chkReport[i]->isChecked());
            EXPECT_FALSE(page->sbtTotal[i]->isChecked());
            EXPECT_FALSE(page->grpReport[i]->isChecked());
            EXPECT_FALSE(page->srtReport[i]->isChecked());
            EXPECT_FALSE(page->Text1[i]->isVisible());
            EXPECT_FALSE(page->Text2[i]->isVisible());
        }
        // -1 means no row is chosen for grouping or sorting.
        EXPECT_EQ(page->logic().rows().groupRow(), -1);
        EXPECT_EQ(page->logic().rows().sortRow(), -1);
    }
}

TEST_F(ReportPageTest, ALongerTableLeavesNothingBehindTheShorterOne)
{
    chooseKind(*page, QStringLiteral("Receiving List Report"));
    // Receiving List Report has 22 columns. Switching to Inventory must leave exactly Nothing plus
    // its 13 columns in every row.
    EXPECT_EQ(page->Combo1[5]->count(), 22);
    chooseKind(*page, QStringLiteral("Inventory Report"));
    QStringList expected{QStringLiteral("Nothing")};
    for (const char* c : {"Location", "Group", "Product Code", "Product Description", "On Hand", "Allocated", "On Order",
                          "Cost", "Cost Value", "Sales Price", "Sales Value", "Edited by User", "Date Last Edit"})
        expected << QString::fromLatin1(c);
    for (int i = 0; i < ReportRows::Count; ++i)
        EXPECT_EQ(items(page->Combo1[i]), expected) << i;
}

TEST_F(ReportPageTest, PrintSavesTheRowsAndTheKindBringsThemBack)
{
    const QString inv = QStringLiteral("Inventory Report");
    choose(page->Combo1[0], QStringLiteral("Product Code"));
    choose(page->Combo2[0], QStringLiteral("="));
    type(page->Text1[0], QStringLiteral("A"));
    click(page->chkReport[0]);
    choose(page->Combo1[1], QStringLiteral("Nothing"));
    choose(page->Combo1[5], QStringLiteral("On Hand"));
    choose(page->Combo2[5], QStringLiteral("From"));
    type(page->Text1[5], QStringLiteral("5"));
    type(page->Text2[5], QStringLiteral("9.5"));
    click(page->sbtTotal[5]);
    click(page->grpReport[2]);
    click(page->srtReport[3]);
    // A 250-character value must be saved and loaded whole, as checked below.
    const QString longValue(250, QLatin1Char('x'));
    choose(page->Combo2[4], QStringLiteral("Like"));
    type(page->Text1[4], longValue);
    click(page->cmdOK);

    const struct {
        const char* key;
        const char* value;
    } keys[] = {{"Combo0", "3"},     {"Filt0", "2"},     {"chkReport0", "1"}, {"sbtTotal0", "0"}, {"TextF0", "A"},
                {"TextS0", ""},      {"Combo1", "0"},    {"Filt1", "-1"},     {"Combo5", "5"},    {"Filt5", "5"},
                {"TextF5", "5"},     {"TextS5", "9.5"},  {"sbtTotal5", "1"},  {"chkReport5", "0"}, {"Combo11", "11"},
                {"Filt11", "0"},     {"grpReport", "2"}, {"srtReport", "3"}};
    for (const auto& k : keys)
        EXPECT_EQ(saved(inv, QString::fromLatin1(k.key)), QString::fromLatin1(k.value)) << k.key;
    EXPECT_EQ(saved(inv, QStringLiteral("TextF4")), longValue);

    // Another kind, then this one again; and a new page over the same file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 0)
            chooseKind(*page, QStringLiteral("Sales Report"));
        else
            makePage();
        chooseKind(*page, inv);
        EXPECT_EQ(page->Combo1[0]->currentText(), QStringLiteral("Product Code"));
        EXPECT_EQ(page->Combo2[0]->currentText(), QStringLiteral("="));
        EXPECT_EQ(page->Text1[0]->text(), QStringLiteral("A"));
        EXPECT_TRUE(page->Text1[0]->isVisible());
        EXPECT_TRUE(page->chkReport[0]->isChecked());
        EXPECT_EQ(page->Combo1[1]->currentText(), QStringLiteral("Nothing"));
        // After loading, a Nothing row still hides its operator box.
        EXPECT_FALSE(page->Combo2[1]->isVisible());
        EXPECT_EQ(page->Combo2[5]->currentText(), QStringLiteral("From"));
        EXPECT_EQ(page->Text2[5]->text(), QStringLiteral("9.5"));
        EXPECT_TRUE(page->Text2[5]->isVisible());
        EXPECT_TRUE(page->sbtTotal[5]->isChecked());
        EXPECT_EQ(page->Text1[4]->text(), longValue);
        EXPECT_TRUE(page->grpReport[2]->isChecked());
        EXPECT_TRUE(page->srtReport[3]->isChecked());
        EXPECT_EQ(page->logic().rows().groupRow(), 2);
        EXPECT_EQ(page->logic().rows().sortRow(), 3);
    }
    // Saved before the report is read: with no database open the one box is ShowDbErrors' own.
    EXPECT_EQ(fakeMessages().texts(), QStringList{QString()});
}

TEST_F(ReportPageTest, TheValueBoxWidthFollowsTheColumnChosenInTheRow)
{
    // Inventory: entry 5 is numeric, entry 3 "str"; Sales: entry 1 is "str2".
    struct Case {
        const char* kind;
        int row;
        const char* column;
        const char* op;
        int width;
        bool second;
    } cases[] = {
        {"Inventory Report", 5, "Product Code", "=", 2000, false},
        {"Inventory Report", 5, "Product Code", "Like", 2000, false},
        {"Inventory Report", 5, "Product Code", "From", 1215, true},
        {"Inventory Report", 3, "On Hand", "=", 1215, false},
        {"Inventory Report", 3, "On Hand", "<>", 1215, false},
        {"Sales Report", 3, "Location", "=", 1215, false},
        {"Sales Report", 1, "Product Code", "Like", 2000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.column + " " + c.op);
        chooseKind(*page, QString::fromLatin1(c.kind));
        choose(page->Combo1[c.row], QString::fromLatin1(c.column));
        choose(page->Combo2[c.row], QString::fromLatin1(c.op));
        EXPECT_EQ(page->logic().rows().firstWidth(c.row), c.width);
        // The box's pixel width comes from the twips through the page's own twips-per-pixel ratio.
        EXPECT_EQ(page->Text1[c.row]->width(), Twips::toPixels(c.width, Twips::perPixel(page.get())));
        EXPECT_TRUE(page->Text1[c.row]->isVisible());
        EXPECT_EQ(page->Text2[c.row]->isVisible(), c.second);
        EXPECT_EQ(page->Label1[c.row]->isVisible(), c.second);
        // "All" needs no value, so the value box is hidden.
        choose(page->Combo2[c.row], QStringLiteral("All"));
        EXPECT_FALSE(page->Text1[c.row]->isVisible());
    }
}

TEST_F(ReportPageTest, ASavedIndexOutsideItsListIsRefusedAndTheOtherRowsLoad)
{
    const QString inv = QStringLiteral("Inventory Report");
    // Refused: Combo3 99 lies past the 14 entries, Filt4 7 lies past row 4's operators, Combo7 is
    // negative, and grpReport 12 is no row. That gives the four messages. Row 6 (Group with Like)
    // and srtReport 6 are valid.
    save(inv, QStringLiteral("Combo3"), QStringLiteral("99"));
    save(inv, QStringLiteral("TextF3"), QStringLiteral("kept out"));
    save(inv, QStringLiteral("Combo4"), QStringLiteral("8"));
    save(inv, QStringLiteral("Filt4"), QStringLiteral("7"));
    save(inv, QStringLiteral("Combo6"), QStringLiteral("2"));
    save(inv, QStringLiteral("Filt6"), QStringLiteral("1"));
    save(inv, QStringLiteral("TextF6"), QStringLiteral("bolt"));
    save(inv, QStringLiteral("Combo7"), QStringLiteral("-2"));
    save(inv, QStringLiteral("grpReport"), QStringLiteral("12"));
    save(inv, QStringLiteral("srtReport"), QStringLiteral("6"));
    // Cleared so that only the messages from the reload are counted.
    fakeMessages().shown.clear();
    // Switching away and back makes the page load Inventory's saved rows from the file.
    chooseKind(*page, QStringLiteral("Sales Report"));
    chooseKind(*page, inv);

    ASSERT_EQ(fakeMessages().shown.size(), 4) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
    for (const MessageRequest& m : fakeMessages().shown)
        EXPECT_EQ(m.title, QStringLiteral("Error Message"));
    // The refused rows stay as the kind's load left them.
    EXPECT_EQ(page->Combo1[3]->currentText(), QStringLiteral("Product Code"));
    // TextF3 belongs to a refused row, so it is not applied.
    EXPECT_EQ(page->Text1[3]->text(), QString());
    EXPECT_EQ(page->Combo1[4]->currentText(), QStringLiteral("Product Description"));
    EXPECT_EQ(page->Combo2[4]->currentText(), QStringLiteral("All"));
    EXPECT_EQ(page->Combo1[7]->currentText(), QStringLiteral("On Order"));
    EXPECT_EQ(page->logic().rows().groupRow(), -1);
    // The rest load.
    EXPECT_EQ(page->Combo1[6]->currentText(), QStringLiteral("Group"));
    EXPECT_EQ(page->Combo2[6]->currentText(), QStringLiteral("Like"));
    EXPECT_EQ(page->Text1[6]->text(), QStringLiteral("bolt"));
    EXPECT_TRUE(page->srtReport[6]->isChecked());
}

TEST_F(ReportPageTest, DatesArePickedNeverTyped)
{
    choose(page->Combo1[2], QStringLiteral("Date Last Edit"));
    choose(page->Combo2[2], QStringLiteral("From"));
    QDate shownAt;
    auto pickWith = [&](std::function<void(Calendar&)> play) {
        // play is captured by value because the handler runs after pickWith has returned.
        fakeModal().handlers.push_back([&, play](QDialog& d) {
            auto* c = dynamic_cast<Calendar*>(&d);
            EXPECT_NE(c, nullptr);
            // A dialog other than the calendar fails the test above and returns 0 without being
            // played.
            if (!c)
                return 0;
            shownAt = c->TekDate();
            play(*c);
            return d.result();
        });
    };
    // A key opens the picker and never reaches the box; Esc still writes the date.
    pickWith([](Calendar& c) { QTest::keyClick(&c, Qt::Key_Escape); });
    page->Text1[2]->setFocus();
    // The key opens the picker; the box ends up with the fake clock's day, not "7".
    QTest::keyClick(page->Text1[2], Qt::Key_7);
    // The one queued handler was used, so exactly one picker ran.
    EXPECT_TRUE(fakeModal().handlers.empty());
    EXPECT_EQ(shownAt, fakeClock().today());
    EXPECT_EQ(page->Text1[2]->text(), QStringLiteral("03/15/2026"));
    // The logic's row mirrors what the picker wrote into the box.
    EXPECT_EQ(page->logic().rows().row(2).first, QStringLiteral("03/15/2026"));

    // The second box's picker starts at its own date; a date in 2035 stays there.
    page->Text2[2]->setText(QStringLiteral("12/31/2035"));
    pickWith([](Calendar& c) { QTest::keyClick(&c, Qt::Key_Return); });
    click(page->Text2[2]);
    EXPECT_EQ(shownAt, QDate(2035, 12, 31));
    EXPECT_EQ(page->Text2[2]->text(), QStringLiteral("12/31/2035"));

    // Other rows type as usual.
    choose(page->Combo2[3], QStringLiteral("="));
    // Row 3 is not a date column, so the keys reach the box with no picker.
    QTest::keyClicks(page->Text1[3], QStringLiteral("12"));
    EXPECT_EQ(page->Text1[3]->text(), QStringLiteral("12"));
    // Only the two picker runs above took place.
    EXPECT_EQ(fakeModal().ran.size(), 2);
}

// The value box of a date row shows its day with four-digit years in any
// locale; the picker reads the day to a screen reader in that form.
TEST_F(ReportPageTest, ThePickerReadsTheDayAsItsBoxShowsIt)
{
    choose(page->Combo1[2], QStringLiteral("Date Last Edit"));
    choose(page->Combo2[2], QStringLiteral("From"));
    // The default locale is saved here and restored after the loop. Only EXPECTs come in between,
    // so the restore is always reached.
    const QLocale before;
    for (const char* locale : {"C", "de_DE"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        page->Text1[2]->setText(QStringLiteral("12/15/2035"));
        QString startRead;
        QString pickRead;
        // The handler reads the picker's accessible text at the start and again after one step
        // right, which is the next day.
        fakeModal().handlers.push_back(readPickerAndStepRight(startRead, pickRead));
        click(page->Text1[2]);
        EXPECT_EQ(startRead, QStringLiteral("12/15/2035"));
        EXPECT_EQ(pickRead, QStringLiteral("12/16/2035"));
        EXPECT_EQ(page->Text1[2]->text(), QStringLiteral("12/16/2035"));
    }
    QLocale::setDefault(before);
}

TEST_F(ReportPageTest, FontsTitleAndCommentComeFromTheCommandsAndGoWithTheKind)
{
    using F = ReportPageLogic;
    ReportPageLogic& logic = page->logic();
    // Before any command, each font is the layout's design font with these sizes and weights.
    EXPECT_EQ(logic.font(F::TitleFont).pointSizeF(), 14.4);
    EXPECT_TRUE(logic.font(F::TitleFont).bold());
    EXPECT_EQ(logic.font(F::DataFont).pointSizeF(), 8.25);
    EXPECT_FALSE(logic.font(F::DataFont).bold());
    EXPECT_EQ(logic.font(F::GroupFont).pointSizeF(), 8.4);
    EXPECT_TRUE(logic.font(F::TotalsFont).bold());

    // The title font is offered at 14 points and kept at 14.
    fakeDialogs().fonts.push_back([] {
        CommonDialogs::FontChoice same;
        same.name = QStringLiteral("Arial");
        same.pointSizeTenths = 140;
        same.weight = 700;
        return same;
    }());
    page->mnuRHFont_Click();
    ASSERT_EQ(fakeDialogs().fontStarts.size(), 1);
    // fontStarts records what the dialog was opened with: 140 tenths, which is 14 points, and
    // weight 700.
    EXPECT_EQ(fakeDialogs().fontStarts[0].pointSizeTenths, 140);
    EXPECT_EQ(fakeDialogs().fontStarts[0].weight, 700);
    // A report font has no colour: no colour step follows the font dialog.
    EXPECT_FALSE(fakeDialogs().fontStarts[0].colorStep);
    EXPECT_EQ(logic.font(F::TitleFont).pointSize(), 14);

    // A bold column-header font leaves the page number not bold.
    CommonDialogs::FontChoice header;
    header.name = QStringLiteral("Liberation Serif");
    header.pointSizeTenths = 120;
    header.weight = 700;
    header.italic = true;
    fakeDialogs().fonts.push_back(header);
    page->mnuCHFont_Click();
    EXPECT_TRUE(logic.font(F::ColumnHeaderFont).bold());
    EXPECT_EQ(logic.font(F::ColumnHeaderFont).pointSize(), 12);
    // A column-header choice also sets the page number's family, size and italic, but not its
    // bold.
    EXPECT_FALSE(logic.font(F::PageNumberFont).bold());
    EXPECT_TRUE(logic.font(F::PageNumberFont).italic());
    EXPECT_EQ(logic.font(F::PageNumberFont).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(logic.font(F::PageNumberFont).pointSize(), 12);

    // Cancel leaves the font.
    fakeDialogs().fonts.push_back(std::nullopt);
    page->mnuDFont_Click();
    EXPECT_EQ(logic.font(F::DataFont), ReportPageLogic::designFont(F::DataFont));

    // Title and comment: an empty answer or Cancel keeps the text.
    fakeMessages().inputs = {QStringLiteral("Stock on the shelves"), QString(), std::nullopt,
                             QStringLiteral("Counted on Monday"), QString()};
    page->mnuRHeader_Click();
    page->mnuRHeader_Click();
    page->mnuRHeader_Click();
    EXPECT_EQ(logic.title(), QStringLiteral("Stock on the shelves"));
    page->mnuComments_Click();
    page->mnuComments_Click();
    EXPECT_EQ(logic.comment(), QStringLiteral("Counted on Monday"));
    // Each prompt shows one box: index 0 is the first header prompt and index 3 the first comment
    // prompt.
    ASSERT_EQ(fakeMessages().shown.size(), 5);
    EXPECT_EQ(fakeMessages().shown[0].text, QStringLiteral("Your can Edit the Report Header"));
    EXPECT_EQ(fakeMessages().shown[0].title, QStringLiteral("EditBox Report header"));
    EXPECT_EQ(fakeMessages().shown[3].text, QStringLiteral("Your can Edit the Report Comments"));
    EXPECT_EQ(fakeMessages().shown[3].title, QStringLiteral("EditBox Report comments"));

    // Another kind: the layout's fonts and the kind's title, the comment stays.
    chooseKind(*page, QStringLiteral("Tax Report"));
    for (int f = 0; f < F::FontCount; ++f)
        EXPECT_EQ(logic.font(F::Font(f)), ReportPageLogic::designFont(F::Font(f))) << f;
    EXPECT_EQ(logic.title(), QStringLiteral("Tax Report"));
    EXPECT_EQ(logic.comment(), QStringLiteral("Counted on Monday"));
    // Nothing of it is saved.
    click(page->cmdOK);
    QStringList keys;
    for (const auto& [key, value] : IniFile(page->logic().choicesPath()).readSection(QStringLiteral("Tax Report")))
        keys << key;
    // The section holds only the 72 keys saved for the rows; Print adds nothing for the fonts,
    // title or comment.
    EXPECT_EQ(keys.size(), 72);
}

// No shown column: Print saves the rows and shows nothing, asks nothing.
TEST_F(ReportPageTest, PrintWithNoShownColumnOnlySavesTheRows)
{
    // No row has chkReport set, so the report shows no column.
    choose(page->Combo1[1], QStringLiteral("On Hand"));
    click(page->sbtTotal[1]);
    click(page->grpReport[1]);
    click(page->chkFilter);
    // The choices file does not exist yet, so these keys can only come from this Print.
    ASSERT_FALSE(QFile::exists(page->logic().choicesPath()));
    click(page->cmdOK);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_TRUE(fakeModal().ran.isEmpty());
    // On Hand is column 5 in Inventory's list.
    EXPECT_EQ(saved(QStringLiteral("Inventory Report"), QStringLiteral("Combo1")), QStringLiteral("5"));
    EXPECT_EQ(saved(QStringLiteral("Inventory Report"), QStringLiteral("sbtTotal1")), QStringLiteral("1"));
    EXPECT_EQ(saved(QStringLiteral("Inventory Report"), QStringLiteral("chkReport1")), QStringLiteral("0"));
    EXPECT_EQ(saved(QStringLiteral("Inventory Report"), QStringLiteral("grpReport")), QStringLiteral("1"));
}

namespace {

// The report page over the products of the report's view.
class ReportPageDbTest : public ReportDbTest {};

}

// A date row's bounds picked in every locale are the days its boxes show,
// and the rows printed are the products last edited within them.
TEST_P(ReportPageDbTest, ADateRowSelectsTheDaysItsBoxesShowInEveryLocale)
{
    const struct {
        const char* before;
        const char* day;
        const char* next;
        const char* code;
    } cases[] = {
        {"12/08/2026", "12/09/2026", "12/10/2026", "D-1209"},
        {"09/11/2026", "09/12/2026", "09/13/2026", "D-0912"},
        {"12/19/2026", "12/20/2026", "12/21/2026", "D-1220"},
    };
    for (const auto& c : cases) {
        const QDate day = QDate::fromString(QString::fromLatin1(c.day), QStringLiteral("MM/dd/yyyy"));
        // DateEdit is noon on the day, which lies inside the range from that day to the next.
        ASSERT_TRUE(shop().exec(QStringLiteral("INSERT INTO Product (ProductCode, DateEdit, TaxInv, NonStock, "
                                               "NonDepleting) VALUES (?, ?, 0, 0, 0)"),
                                {QString::fromLatin1(c.code), QDateTime(day, QTime(12, 0))}))
            << shop().errors().value(0).description.toStdString();
    }
    ReportListDin page;
    page.resize(700, 400);
    page.show();
    chooseKind(page, QStringLiteral("Inventory Report"));
    choose(page.Combo1[2], QStringLiteral("Date Last Edit"));
    choose(page.Combo2[2], QStringLiteral("From"));
    for (const char* locale : {"C", "en_US", "en_GB", "fr_FR", "de_DE", "ja_JP"}) {
        // LocaleScope sets the default locale for this pass and restores it when the scope ends.
        LocaleScope scope(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.code);
            // Each box kept from an earlier print, then its picker stepped one day on.
            page.Text1[2]->setText(QString::fromLatin1(c.before));
            page.Text2[2]->setText(QString::fromLatin1(c.day));
            QString fromStart, fromPicked, toStart, toPicked;
            fakeModal().handlers.push_back(readPickerAndStepRight(fromStart, fromPicked));
            click(page.Text1[2]);
            fakeModal().handlers.push_back(readPickerAndStepRight(toStart, toPicked));
            click(page.Text2[2]);
            EXPECT_EQ(fromStart, c.before);
            EXPECT_EQ(fromPicked, c.day);
            EXPECT_EQ(page.Text1[2]->text(), c.day);
            EXPECT_EQ(toStart, c.day);
            EXPECT_EQ(toPicked, c.next);
            EXPECT_EQ(page.Text2[2]->text(), c.next);

            // The statement is built from the page's current rows and run against the shop
            // database.
            const ReportQuery::Statement rows = ReportQuery(page.logic().rows(), shop()).rowsStatement();
            auto q = shop().query(rows.sql, rows.binds);
            ASSERT_TRUE(q);
            QStringList codes;
            while (q->next())
                codes << q->record().value(QStringLiteral("ProductCode")).toString();
            EXPECT_EQ(codes, QStringList{QString::fromLatin1(c.code)});
        }
    }
}

// A date row's box holding a text that is no date stops Print, by its Alt
// key and by a click, and the export, with one message naming the box;
// nothing is saved or shown and the boxes keep their texts. A row turned to
// a date column keeps what its boxes held, which is how such a text comes.
TEST_P(ReportPageDbTest, ADateTheBoxCannotReadStopsPrintAndExport)
{
    for (const char* locale : {"en_GB", "fr_FR"}) {
        SCOPED_TRACE(locale);
        LocaleScope scope(locale);
        QTemporaryDir dir;
        // Each locale from a page never printed.
        QFile::remove(appState().dataFile(QString::fromLatin1(ReportPageLogic::ChoicesFile)));
        ReportListDin page;
        page.resize(700, 400);
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        chooseKind(page, QStringLiteral("Inventory Report"));
        // The texts are typed while the row is a text column, then the row is turned to a date
        // column; this is the only way text that is not a date reaches a date box.
        choose(page.Combo1[2], QStringLiteral("Product Description"));
        choose(page.Combo2[2], QStringLiteral("From"));
        type(page.Text1[2], QStringLiteral("abc"));
        type(page.Text2[2], QStringLiteral("31/12/2025"));
        choose(page.Combo1[2], QStringLiteral("Date Last Edit"));

        const QString file = dir.filePath(QStringLiteral("report.csv"));
        const auto refused = [&](const char* op, const QString& words) {
            SCOPED_TRACE(op);
            choose(page.Combo2[2], QString::fromLatin1(op));
            // Print by Alt+P, Print by click, and the CSV export must each be refused the same
            // way.
            const std::pair<const char*, std::function<void()>> roads[] = {
                {"Alt+P", [&] { QTest::keyClick(page.Combo2[2], Qt::Key_P, Qt::AltModifier); }},
                {"click", [&] { click(page.cmdOK); }},
                {"Save as csv", [&] { page.mnuSaveAs_Click(); }},
            };
            for (const auto& [road, run] : roads) {
                SCOPED_TRACE(road);
                fakeMessages().shown.clear();
                fakeDialogs().files.clear();
                // One file answer is queued; if one is still there afterwards, the save dialog was
                // never asked.
                fakeDialogs().files.push_back(QStringList{file});
                run();
                // Waits up to five seconds for the message before checking its text.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !fakeMessages().shown.isEmpty(); }, 5000));
                EXPECT_EQ(fakeMessages().texts(), QStringList{words});
                EXPECT_TRUE(fakeModal().ran.isEmpty()) << fakeModal().ran.join(' ').toStdString();
                EXPECT_EQ(fakeDialogs().files.size(), 1u);
                EXPECT_FALSE(QFile::exists(file));
                EXPECT_EQ(ReadINI(page.logic().choicesPath(), QStringLiteral("Inventory Report"),
                                  QStringLiteral("TextF2"), QStringLiteral("<missing>")),
                          QStringLiteral("<missing>"));
            }
        };
        // With "=" only the first box is checked; with "From" the from box is checked first.
        refused("=", QStringLiteral("Please enter a valid date in the box of Date Last Edit."));
        refused("From", QStringLiteral("Please enter a valid date in the from box of Date Last Edit."));
        EXPECT_EQ(page.Text1[2]->text(), QStringLiteral("abc"));
        EXPECT_EQ(page.Text2[2]->text(), QStringLiteral("31/12/2025"));

        // A day picked into the first box leaves the second to mend.
        fakeModal().handlers.push_back([](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        // Esc in the picker writes the fake clock's day into the from box, so only the to box is
        // left unreadable.
        click(page.Text1[2]);
        fakeModal().ran.clear();
        EXPECT_EQ(page.Text1[2]->text(), QStringLiteral("03/15/2026"));
        refused("From", QStringLiteral("Please enter a valid date in the to box of Date Last Edit."));

        // Both days picked, Print goes on to the report.
        fakeModal().handlers.push_back([](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        click(page.Text2[2]);
        EXPECT_EQ(page.Text2[2]->text(), QStringLiteral("03/15/2026"));
        fakeModal().ran.clear();
        fakeMessages().shown.clear();
        // Showing the column lets Print go past the empty-report case to the report, whose dialog
        // the handler closes with 0.
        click(page.chkReport[2]);
        fakeModal().handlers.push_back([](QDialog&) { return 0; });
        click(page.cmdOK);
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join('|').toStdString();
        EXPECT_EQ(fakeModal().ran.size(), 1);
        // Now that Print went through, the picked day is saved as TextF2.
        EXPECT_EQ(ReadINI(page.logic().choicesPath(), QStringLiteral("Inventory Report"), QStringLiteral("TextF2"),
                          QStringLiteral("<missing>")),
                  QStringLiteral("03/15/2026"));
        fakeModal().ran.clear();
    }
}

// Runs ReportPageDbTest once for each database engine.
INSTANTIATE_ON_BOTH_ENGINES(ReportPageDbTest);
