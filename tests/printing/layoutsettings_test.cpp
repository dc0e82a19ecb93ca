/*
 * Tests how LayoutSettings reads captions, fonts, switches and the logo from a settings file. It
 * also covers the defaults LayoutDefaults gives per kind and reader, the lenient text converters,
 * the seeding of statement captions, and that four classes handed a file path touch only that
 * file. Each test runs in a TempDataFolder, so appState().iniPath() points at a throwaway file
 * that putIni fills. The reader cases and the given-file cases are parameterised tables whose
 * entries gtest names through PrintTo.
 */
#include "app/core/appstate.h"
#include "app/settings/inifile.h"
#include "app/settings/settingskeys.h"
#include "lists/filterlogic.h"
#include "printing/printoptionsconfig.h"
#include "printing/printoptionslogic.h"
#include "printing/layoutsettings.h"
#include "printtesttools.h"
#include "testenv.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

namespace {

// Writes the given text as the program's settings file, so a case starts from exactly that
// content.
void putIni(const QByteArray& text)
{
    testFile::put(appState().iniPath(), text);
}

// 250 characters, to show that a caption this long is read back unshortened.
const QString kLong(250, QLatin1Char('c'));

// One reader case: kind is the section read, ini is the file's whole text, reader picks which set
// of defaults fills the gaps, and expect holds the assertions on the result.
struct ReaderCase {
    const char* name;
    const char* kind;
    QByteArray ini;
    LayoutReader reader;
    std::function<void(const LayoutSettings&)> expect;
};
// Lets gtest label each instance by its name rather than by the bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

const ReaderCase kReaderCases[] = {
    {"missing section: the layout's defaults", "Invoice", "[Order]\nLabel6=Sale Order\n", LayoutReader::Layout,
     [](const LayoutSettings& s) {
         // Only an [Order] section exists, so every Invoice value comes from the defaults and
         // Order's Label6 does not leak across.
         EXPECT_EQ(s.caption(6), "Invoice");
         EXPECT_EQ(s.caption(3), "Date:");
         EXPECT_EQ(s.caption(4), "Payment Terms:");
         EXPECT_EQ(s.font(1).size, 12);
         EXPECT_EQ(s.font(1).name, "Arial");
         // LayoutFont compares as a whole: face, size, four style flags and colour, here all off
         // and 0.
         for (int n = 2; n <= 6; ++n)
             EXPECT_EQ(s.font(n), (LayoutFont{"Arial", 10, false, false, false, false, 0})) << n;
         for (int i = 0; i <= 14; ++i)
             EXPECT_FALSE(s.switchOn(i)) << i;
     }},
    {"an empty caption is no missing one", "Invoice", "[Invoice]\nLabel3=\n", LayoutReader::Layout,
     [](const LayoutSettings& s) {
         // A key present with an empty value wins over the default, unlike the missing key next to
         // it.
         EXPECT_EQ(s.caption(3), "");
         EXPECT_EQ(s.caption(4), "Payment Terms:");
     }},
    {"size with a unit", "Invoice", "[Invoice]\nFont2Size=9.5pt\n", LayoutReader::Layout,
     [](const LayoutSettings& s) { EXPECT_EQ(s.font(2).size, 9.5); }},
    {"size that is no number", "Invoice", "[Invoice]\nFont2Size=x\n", LayoutReader::Layout,
     [](const LayoutSettings& s) { EXPECT_EQ(s.font(2).size, 10); }},
    {"size 0", "Invoice", "[Invoice]\nFont2Size=0\n", LayoutReader::Layout,
     [](const LayoutSettings& s) { EXPECT_EQ(s.font(2).size, 10); }},
    {"switch 1, 2 and True", "Invoice", "[Invoice]\nCheck0=1\nCheck1=2\nCheck2=True\n", LayoutReader::Layout,
     [](const LayoutSettings& s) {
         // A switch is on for the value 1 but not for 2 or True, although toSwitch gives 2 for the
         // first and toTruth gives true for the second.
         EXPECT_TRUE(s.switchOn(0));
         EXPECT_FALSE(s.switchOn(1));
         EXPECT_FALSE(s.switchOn(2));
     }},
    {"statement title in the layout", "Customer", "[Customer]\nFont1Size=\n", LayoutReader::Layout,
     [](const LayoutSettings& s) {
         // An empty Font1Size falls back to the Customer layout default, size 14 and bold.
         EXPECT_EQ(s.font(1).size, 14);
         EXPECT_TRUE(s.font(1).bold);
     }},
    {"statement title in the dialog", "Customer", "", LayoutReader::Dialog,
     [](const LayoutSettings& s) {
         // With an empty file the dialog reader gives the same font a plain 12.
         EXPECT_EQ(s.font(1).size, 12);
         EXPECT_FALSE(s.font(1).bold);
     }},
    {"a long caption comes back whole", "POrder", "[POrder]\nLabel6=" + kLong.toUtf8() + "\n", LayoutReader::Layout,
     [](const LayoutSettings& s) { EXPECT_EQ(s.caption(6), kLong); }},
    {"a whole font group, names in any case", "Payment",
     "[payment]\nfont4name=Liberation Serif\nFONT4SIZE= 11 \nFont4Bold=True\nFont4Italic=-1\n"
     "Font4Strikethru=0\nFont4Underline=yes\nFont4Color=255\n",
     LayoutReader::Layout,
     [](const LayoutSettings& s) {
         // Section and key names match in any case and the size is trimmed. Italic=-1 is true,
         // while Underline=yes is no known truth word and takes the default false.
         EXPECT_EQ(s.font(4), (LayoutFont{"Liberation Serif", 11, true, true, false, false, 255}));
     }},
    {"a blank face name", "Order", "[Order]\nFont6Name=\n", LayoutReader::Layout,
     [](const LayoutSettings& s) { EXPECT_EQ(s.font(6).name, "Arial"); }},
    {"only the first section of the name counts", "Vendor", "[Vendor]\nLabel31=Bill #\n[Vendor]\nLabel32=No\n",
     LayoutReader::Layout,
     [](const LayoutSettings& s) {
         // The second [Vendor] section is ignored, so Label32 keeps its default.
         EXPECT_EQ(s.caption(31), "Bill #");
         EXPECT_EQ(s.caption(32), "Comment");
     }},
};

}

class LayoutReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// Each case gets a fresh data folder, writes its own file and reads its kind through its reader.
TEST_P(LayoutReaderTest, GivesStoredValuesOrTheReadersDefaults)
{
    const ReaderCase& c = GetParam();
    TempDataFolder folder;
    putIni(c.ini);
    c.expect(LayoutSettings::read(appState().iniPath(), QString::fromLatin1(c.kind), c.reader));
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutReaderTest, ::testing::ValuesIn(kReaderCases));

TEST(LayoutDefaults, CaptionsPerFamilyKindAndReader)
{
    using R = LayoutReader;
    // An empty optional means the reader gives no default caption at that index.
    struct Case { const char* kind; R reader; int index; std::optional<QString> expected; };
    // A blank, an empty string and no caption are three distinct results: Customer index 9 gives
    // an empty string under Dialog but none under Layout.
    const Case cases[] = {
        {"POrder", R::Layout, 0, "Vendor:"},
        {"POrder", R::Layout, 26, "Expected Date:"},
        {"Receiver", R::Layout, 26, "Purchase Order #:"},
        {"Receiver", R::Layout, 25, "Date Received:"},
        {"Order", R::Layout, 35, "Extention:"},
        {"Order", R::Layout, 1, std::nullopt},
        {"Order", R::Dialog, 3, " "},
        {"Order", R::Dialog, 6, " "},
        {"PaymentVen", R::Layout, 6, "PaymentVen"},
        {"PaymentVen", R::Layout, 0, "Customer:"},
        {"Payment", R::Layout, 34, "Applied Amount"},
        {"Payment", R::Dialog, 34, " "},
        {"Customer", R::Layout, 17, " "},
        {"Customer", R::Dialog, 17, ""},
        {"Customer", R::Layout, 4, "Customer"},
        {"Vendor", R::Layout, 6, "Statement"},
        {"Vendor", R::Layout, 31, "Receive #"},
        {"Vendor", R::Layout, 34, "Paid Amount"},
        {"Vendor", R::Dialog, 34, "Applay Paid"},
        {"Vendor", R::Dialog, 35, "Credit"},
        {"Customer", R::Dialog, 35, "Balance Due"},
        {"Customer", R::Layout, 24, "Applay Paid"},
        {"Customer", R::Layout, 2, "Begining balance:"},
        {"Customer", R::Dialog, 9, ""},
        {"Customer", R::Layout, 9, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayoutDefaults::caption(c.kind, c.reader, c.index), c.expected) << c.kind << " " << c.index;
}

TEST(LayoutDefaults, FontSizesPerReader)
{
    // The dialog sizes for fonts 1 to 6 are the same in all three families, none of them bold, and
    // the layout sizes agree on 10 from font 2 on.
    for (LayoutFamily family : {LayoutFamily::Document, LayoutFamily::Payment, LayoutFamily::Statement}) {
        const double dialog[] = {12, 10, 8, 10, 8, 8};
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(LayoutDefaults::font(family, LayoutReader::Dialog, n).size, dialog[n - 1]);
            EXPECT_FALSE(LayoutDefaults::font(family, LayoutReader::Dialog, n).bold);
            if (n > 1) {
                EXPECT_EQ(LayoutDefaults::font(family, LayoutReader::Layout, n).size, 10);
            }
        }
    }
    // Under the layout reader, font 1 and the bold flags depend on the family: Statement makes
    // font 3 bold, Document does not.
    EXPECT_EQ(LayoutDefaults::font(LayoutFamily::Document, LayoutReader::Layout, 1).size, 12);
    EXPECT_FALSE(LayoutDefaults::font(LayoutFamily::Payment, LayoutReader::Layout, 1).bold);
    EXPECT_TRUE(LayoutDefaults::font(LayoutFamily::Statement, LayoutReader::Layout, 3).bold);
    EXPECT_FALSE(LayoutDefaults::font(LayoutFamily::Document, LayoutReader::Layout, 3).bold);
    EXPECT_FALSE(LayoutDefaults::font(LayoutFamily::Statement, LayoutReader::Layout, 4).bold);
}

TEST(LayoutValues, ConvertLeniently)
{
    struct SizeCase { const char* text; double expected; };
    // toSize reads a leading number and ignores what follows, so 9.5pt gives 9.5 and 10,5 gives
    // 10. Empty, non-numeric, zero and negative text give the fallback 7.
    for (const SizeCase& c : {SizeCase{"12", 12}, {" 9.5pt", 9.5}, {"10,5", 10}, {".5", 0.5}, {"", 7},
                              {"x12", 7}, {"0", 7}, {"-3", 7}, {"+11", 11}})
        EXPECT_EQ(LayoutSettings::toSize(c.text, 7), c.expected) << c.text;

    struct TruthCase { const char* text; bool dflt; bool expected; };
    // toTruth knows True, false, -1 and 0; empty text and unknown words such as yes give the
    // default passed in.
    for (const TruthCase& c : {TruthCase{"True", false, true}, {"false", true, false}, {"-1", false, true},
                               {"0", true, false}, {"", true, true}, {"yes", false, false}, {"yes", true, true}})
        EXPECT_EQ(LayoutSettings::toTruth(c.text, c.dflt), c.expected) << c.text;

    struct ColorCase { const char* text; quint32 expected; };
    // toColor takes a trimmed whole number below 16777216; negatives, 16777216, fractions and
    // words give 0. For example, 16711680 is 0xFF0000.
    for (const ColorCase& c : {ColorCase{"255", 255}, {" 16711680 ", 0xFF0000}, {"", 0}, {"red", 0},
                               {"-2147483633", 0}, {"16777216", 0}, {"1.5", 0}})
        EXPECT_EQ(LayoutSettings::toColor(c.text), c.expected) << c.text;

    struct SwitchCase { const char* text; double expected; };
    // toSwitch gives the number itself, so 1.0 is 1 and 2 is 2, while True and empty give 0.
    for (const SwitchCase& c : {SwitchCase{"1", 1}, {" 1 ", 1}, {"1.0", 1}, {"2", 2}, {"True", 0}, {"", 0}})
        EXPECT_EQ(LayoutSettings::toSwitch(c.text), c.expected) << c.text;
}

TEST(LayoutSettingsLogo, TheSharedLogoOrTheDefaultFile)
{
    TempDataFolder folder;
    // Before any Logo is stored, the logo is 3DLRSIGN.WMF in the data folder. A Logo under
    // [InventoryMain] then serves any kind, here Customer.
    EXPECT_EQ(LayoutSettings::read(appState().iniPath(), "Invoice").logoPath(), folder.file("3DLRSIGN.WMF"));
    putIni("[InventoryMain]\nLogo=/pictures/shop.png\n");
    EXPECT_EQ(LayoutSettings::read(appState().iniPath(), "Customer").logoPath(), "/pictures/shop.png");
}

TEST(StatementSeeding, WritesFourCaptionsOnlyWhileLabel6IsMissing)
{
    TempDataFolder folder;
    putIni("[Customer]\nLabel20=When\n");
    // Label20 alone does not count as Label6, so seeding goes ahead.
    EXPECT_FALSE(LayoutSettings::hasLabel6(appState().iniPath(), "Customer"));
    LayoutSettings::seedStatementCaptions(appState().iniPath(), "Customer");

    const IniFile ini(appState().iniPath());
    const QList<QPair<QString, QString>> expected = {
        {"Label20", "When"}, {"Label0", "Date from:"}, {"Label1", " to:"},
        {"Label2", "Begining balance: "}, {"Label3", "Current balance: "}};
    // Stored quoted with their blanks, so they read back as they were seeded.
    EXPECT_EQ(ini.readSection("Customer"), expected);
    // Read raw, the values keep their leading and trailing blanks.
    EXPECT_EQ(printTest::writtenValue("Customer", "Label1"), " to:");
    EXPECT_EQ(printTest::writtenValue("Customer", "Label2"), "Begining balance: ");

    // With Label6 present (even empty) nothing is touched.
    putIni("[Vendor]\nLabel6=\nLabel0=From\n");
    // An empty Label6 still counts as present.
    EXPECT_TRUE(LayoutSettings::hasLabel6(appState().iniPath(), "Vendor"));
    LayoutSettings::seedStatementCaptions(appState().iniPath(), "Vendor");
    EXPECT_EQ(ini.readSection("Vendor"), (QList<QPair<QString, QString>>{{"Label6", ""}, {"Label0", "From"}}));
}

namespace {

// A class handed a settings file: what it writes and reads back there.
struct GivenFileCase {
    const char* name;
    // Writes through the class into the file at iniPath; gives the section
    // and key written with the value they must hold.
    std::function<std::tuple<QString, QString, QString>(const QString& iniPath)> write;
    // Reads that value back through the class.
    std::function<QString(const QString& iniPath)> read;
};

const GivenFileCase kGivenFileCases[] = {
    {"setting entry",
     [](const QString& ini) {
         // Ini::CalcCost is one setting entry, written to CalcCost under [InventoryMain].
         EXPECT_TRUE(Ini::CalcCost().write(ini, "0"));
         return std::make_tuple(QString("InventoryMain"), QString("CalcCost"), QString("0"));
     },
     [](const QString& ini) { return Ini::CalcCost().read(ini); }},
    {"layout settings",
     [](const QString& ini) {
         LayoutSettings::seedStatementCaptions(ini, "Customer");
         return std::make_tuple(QString("Customer"), QString("Label0"), QString("Date from:"));
     },
     [](const QString& ini) { return LayoutSettings::read(ini, "Customer").caption(0); }},
    {"filter criteria",
     [](const QString& ini) {
         // Loaded for InvoiceList, given a name, then confirmed; the read side loads the same list
         // and expects the name back.
         FilterLogic filter(ini);
         filter.Form_Load("InvoiceList");
         filter.setValue(FilterLogic::txtName, "ACME");
         filter.cmdOK_Click();
         return std::make_tuple(QString("InvoiceList"), QString("txtName"), QString("ACME"));
     },
     [](const QString& ini) {
         FilterLogic filter(ini);
         filter.Form_Load("InvoiceList");
         return filter.value(FilterLogic::txtName);
     }},
    {"print options",
     [](const QString& ini) {
         PrintOptionsLogic options(PrintOptionsConfig::documents(), "Invoice", ini);
         options.load();
         // The first option after load is saved back unchanged. The test expects an empty string
         // from save and that pair stored under [Invoice].
         const auto [key, value] = options.values().first();
         EXPECT_EQ(options.save(), QString());
         return std::make_tuple(QString("Invoice"), key, value);
     },
     [](const QString& ini) {
         PrintOptionsLogic options(PrintOptionsConfig::documents(), "Invoice", ini);
         options.load();
         return options.values().first().second;
     }},
};

class GivenSettingsFile : public ::testing::TestWithParam<GivenFileCase> {};
void PrintTo(const GivenFileCase& c, std::ostream* os) { *os << c.name; }

}

// The program's data folder is one place, the file handed another: each
// class writes and reads the file it was given and leaves the program's alone.
TEST_P(GivenSettingsFile, IsTheOneReadAndWritten)
{
    // The program's data folder and the handed file sit in two different temporary places.
    TempDataFolder program;
    QTemporaryDir own;
    const QString ini = own.filePath("own.ini");
    const auto [section, key, value] = GetParam().write(ini);
    // ReadINI with a <missing> fallback checks the raw stored value, apart from the class's own
    // reading.
    EXPECT_EQ(ReadINI(ini, section, key, "<missing>"), value);
    EXPECT_EQ(GetParam().read(ini), value);
    // The program's own settings file must never have been created.
    EXPECT_FALSE(QFile::exists(appState().iniPath()));
}

INSTANTIATE_TEST_SUITE_P(FourClasses, GivenSettingsFile, ::testing::ValuesIn(kGivenFileCases));
