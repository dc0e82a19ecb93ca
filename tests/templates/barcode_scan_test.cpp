#include "barcodetools.h"
#include "templates/barcode/clsbarcode.h"
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Our symbols printed at 300 dpi and read back by a real scanner (zbarimg).
namespace {

constexpr int kDotsPerModule = 3;    // 0.25 mm at 300 dpi
constexpr int kMarginModules = 10;   // white around the symbol, besides its own quiet zones
constexpr int kBarHeight = 240;      // 20 mm

struct ScanCase {
    const char* label;
    int symbology;
    const char* data;       // Latin-1
    const char* options;    // zbarimg options, blank-separated
    const char* expected;   // what the scanner reports, symbols in sorted order
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.label; }

QImage draw(const QString& modules)
{
    const int width = int(modules.size() + 2 * kMarginModules) * kDotsPerModule;
    const int height = kBarHeight + 2 * kMarginModules * kDotsPerModule;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = qRound(300 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter p(&image);
    const int top = kMarginModules * kDotsPerModule;
    for (qsizetype i = 0; i < modules.size();) {
        qsizetype run = 1;
        while (i + run < modules.size() && modules.at(i + run) == modules.at(i))
            ++run;
        if (modules.at(i) == u'1') {
            const int left = int(kMarginModules + i) * kDotsPerModule;
            p.fillRect(QRect(left, top, int(run) * kDotsPerModule, kBarHeight), Qt::black);
        }
        i += run;
    }
    p.end();
    return image;
}

class ScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, ScannerReadsTheData)
{
    REQUIRE_TOOL(QStringLiteral("zbarimg"));
    const ScanCase& c = GetParam();
    clsBarCode bc;
    const QString modules = bc.BarEncode(QString::fromLatin1(c.data), c.symbology, true, false);
    ASSERT_TRUE(bc.ErrorText.isEmpty()) << qPrintable(bc.ErrorText);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    ASSERT_TRUE(draw(modules).save(file, "PNG"));

    QStringList args{QStringLiteral("--raw"), QStringLiteral("-q")};
    args += QString::fromLatin1(c.options).split(u' ', Qt::SkipEmptyParts);
    args << file;
    QByteArray out;
    QString error;
    ASSERT_TRUE(BarcodeTools::run(QStringLiteral("zbarimg"), args, out, error)) << qPrintable(error);
    // An add-on comes back as a symbol of its own, in no fixed order.
    QStringList read = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    read.sort();
    EXPECT_EQ(read.join(u' ').toStdString(), c.expected);
}

// The scanner reads no UPC-E of number system 1, so that one is left to the reference table.
// Start characters: 203 set A, 204 set B, 205 set C; 199 switches to C, 200 to B; 198 shifts.
INSTANTIATE_TEST_SUITE_P(
    Symbols, ScanTest,
    ::testing::Values(
        ScanCase{"Ean13", clsBarCode::Ean13, "123456789012", "", "1234567890128"},
        ScanCase{"Ean13WithCheckDigit", clsBarCode::Ean13, "4006381333931", "", "4006381333931"},
        ScanCase{"Ean8", clsBarCode::Ean8, "1234567", "", "12345670"},
        ScanCase{"UpcA", clsBarCode::UpcA, "03600029145", "-Supca.enable", "036000291452"},
        ScanCase{"UpcE", clsBarCode::UpcE, "0123456", "-Supce.enable", "01234565"},
        ScanCase{"Ean13AddOn2", clsBarCode::Ean13, "12345678901213", "-Sean2.enable", "1234567890128 13"},
        ScanCase{"Ean13AddOn5", clsBarCode::Ean13, "12345678901252495", "-Sean5.enable",
                 "1234567890128 52495"},
        ScanCase{"Code39", clsBarCode::Code39, "CODE 39-$/+%.", "", "CODE 39-$/+%.4"},
        ScanCase{"Codabar", clsBarCode::Codabar, "A40156.3:B", "", "A40156.3:B"},
        ScanCase{"Itf", clsBarCode::Itf, "1234567", "", "12345670"},
        ScanCase{"Code128SetB", clsBarCode::Code128, "\xCC" "Zorvel 1.7", "", "Zorvel 1.7"},
        ScanCase{"Code128SetC", clsBarCode::Code128, "\xCD" "12345", "", "12345"},
        ScanCase{"Code128SwitchingSets", clsBarCode::Code128, "\xCC" "Ab\xC7" "123456\xC8" "xy", "",
                 "Ab123456xy"},
        ScanCase{"Code128SetAWithShift", clsBarCode::Code128, "\xCB" "AB\xC6" "cD", "", "ABcD"}));

} // namespace
