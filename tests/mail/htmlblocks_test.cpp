/*
 * Pins the HTML fragments that mail pages are built from: font tags driven by the Invoice section
 * of the settings file, the option switches and their word-to-key table, the page and table
 * skeleton, number and text forms, and the ASCII form pages are written in. Each test gets the
 * en_US locale and a data folder of its own, so settings written by one test cannot leak into
 * another. The helper writes straight to the settings file before the call that reads it back.
 */
#include "app/core/appstate.h"
#include "app/settings/inifile.h"
#include "mail/htmlblocks.h"
#include "mail/htmlwriter.h"
#include "testenv.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Writes one key of the Invoice section. An ASSERT in a void helper ends only the helper, and the
// test itself carries on.
void set(const char* key, const QString& value)
{
    ASSERT_TRUE(WriteINI(appState().iniPath(), QStringLiteral("Invoice"), QLatin1String(key), value));
}

}

class HtmlBlocksTest : public ::testing::Test {
protected:
    // en_US is set so number forms such as " .5" and "7.250 %" don't depend on the machine;
    // TearDown puts back the C locale.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Gives each test its own settings file, the one appState().iniPath() names here and set()
    // writes.
    TempDataFolder data;
};

TEST_F(HtmlBlocksTest, FontTagsFollowTheKindsFontSettings)
{
    // With no Font4 keys written, the face is Arial at size 4.
    EXPECT_EQ(HtmlBlocks::HtmlFont(QStringLiteral("Total:"), 4, appState().iniPath(), QStringLiteral("Invoice")),
              QStringLiteral("<FONT FACE=\"Arial\" SIZE= 4>Total:</FONT>"));
    set("Font4Bold", QStringLiteral("True"));
    // Bold wraps outside the FONT tag, not inside it.
    EXPECT_EQ(HtmlBlocks::HtmlFont(QStringLiteral("Total:"), 4, appState().iniPath(), QStringLiteral("Invoice")),
              QStringLiteral("<B><FONT FACE=\"Arial\" SIZE= 4>Total:</FONT></B>"));
    set("Font4Italic", QStringLiteral("1"));
    set("Font4Underline", QStringLiteral("True"));
    set("Font4Strikethru", QStringLiteral("True"));
    set("Font4Name", QStringLiteral("A \"B\" & C"));
    // The style tags nest B, I, U, S from the outside in. Italic accepts "1" as well as "True",
    // and quotes and ampersands in the face name become references.
    EXPECT_EQ(HtmlBlocks::HtmlFont(QStringLiteral("x"), 4, appState().iniPath(), QStringLiteral("Invoice")),
              QStringLiteral("<B><I><U><S><FONT FACE=\"A &quot;B&quot; &amp; C\" SIZE= 4>x</FONT></S></U></I></B>"));

    const struct {
        const char* size;
        int html;
    } sizes[] = {{"10", 3}, {"10.5", 3}, {"8", 2}, {"15", 4}, {"25", 8}, {"abc", 0}, {"12", 4}};
    for (const auto& s : sizes) {
        set("Font2Size", QLatin1String(s.size));
        // Empty text still produces the full tag pair.
        EXPECT_EQ(HtmlBlocks::HtmlFont(QString(), 2, appState().iniPath(), QStringLiteral("Invoice")),
                  QStringLiteral("<FONT FACE=\"Arial\" SIZE= %1></FONT>").arg(s.html))
            << s.size;
    }
}

TEST_F(HtmlBlocksTest, SwitchesPageSkeletonAndValueForms)
{
    // Before any Check key is written, the option reads as unchecked.
    EXPECT_FALSE(HtmlBlocks::IsOptionChecked(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral(" Tax ")));
    set("Check1", QStringLiteral("1"));
    // With Check1 set to 1, the lookup ignores case and surrounding blanks. The expectations also
    // require "nonesuch" and "PaidAmount" to read as checked, while CODE stays unchecked.
    for (const char* word : {"tax", " Tax ", "TAX", "nonesuch", "PaidAmount"})
        EXPECT_TRUE(HtmlBlocks::IsOptionChecked(appState().iniPath(), QStringLiteral("Invoice"), QLatin1String(word))) << word;
    EXPECT_FALSE(HtmlBlocks::IsOptionChecked(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral("CODE")));
    set("Check1", QStringLiteral("2"));
    // Only the value 1 counts as checked; 2 turns the option off.
    EXPECT_FALSE(HtmlBlocks::IsOptionChecked(appState().iniPath(), QStringLiteral("Invoice"), QStringLiteral("tax")));
    // The word-to-key table optionIndex must return. Several words share a key, and CODE and INV#
    // both give 0.
    const struct {
        const char* word;
        int key;
    } keys[] = {{"LOGO", 7}, {"TAX1", 13}, {"TAX2", 8}, {"EXT", 2}, {"CODE", 0}, {"INV#", 0}, {"SHIP", 14},
                {"PAID", 3}, {"BALANCE", 4}, {"TOTAL", 9}, {"DEPOSIT", 10}, {"COMMENTR", 8}, {"APPLAY", 9}};
    for (const auto& k : keys)
        EXPECT_EQ(HtmlBlocks::optionIndex(QLatin1String(k.word)), k.key) << k.word;

    // The page opens with CRLF line ends and a windows-1251 META declaration, matched byte for
    // byte.
    EXPECT_EQ(HtmlBlocks::pageStart(), QStringLiteral("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n"
                                                      "<META content=\"text/html; charset=windows-1251\" "
                                                      "http-equiv=Content-Type><body>\r\n"));
    EXPECT_EQ(HtmlBlocks::pageEnd(), QStringLiteral("</body>\r\n</html>"));
    // Seven column widths in percent; tableStart writes one TH per width. The expected text has a
    // line break inside the fifth cell.
    const int widths[7] = {12, 20, 15, 6, 9, 9, 11};
    EXPECT_EQ(HtmlBlocks::tableStart(widths),
              QStringLiteral("<TABLE border=0   WIDTH=100%>\r\n<TR><TH WIDTH=12%></TH><TH WIDTH=20%></TH><TH WIDTH=15%>"
                             "</TH><TH WIDTH=6%></TH><TH WIDTH=9%>\r\n</TH><TH WIDTH=9%></TH><TH WIDTH=11%></TH></TR>\r\n"));

    // plainNumber puts a blank where a minus would go and drops the zero before the point, so 0.5
    // gives " .5" and -0.5 gives "-.5". Whole numbers carry no decimals.
    const struct {
        double value;
        const char* plain;
    } numbers[] = {{2, " 2"}, {0.5, " .5"}, {-0.5, "-.5"}, {12.25, " 12.25"}, {0, " 0"}, {-3, "-3"}};
    for (const auto& n : numbers)
        EXPECT_EQ(HtmlBlocks::plainNumber(n.value), QLatin1String(n.plain)) << n.value;
    // The tax rate keeps three decimals and a spaced percent sign.
    EXPECT_EQ(HtmlBlocks::taxRate(7.25), QStringLiteral("7.250 %"));
    // A null value gives one blank from text() but an empty string from trimmedText().
    EXPECT_EQ(HtmlBlocks::text(QVariant()), QStringLiteral(" "));
    EXPECT_EQ(HtmlBlocks::trimmedText(QVariant()), QString());
    // Markup inside a value is escaped, so it shows as text.
    EXPECT_EQ(HtmlBlocks::text(QStringLiteral("A&B <script>x</script>")),
              QStringLiteral("A&amp;B &lt;script&gt;x&lt;/script&gt;"));
    // Each non-ASCII character becomes a decimal reference of its code point, e.g. U+0416 gives
    // 1046. A character beyond U+FFFF, U+1F600, becomes one reference, 128512, not two surrogate
    // references.
    EXPECT_EQ(HtmlWriter::ascii(QStringLiteral("\u0416\u00e4 \U0001F600")), QStringLiteral("&#1046;&#228; &#128512;"));
    // Plain runs and references at either end, and surrogates that stand alone.
    const struct {
        QString page;
        const char* ascii;
    } pages[] = {
        {QString(), ""},
        {QStringLiteral("plain <b>text</b>"), "plain <b>text</b>"},
        {QStringLiteral("ab\u00e4"), "ab&#228;"},
        {QStringLiteral("\u00e4bc\u00e9d"), "&#228;bc&#233;d"},
        {QString::fromUtf16(u"x\xD800y"), "x&#55296;y"},
        {QString::fromUtf16(u"x\xDC00"), "x&#56320;"},
    };
    // A surrogate standing alone, high or low, is written as a reference of its own value, e.g.
    // 0xD800 gives 55296. References may start or end the text.
    for (const auto& p : pages)
        EXPECT_EQ(HtmlWriter::ascii(p.page), QLatin1String(p.ascii)) << p.ascii;
    const struct {
        const char* text;
        const char* escaped;
    } texts[] = {{"", ""}, {"&", "&amp;"}, {"<a>&b", "&lt;a&gt;&amp;b"}, {"no marks", "no marks"}, {"x>", "x&gt;"}};
    // appendEscaped adds to what the string already holds, so the "kept|" prefix must survive.
    // Only &, < and > are replaced.
    for (const auto& t : texts) {
        QString out = QStringLiteral("kept|");
        HtmlBlocks::appendEscaped(out, QString::fromLatin1(t.text));
        EXPECT_EQ(out, QStringLiteral("kept|") + QLatin1String(t.escaped)) << t.text;
    }
    // fileBytes converts the page to references and ends the file with CRLF.
    EXPECT_EQ(HtmlWriter::fileBytes(QStringLiteral("<p>\u00e4</p>")), QByteArray("<p>&#228;</p>\r\n"));
}
