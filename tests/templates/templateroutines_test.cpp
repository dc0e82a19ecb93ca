/*
 * Tests the template helpers: field tables per document kind, field and combo lookups,
 * locale-tolerant number parsing, grid dot placement and stride, barcode names, text encoding,
 * font substitution and the picture cache. Each test builds its input in place and checks exact
 * values, so the expected numbers here act as the specification for those routines. LocaleScope
 * changes the process-wide default locale and puts it back when the scope ends. The picture tests
 * write real files into a temporary directory, including a named pipe made with the POSIX mkfifo
 * call.
 */
#include "app/util/fontfaces.h"
#include "templates/templatecodec.h"
#include "templates/griddots.h"
#include "templates/templatebarcodes.h"
#include "templates/templatefieldtables.h"
#include "templates/templatepictures.h"
#include "testenv.h"
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>
#include <sys/stat.h>

namespace {

// ---------------------------------------------------------------------------
// Field tables

TemplateFieldRow row(const char* caption, const char* token, const char* format = "", const char* align = "")
{
    // Builds the expected row from its caption, data token, display format and alignment, in that
    // order; format and align default to empty, matching rows that set neither.
    return {QString::fromUtf8(caption), QString::fromUtf8(token), QString::fromUtf8(format), QString::fromUtf8(align)};
}

TEST(TemplateFieldTables, DocumentKindsFillTheirRows)
{
    const auto invoice = TemplateFieldTables::BuildFieldTables(QStringLiteral("Invoice"));
    EXPECT_EQ(invoice.row(0, 1), row("Number", "aInvNomer"));
    EXPECT_EQ(invoice.row(0, 22), row("Sale Order", "aOrdNomer"));
    EXPECT_EQ(invoice.row(0, 24), row("Discount %", "aDiscountProc", "DecimalExt", "1"));
    EXPECT_EQ(invoice.row(0, 37), row("Customer Phone 2", "cPhone2"));
    // Band 0 is the head, band 1 the customer block, band 2 the detail lines and band 3 the
    // footer; lastFilledRow gives the highest index holding a non-blank row.
    EXPECT_EQ(invoice.lastFilledRow(0), 37);
    EXPECT_EQ(invoice.row(1, 7), row("Customer Name", "cCompanyName"));
    EXPECT_EQ(invoice.lastFilledRow(1), 7);
    EXPECT_EQ(invoice.row(2, 5), row("Price", "dUnitPrice", "DecimalPrice", "1"));
    EXPECT_EQ(invoice.lastFilledRow(2), 12);
    // Footer rows 13 on copy the head rows; 35 is the total weight.
    EXPECT_EQ(invoice.row(3, 13), invoice.row(0, 1));
    EXPECT_EQ(invoice.row(3, 34), row("Sale Order", "aOrdNomer"));
    EXPECT_EQ(invoice.row(3, 35), row("Total Weight", "wTotalWeight", "", "1"));
    EXPECT_EQ(invoice.lastFilledRow(3), 35);

    const auto order = TemplateFieldTables::BuildFieldTables(QStringLiteral("Order"));
    EXPECT_EQ(order.row(0, 22), row("Sale Order", "aOrdNomer"));
    EXPECT_EQ(order.row(3, 34), row("Sale Order", "aOrdNomer"));

    const auto po = TemplateFieldTables::BuildFieldTables(QStringLiteral("POrder"));
    EXPECT_EQ(po.row(0, 6), row("Vendor #", "cVendorNomer"));
    EXPECT_EQ(po.row(0, 22), row("Date Required", "aDateRequired", "Long Date"));
    EXPECT_EQ(po.lastFilledRow(2), 7);
    // Unlike the invoice, whose footer row 35 is the total weight, the purchase order footer row
    // 35 repeats head row 23.
    EXPECT_EQ(po.row(3, 35), po.row(0, 23));

    const auto rec = TemplateFieldTables::BuildFieldTables(QStringLiteral("Receiver"));
    EXPECT_EQ(rec.row(0, 13), row("Purchase Order number", "aPOrdNomer"));
    EXPECT_EQ(rec.row(0, 32), row("Paid", "pPaid", "DecimalExt", "1"));
    EXPECT_EQ(rec.row(2, 5), row("Costs", "dUnitPrice", "DecimalPrice", "1"));
    EXPECT_EQ(rec.row(3, 10), row("Paid", "pPaid", "DecimalExt", "1"));
}

TEST(TemplateFieldTables, PaymentsAndLabelKinds)
{
    const auto ven = TemplateFieldTables::BuildFieldTables(QStringLiteral("PaymentVen"));
    EXPECT_EQ(ven.row(0, 6), row("Vendor #", "cCustomNomer"));
    EXPECT_EQ(ven.row(0, 13), row("Credit", "aDeposit", "DecimalExt", "1"));
    EXPECT_EQ(ven.row(1, 6), row("Customer #", "cCustomNomer"));
    EXPECT_EQ(ven.row(3, 9), row("Credit", "aDeposit", "DecimalExt", "1"));
    EXPECT_EQ(ven.lastFilledRow(0), 21);
    EXPECT_EQ(ven.lastFilledRow(3), 12);
    EXPECT_EQ(ven.row(2, 4), row("Balance Due", "dBalanceDue", "DecimalExt", "1"));

    const auto product = TemplateFieldTables::BuildFieldTables(QStringLiteral("Product"));
    EXPECT_EQ(product.row(3, 7), row("Sales Price", "aSalesPrice", "DecimalExt", "1"));
    EXPECT_EQ(product.lastFilledRow(3), 11);
    const auto vendor = TemplateFieldTables::BuildFieldTables(QStringLiteral("VendorLabel"));
    EXPECT_EQ(vendor.row(3, 1), row("Vendor Number", "aVendorNomer"));
    EXPECT_EQ(vendor.row(3, 25), row("Our Phone", "bPhone1"));
    // The two customer kinds must give an identical footer band, compared as a whole rather than
    // row by row.
    EXPECT_EQ(TemplateFieldTables::BuildFieldTables(QStringLiteral("Customer")).band(3),
              TemplateFieldTables::BuildFieldTables(QStringLiteral("CustomerLabel")).band(3));
}

TEST(TemplateFieldTables, OtherKindsAndLabelKindsLeaveBandsBlank)
{
    const TemplateFieldTables blank;
    for (const char* kind : {"Statement", "", "Label", "invoice"}) {
        const auto t = TemplateFieldTables::BuildFieldTables(QString::fromLatin1(kind));
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(t.band(b), blank.band(b)) << kind << " band " << b;
            EXPECT_EQ(t.captions(b), QStringList{QStringLiteral("<none>")});
        }
    }
    const auto product = TemplateFieldTables::BuildFieldTables(QStringLiteral("Product"));
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(product.band(b), blank.band(b));
    // Band sizes are fixed whatever the kind: 41 rows for band 0 and 31 for band 2, with index 0
    // left as an empty row.
    EXPECT_EQ(blank.band(0).size(), 41);
    EXPECT_EQ(blank.band(2).size(), 31);
    EXPECT_EQ(blank.row(3, 0), TemplateFieldRow());
}

TEST(TemplateFieldTables, FindFieldIndexIgnoresCaseAndBlanks)
{
    QSqlRecord record;
    for (const char* name : {"InvKey", "InvNomer", "Total"})
        record.append(QSqlField(QString::fromLatin1(name)));
    // Both the trailing blank and the case difference are ignored; a name that is blank after
    // trimming matches nothing and gives -1.
    EXPECT_EQ(TemplateFieldTables::FindFieldIndex(record, QStringLiteral("InvNomer ")), 1);
    EXPECT_EQ(TemplateFieldTables::FindFieldIndex(record, QStringLiteral("invnomer")), 1);
    EXPECT_EQ(TemplateFieldTables::FindFieldIndex(record, QStringLiteral("  ")), -1);
    EXPECT_EQ(TemplateFieldTables::FindFieldIndex(record, QStringLiteral("Phone2")), -1);
}

TEST(TemplateFieldTables, FindComboItemIgnoresCaseAndBlanks)
{
    const QStringList items{QStringLiteral("<none>"), QStringLiteral("Number"), QStringLiteral(" Customer Name ")};
    // Items are trimmed as well as the search text, so " Customer Name " at index 2 matches
    // "customer name".
    EXPECT_EQ(TemplateFieldTables::FindComboItem(items, QStringLiteral("customer name")), 2);
    EXPECT_EQ(TemplateFieldTables::FindComboItem(items, QStringLiteral(" NUMBER")), 1);
    EXPECT_EQ(TemplateFieldTables::FindComboItem(items, QStringLiteral("Date")), -1);
    EXPECT_EQ(TemplateFieldTables::FindComboItem({}, QStringLiteral("Date")), -1);
}

// ---------------------------------------------------------------------------
// Routines

class LocaleScope {
public:
    // m_old is built before this body runs, so it holds the default locale that was in force
    // before the new one is set.
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

TEST(ToDoubleLocale, ReadsEitherDecimalSignUnderEitherLocale)
{
    for (const char* locale : {"de_DE", "en_US"}) {
        LocaleScope scope(locale);
        // A dot is read as the decimal sign under both German and US locales; an empty or
        // non-numeric string gives 0 rather than an error.
        EXPECT_EQ(TemplateCodec::ToDoubleLocale(QStringLiteral("8.5")), 8.5) << locale;
        EXPECT_EQ(TemplateCodec::ToDoubleLocale(QStringLiteral("8")), 8) << locale;
        EXPECT_EQ(TemplateCodec::ToDoubleLocale(QString()), 0) << locale;
        EXPECT_EQ(TemplateCodec::ToDoubleLocale(QStringLiteral("abc")), 0) << locale;
    }
    LocaleScope scope("de_DE");
    // A comma is read as the decimal sign only under a locale that uses it, checked here with
    // de_DE.
    EXPECT_EQ(TemplateCodec::ToDoubleLocale(QStringLiteral("8,5")), 8.5);
}

TEST(GridDotPositions, RowsFromTheTopColumnsFromOneStepInToPastTheEdge)
{
    const QList<QPoint> dots = GridDots::GridDotPositions(QSize(8700, 972), 114);
    // With a step of 114 on a band 8700 by 972: rows run 0, 114, ..., 912 (nine rows, since 1026
    // passes 972), and columns run from 114 to 8778 (77 columns, since 8778 = 77 x 114 is the
    // first multiple at or past 8700).
    ASSERT_EQ(dots.size(), 9 * 77);
    EXPECT_EQ(dots.first(), QPoint(114, 0));
    EXPECT_EQ(dots.at(76), QPoint(8778, 0));
    EXPECT_EQ(dots.last(), QPoint(8778, 912));
    // A step of zero or less gives no dots instead of an endless loop or a division by zero.
    EXPECT_TRUE(GridDots::GridDotPositions(QSize(8700, 972), 0).isEmpty());
    EXPECT_TRUE(GridDots::GridDotPositions(QSize(8700, 972), -5).isEmpty());
}

// The dots of a part of a band, and of every n-th row and column: the same
// points as the whole grid has there, so a paint of any part matches.
TEST(GridDotPositions, ThePartOfABandHoldsTheGridsOwnPointsThere)
{
    const QSize band(8700, 972);
    const QList<QPoint> all = GridDots::GridDotPositions(band, 114);
    const struct {
        const char* what;
        QRect area;
        int stride;
    } cases[] = {
        {"the whole band", QRect(0, 0, 9000, 972), 1},
        {"a part, edges on grid points", QRect(228, 114, 343, 229), 1},
        {"a part between grid points", QRect(300, 50, 500, 300), 1},
        {"the part past the right edge", QRect(8700, 0, 200, 972), 1},
        {"above and left of the band", QRect(-500, -500, 700, 600), 1},
        {"every third dot", QRect(0, 0, 8700, 972), 3},
        {"every third dot of a part", QRect(500, 200, 2000, 700), 3},
    };
    for (const auto& c : cases) {
        QList<QPoint> expected;
        for (const QPoint& p : all)
            if (c.area.contains(p) && (p.x() / 114) % c.stride == 0 && (p.y() / 114) % c.stride == 0)
                expected << p;
        EXPECT_EQ(GridDots::GridDotPositions(band, 114, c.area, c.stride), expected) << c.what;
    }
    // Every third: the last column is the first multiple of three steps at or past the edge.
    EXPECT_EQ(GridDots::GridDotPositions(band, 114, QRect(0, 0, 20000, 1), 3).last(), QPoint(8892, 0));
    EXPECT_TRUE(GridDots::GridDotPositions(band, 114, QRect(0, 1000, 500, 500), 1).isEmpty());
    EXPECT_TRUE(GridDots::GridDotPositions(band, 0, QRect(0, 0, 500, 500), 1).isEmpty());
}

// A step of one twip on the largest band a file may hold: the dots of a
// screenful at the stride for four pixels, never the band's billions.
TEST(GridDotPositions, AFineStepOnAHugeBandGivesAScreenfulAtTheStride)
{
    const QSize band(1000000, 1000000);
    // The stride is the smallest count of steps that spans the gap, and never less than one: 1 x
    // 60 >= 60 gives 60, while 28 needs 3 because 2 x 28 = 56 falls short.
    const int stride = GridDots::GridDotStride(1, 4 * 15.0);
    EXPECT_EQ(stride, 60);
    const QRect screen(400000, 999000, 1366 * 15, 768 * 15);
    const QList<QPoint> dots = GridDots::GridDotPositions(band, 1, screen, stride);
    // At four pixels of 15 twips between dots, a 1366 by 768 screen holds at most 342 by 193 dots.
    EXPECT_LE(dots.size(), (1366 / 4 + 1) * (768 / 4 + 1));
    EXPECT_GT(dots.size(), 0);
    // 400020 = 6667 x 60 is the first multiple of the stride at or after the screen's left edge of
    // 400000.
    EXPECT_EQ(dots.first(), QPoint(400020, 999000));
    // The screen reaches past the band's bottom of 1000000, so rows stop at 999960 = 16666 x 60.
    EXPECT_EQ(dots.last().y(), 999960);
    for (const auto& [step, gap, expected] : {std::tuple{114, 60.0, 1}, std::tuple{28, 60.0, 3},
                                              std::tuple{60, 60.0, 1}, std::tuple{0, 60.0, 1}})
        EXPECT_EQ(GridDots::GridDotStride(step, gap), expected) << step;
}

TEST(BarcodeTypeCode, NamesCaseBlindUnknownGivesNone)
{
    // Names are matched without regard to case ("CodaBar", "upce"); an empty or unknown name gives
    // std::nullopt rather than a default type.
    EXPECT_EQ(TemplateBarcodes::BarcodeTypeCode(QStringLiteral("Code39")), clsBarCode::Code39);
    EXPECT_EQ(TemplateBarcodes::BarcodeTypeCode(QStringLiteral("CodaBar")), clsBarCode::Codabar);
    EXPECT_EQ(TemplateBarcodes::BarcodeTypeCode(QStringLiteral("PostNet")), clsBarCode::PostNet);
    EXPECT_EQ(TemplateBarcodes::BarcodeTypeCode(QStringLiteral("upce")), clsBarCode::UpcE);
    EXPECT_EQ(TemplateBarcodes::BarcodeTypeCode(QString()), std::nullopt);
    EXPECT_EQ(TemplateBarcodes::BarcodeTypeCode(QStringLiteral("QR")), std::nullopt);
}

TEST(TemplateText, EncodingRoundTrips)
{
    // A comma becomes "~" and a CR-LF pair becomes U+00A6, so the text can be stored as a single
    // field without commas or line breaks.
    EXPECT_EQ(TemplateCodec::EncodeTemplateText(QStringLiteral("a,b\r\nc")), QStringLiteral("a~b\u00A6c"));
    EXPECT_EQ(TemplateCodec::DecodeTemplateText(QStringLiteral("a~b\u00A6c")), QStringLiteral("a,b\r\nc"));
    // A bare line feed is dropped rather than encoded, so that case does not round-trip.
    EXPECT_EQ(TemplateCodec::EncodeTemplateText(QStringLiteral("x\ny")), QStringLiteral("xy"));
    EXPECT_EQ(TemplateCodec::DecodeTemplateText(QString()), QString());
}

TEST(FontFaces, MsSansSerifMeasuresAsLiberationSans)
{
    FontFaces::installSubstitutes();
    const QString text = QStringLiteral("Invoice 1001, Widget W-100");
    const QFontMetricsF old(QFont(QStringLiteral("MS Sans Serif"), 12));
    const QFontMetricsF liberation(QFont(QStringLiteral("Liberation Sans"), 12));
    // After installSubstitutes, the old family name resolves to Liberation Sans, so equal widths
    // show that the substitute font is the one being used for measurement.
    EXPECT_EQ(old.horizontalAdvance(text), liberation.horizontalAdvance(text));
}

// ---------------------------------------------------------------------------
// Pictures

TEST(TemplatePictures, OnePathIsDecodedOnceForEveryImage)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    TemplatePictures pictures;
    const auto a = pictures.picture(png);
    const auto b = pictures.picture(png);
    ASSERT_TRUE(a);
    // The same path yields the same shared object, so the file is decoded only on the first
    // request.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->image().size(), QSize(20, 10));
}

TEST(TemplatePictures, WhatIsNoReadablePictureGivesNone)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString wmf = dir.filePath(QStringLiteral("logo.wmf"));
    testFile::put(wmf, QByteArray::fromHex("D7CDC69A0000") + QByteArray(200, '\x01'));
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing without writing leaves a sparse file one byte over MaxFileSize, so the size
        // check is tested without filling the disk.
        ASSERT_TRUE(f.resize(TemplatePictures::MaxFileSize + 1)); // sparse
    }
    TemplatePictures pictures;
    // A pipe, a directory, a .wmf file holding fixed leading bytes and filler, a file over the
    // size limit, a missing file and an empty path must each give a null result.
    for (const QString& path : {fifo, dir.path(), wmf, huge, dir.filePath(QStringLiteral("gone.png")), QString()})
        EXPECT_FALSE(pictures.picture(path)) << qPrintable(path);
}

}
