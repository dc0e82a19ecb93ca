/*
 * Tests TemplateDesign's grid step, band layout and dividers, rulers, .dtm loading and saving,
 * field-row binding and picture fitting. The golden invoice template is read from the source tree,
 * and its picture path is rewritten into a temporary folder that holds a file of that name. The
 * TemplateDesignOnGolden fixture loads this copy before each of its tests. The file tests compare
 * saved bytes with the bytes that were read.
 */
#include "templates/templatedesign.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // On failure the test is marked failed and the empty result is returned.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE returns only from this helper, so the caller carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The golden invoice template with its picture in the folder given.
QByteArray goldenWithPicture(const QString& folder)
{
    QByteArray bytes = readFile(QStringLiteral(ZORVEL_SOURCE_DIR "/tests/templates/golden/invoice.dtm"));
    const QString picture = folder + QStringLiteral("/logo.png");
    // A three-byte file, just so that the path exists when the template is loaded.
    writeFile(picture, "png");
    // The result is the exact byte sequence that a save of the loaded design is compared against.
    return bytes.replace("/tmp/logo.png", picture.toLocal8Bit());
}

// The golden invoice template read into a design.
class TemplateDesignOnGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(source, goldenWithPicture(dir.path()));
        ASSERT_EQ(design.load(source, dir.path()).status, TemplateDocument::ReadStatus::Ok);
    }
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir exists before filePath builds source.
    const QString source = dir.filePath(QStringLiteral("Invoice.dtm"));
    TemplateDesign design{QStringLiteral("Invoice")};
};

}

TEST(TemplateDesignSnap, ReferencePointsComeOntoTheGrid)
{
    struct Case {
        int x;
        int dx;
    };
    for (const Case c : {Case{57, -57}, Case{58, 56}, Case{-10, 10}, Case{-70, 70}, Case{114, 0}, Case{0, 0}}) {
        // A point exactly half a step past a grid line goes back (57 -> 0), and one more goes on
        // (58 -> 114). Negative points go forward to 0: -70 moves +70 even though -114 is nearer.
        const QPoint d = TemplateDesign::snapOffset(c.x, c.x, 114);
        EXPECT_EQ(d, QPoint(c.dx, c.dx)) << c.x;
        EXPECT_EQ((c.x + d.x()) % 114, 0);
    }
}

TEST(TemplateDesignGrid, TheBoxGivesWholeTwipsOrKeepsTheStep)
{
    struct Case {
        const char* text;
        int step;
    };
    TemplateDesign design(QStringLiteral("Invoice"));
    // 114 twips is the default step.
    EXPECT_EQ(design.gridStep(), 114);
    // The step is the text times 56.7, cut to a whole number: 2.5 gives 141.75, so 141, and 0.1
    // gives 5. Text that is not a number, or that gives 0 or less, leaves the previous step, here
    // 5.
    for (const Case c : {Case{"2", 113}, Case{"2.5", 141}, Case{"0.1", 5}, Case{"abc", 5}, Case{"0", 5},
                         Case{"0.01", 5}, Case{"-3", 5}, Case{"10", 567}}) {
        design.setGridText(QString::fromLatin1(c.text));
        EXPECT_EQ(design.gridStep(), c.step) << c.text;
    }
}

TEST(TemplateDesignBands, AFreshDesignStacksTheBandsAndTheFooterTakesTheRest)
{
    TemplateDesign design(QStringLiteral("Invoice"));
    EXPECT_EQ(design.pageWidth(), 8652);
    EXPECT_EQ(design.pageHeight(), 5004);
    // Bands are stacked with a 96 gap below the head and 108 below the item head.
    EXPECT_EQ(design.bandTop(TemplateBand::ItemHead), 972 + 96);
    EXPECT_EQ(design.bandTop(TemplateBand::Item), 972 + 96 + 576 + 108);
    EXPECT_EQ(design.bandTop(TemplateBand::Footer), 2472);
    // The footer runs from its top to the bottom of the page.
    EXPECT_EQ(design.bandHeight(TemplateBand::Footer), 5004 - 2472);
    EXPECT_FALSE(design.designChanged);
}

TEST(TemplateDesignBands, DividerLimits)
{
    TemplateDesign design(QStringLiteral("Invoice"));
    // A band must be at least 20 tall. A refused drag returns false and neither changes the band
    // nor marks the design.
    EXPECT_FALSE(design.dragDivider(TemplateDesign::Divider::Head, 19));
    EXPECT_EQ(design.bandHeight(TemplateBand::Head), 972);
    EXPECT_FALSE(design.designChanged);
    EXPECT_TRUE(design.dragDivider(TemplateDesign::Divider::Head, 20));
    EXPECT_EQ(design.bandHeight(TemplateBand::Head), 20);
    EXPECT_TRUE(design.designChanged);

    const int itemTop = design.bandTop(TemplateBand::Item);
    // The item divider is placed in page coordinates, so itemTop + 19 asks for a height of 19.
    EXPECT_FALSE(design.dragDivider(TemplateDesign::Divider::Item, itemTop + 19));
    EXPECT_TRUE(design.dragDivider(TemplateDesign::Divider::Item, itemTop + 712));
    EXPECT_EQ(design.bandHeight(TemplateBand::Item), 712);
    // The page keeps its height; the footer gives up what the item band took.
    EXPECT_EQ(design.pageHeight(), 5004);
    EXPECT_EQ(design.bandTop(TemplateBand::Footer) + design.bandHeight(TemplateBand::Footer), 5004);

    // Page dividers measure in the frame, the page scrolled 300 up.
    const int footerTop = design.bandTop(TemplateBand::Footer);
    // The third argument is the page's offset in the frame. The footer must be at least 100 tall,
    // so footerTop + 99 is refused.
    EXPECT_FALSE(design.dragDivider(TemplateDesign::Divider::Page, -300 + footerTop + 99, -300));
    EXPECT_TRUE(design.dragDivider(TemplateDesign::Divider::Page, -300 + footerTop + 100, -300));
    EXPECT_EQ(design.pageHeight(), footerTop + 100);
    // The page width is the position less the offset: 49 gives 1049 and is refused, while 50 gives
    // 1050.
    EXPECT_FALSE(design.dragDivider(TemplateDesign::Divider::PageWidth, 49, -1000));
    EXPECT_TRUE(design.dragDivider(TemplateDesign::Divider::PageWidth, 50, -1000));
    EXPECT_EQ(design.pageWidth(), 1050);
    // The footer band's width follows the page width.
    EXPECT_EQ(design.document().band(TemplateBand::Footer).width, 1050);
}

TEST(TemplateDesignBands, TheFooterKeepsAShortRestAndGrowsFromNone)
{
    TemplateDesign design(QStringLiteral("Invoice"));
    const int footerTop = design.bandTop(TemplateBand::Footer);
    // Page divider dragged to 50 below the footer's top: below the limit.
    EXPECT_FALSE(design.dragDivider(TemplateDesign::Divider::Page, footerTop + 50));
    // The item band grown so only 50 twips are left below it.
    const int itemTop = design.bandTop(TemplateBand::Item);
    const int itemHeight = design.bandHeight(TemplateBand::Item);
    const int rest = design.bandHeight(TemplateBand::Footer);
    // The item divider, however, may leave a footer of 50, and the page keeps its height.
    ASSERT_TRUE(design.dragDivider(TemplateDesign::Divider::Item, itemTop + itemHeight + rest - 50));
    EXPECT_EQ(design.bandHeight(TemplateBand::Footer), 50);
    EXPECT_EQ(design.pageHeight(), 5004);
    // And 50 more: no rest, the page grows by 100 for the footer.
    ASSERT_TRUE(design.dragDivider(TemplateDesign::Divider::Item, itemTop + itemHeight + rest));
    EXPECT_EQ(design.bandHeight(TemplateBand::Footer), 100);
    EXPECT_EQ(design.pageHeight(), 5004 + 100);
}

TEST(TemplateDesignBands, LabelModeHasTheFooterAloneAtTheTop)
{
    for (const char* kind : {"Product", "CustomerLabel", "VendorLabel"}) {
        TemplateDesign design(QString::fromLatin1(kind));
        EXPECT_TRUE(design.labelMode());
        // In label mode the footer starts at 0 and fills the whole page height.
        EXPECT_EQ(design.bandTop(TemplateBand::Footer), 0) << kind;
        EXPECT_EQ(design.bandHeight(TemplateBand::Footer), 5004);
        // There is no head band to resize in label mode.
        EXPECT_FALSE(design.dragDivider(TemplateDesign::Divider::Head, 500));
    }
    EXPECT_FALSE(TemplateDesign(QStringLiteral("Customer")).labelMode());
}

TEST(TemplateDesignRulers, NumbersAlongThePageInInchesAndCentimetres)
{
    struct Case {
        int length;
        int unit;
        int last;
    };
    // The whole units in each length: 12152 / 1440 = 8.44, 8004 / 1440 = 5.56, 12152 / 567 = 21.4
    // and 8004 / 567 = 14.1.
    for (const Case c : {Case{8652 + 3500, 1440, 8}, Case{5004 + 3000, 1440, 5}, Case{8652 + 3500, 567, 21},
                         Case{5004 + 3000, 567, 14}}) {
        const auto marks = TemplateDesign::rulerMarks(c.length, c.unit, QStringLiteral("|"));
        // Two marks per whole unit, a half mark and then a number, ending at the last number. For
        // 8004 twips in inches there is no mark at 5.5, though 7920 is within the length.
        ASSERT_EQ(marks.size(), 2 * c.last);
        EXPECT_EQ(marks.at(0).at, c.unit / 2);
        EXPECT_EQ(marks.at(0).text, "|");
        EXPECT_EQ(marks.at(1).at, c.unit);
        EXPECT_EQ(marks.at(1).text, "1");
        EXPECT_EQ(marks.last().text, QString::number(c.last));
        EXPECT_EQ(marks.last().at, c.unit * c.last);
    }
    // The maximum is the length less the view plus 400: 8652 - 8000 + 400 = 1052.
    EXPECT_EQ(TemplateDesign::scrollMaximum(8652, 8000), 1052);
    EXPECT_EQ(TemplateDesign::scrollMaximum(100000, 8000), 92400);
}

TEST(TemplateDesignFiles, ATemplateReadAndSavedKeepsItsBytes)
{
    QTemporaryDir dir;
    const QByteArray bytes = goldenWithPicture(dir.path());
    const QString source = dir.filePath(QStringLiteral("Invoice.dtm"));
    writeFile(source, bytes);
    TemplateDesign design(QStringLiteral("Invoice"));
    ASSERT_EQ(design.load(source, dir.path()).status, TemplateDocument::ReadStatus::Ok);
    EXPECT_EQ(design.currentFile, source);
    EXPECT_EQ(design.pageWidth(), 8700);
    // In the golden file the head is 2000, the item head 400, the item 300 and the footer 1500,
    // with the gaps between them.
    EXPECT_EQ(design.pageHeight(), 2000 + 96 + 400 + 108 + 300 + 108 + 1500);
    EXPECT_EQ(design.bandTop(TemplateBand::Footer), 2000 + 96 + 400 + 108 + 300 + 108);
    EXPECT_EQ(design.count(TemplateElementKind::Label), 1);
    const QString copy = dir.filePath(QStringLiteral("Copy.dtm"));
    // Saving moves currentFile to the new path.
    ASSERT_TRUE(design.save(copy, nullptr));
    EXPECT_EQ(readFile(copy), bytes);
    EXPECT_EQ(design.currentFile, copy);

    // A taller item band is written as read back.
    const int itemTop = design.bandTop(TemplateBand::Item);
    // The item goes from 300 to 400 and the footer from 1500 to 1400, so the page keeps its
    // height.
    ASSERT_TRUE(design.dragDivider(TemplateDesign::Divider::Item, itemTop + 400));
    ASSERT_TRUE(design.save(copy, nullptr));
    // A successful save clears designChanged.
    EXPECT_FALSE(design.designChanged);
    TemplateDesign again(QStringLiteral("Invoice"));
    ASSERT_EQ(again.load(copy, dir.path()).status, TemplateDocument::ReadStatus::Ok);
    EXPECT_EQ(again.bandHeight(TemplateBand::Item), 400);
    EXPECT_EQ(again.bandHeight(TemplateBand::Footer), 1400);
    const QString third = dir.filePath(QStringLiteral("Third.dtm"));
    ASSERT_TRUE(again.save(third, nullptr));
    // A file loaded and saved again gives the same bytes.
    EXPECT_EQ(readFile(third), readFile(copy));
}

TEST_F(TemplateDesignOnGolden, SnapToMovesTheElementByTheReferencePoint)
{
    design.setGridText(QStringLiteral("2")); // 113
    const TemplateDocument::Ref label{TemplateElementKind::Label, 0};
    // e is a reference, so it shows the move below.
    const TemplateElement& e = design.element(label);
    ASSERT_EQ(e.left, 200);
    ASSERT_EQ(e.top, 100);
    // Its right edge (200 + 1515) onto the grid line at 1695, its top onto 113.
    design.snapTo(static_cast<int>(e.left + e.width), static_cast<int>(e.top), label);
    EXPECT_EQ(e.left, 200 - 20);
    EXPECT_EQ(e.top, 113);
}

TEST_F(TemplateDesignOnGolden, DeletedElementsAreNotWrittenAndNumbersStay)
{
    design.deleteElement({TemplateElementKind::Label, 0});
    EXPECT_TRUE(design.designChanged);
    // The count does not fall when an element is deleted; deleted elements are left out only when
    // the file is written.
    EXPECT_EQ(design.count(TemplateElementKind::Label), 1);
    ASSERT_TRUE(design.save(source, nullptr));
    EXPECT_FALSE(readFile(source).contains("\"label\""));
}

TEST(TemplateDesignFiles, AMissingPictureBecomesTheLogo)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Invoice.dtm"));
    QByteArray bytes = goldenWithPicture(dir.path());
    QFile::remove(dir.filePath(QStringLiteral("logo.png")));
    writeFile(source, bytes);
    TemplateDesign design(QStringLiteral("Invoice"));
    ASSERT_EQ(design.load(source, dir.path()).status, TemplateDocument::ReadStatus::Ok);
    // A picture file that is missing is replaced by logo.jpg in the folder passed to load, and
    // that path is saved.
    EXPECT_EQ(design.document().images.at(0).path, dir.path() + QStringLiteral("/logo.jpg"));
    ASSERT_TRUE(design.save(source, nullptr));
    EXPECT_TRUE(readFile(source).contains(QString(dir.path() + QStringLiteral("/logo.jpg")).toLocal8Bit()));
}

TEST(TemplateDesignFiles, ARefusedOrMissingFileKeepsTheDesign)
{
    QTemporaryDir dir;
    const QString invoice = dir.filePath(QStringLiteral("Invoice.dtm"));
    writeFile(invoice, goldenWithPicture(dir.path()));
    const QString label = dir.filePath(QStringLiteral("Product.dtm"));
    // A minimal label template: a footer band whose height 1500 and width 5000 the checks below
    // read back, and one shape.
    writeFile(label, "\"document\",\"Product\"\r\n\"main\",\"footer\",1500,5000,-2147483634,\"\"\r\n"
                     "\"picFooter\",\"shape\",1,10,20,300,400,16777215,0,0,4,1,2,1,\"\"\r\n");
    TemplateDesign design(QStringLiteral("Product"));
    ASSERT_EQ(design.load(label, dir.path()).status, TemplateDocument::ReadStatus::Ok);
    EXPECT_EQ(design.bandTop(TemplateBand::Footer), 0);
    EXPECT_EQ(design.bandHeight(TemplateBand::Footer), 1500);
    EXPECT_EQ(design.pageWidth(), 5000);

    // A label design refuses a document template and keeps its file and elements.
    const auto refused = design.load(invoice, dir.path());
    EXPECT_EQ(refused.status, TemplateDocument::ReadStatus::NotLabelTemplate);
    EXPECT_EQ(refused.message, "It is not label template");
    EXPECT_EQ(design.currentFile, label);
    EXPECT_EQ(design.document().shapes.size(), 1);

    // A missing file also leaves the design as it was.
    EXPECT_EQ(design.load(dir.filePath(QStringLiteral("gone.dtm")), dir.path()).status,
              TemplateDocument::ReadStatus::Missing);
    EXPECT_EQ(design.currentFile, label);
    EXPECT_EQ(design.document().shapes.size(), 1);

    // A document design takes a label template without a check.
    TemplateDesign invoiceDesign(QStringLiteral("Invoice"));
    EXPECT_EQ(invoiceDesign.load(label, dir.path()).status, TemplateDocument::ReadStatus::Ok);
}

TEST_F(TemplateDesignOnGolden, AFailedSaveKeepsTheChangeAndTheCurrentFile)
{
    ASSERT_TRUE(design.dragDivider(TemplateDesign::Divider::Head, 1000));
    QString error;
    // The folder does not exist, so the save fails.
    EXPECT_FALSE(design.save(dir.filePath(QStringLiteral("no/such/Invoice.dtm")), &error));
    // The error message names the file.
    EXPECT_TRUE(error.contains(QStringLiteral("Invoice.dtm"))) << qPrintable(error);
    EXPECT_TRUE(design.designChanged);
    EXPECT_EQ(design.currentFile, source);
}

TEST_F(TemplateDesignOnGolden, ARowOfTheBandsTableGoesOntoTheSelectedField)
{
    // applyFieldRow needs a selected element, and that element must be a field.
    EXPECT_FALSE(design.applyFieldRow(1)); // nothing selected
    design.selected = TemplateDocument::Ref{TemplateElementKind::Label, 0};
    EXPECT_FALSE(design.applyFieldRow(1)); // not a field
    design.selected = TemplateDocument::Ref{TemplateElementKind::Field, 0};
    // row is taken before the call and compared with what the call copies.
    const TemplateFieldRow& row = design.fieldTables().row(0, 3);
    ASSERT_TRUE(design.applyFieldRow(3));
    const TemplateText& field = design.document().fields.at(0);
    EXPECT_EQ(field.text, row.caption);
    EXPECT_EQ(field.tag, row.token);
    EXPECT_EQ(field.format, row.format);
    // The alignment keeps the loaded field's value rather than taking the row's.
    EXPECT_EQ(field.alignment, 1); // stays
    EXPECT_TRUE(design.designChanged);
    design.designChanged = false;
    // Row 0 clears the text, tag and format and still marks the design.
    ASSERT_TRUE(design.applyFieldRow(0));
    EXPECT_TRUE(field.text.isEmpty());
    EXPECT_TRUE(field.tag.isEmpty());
    EXPECT_TRUE(field.format.isEmpty());
    EXPECT_TRUE(design.designChanged);
    // Row 41 is refused.
    EXPECT_FALSE(design.applyFieldRow(41));
}

TEST(TemplateDesignFields, FieldsTakeTheBandsRowsInTurnAndWrap)
{
    TemplateDesign design(QStringLiteral("Invoice"));
    for (int band = 0; band < TemplateFieldTables::BandCount; ++band) {
        const int filled = design.fieldTables().lastFilledRow(band);
        if (filled == 0)
            continue;
        QList<int> rows;
        for (int i = 0; i <= filled; ++i) {
            TemplateText field = TemplateDesign::fieldPattern();
            field.band = static_cast<TemplateBand>(band);
            // bindNextFieldRow advances nextFieldRow for the field's band, then copies that row's
            // caption, token, format and alignment, read as a trimmed integer.
            design.bindNextFieldRow(field);
            rows.append(design.nextFieldRow[band]);
            const TemplateFieldRow& row = design.fieldTables().row(band, rows.last());
            EXPECT_EQ(field.text, row.caption);
            EXPECT_EQ(field.tag, row.token);
            EXPECT_EQ(field.format, row.format);
            EXPECT_EQ(field.alignment, row.align.trimmed().toInt());
        }
        // Past the last caption the blank rows send it back to row 1.
        EXPECT_EQ(rows.first(), 1) << band;
        EXPECT_EQ(rows.at(filled - 1), filled) << band;
        EXPECT_EQ(rows.last(), 1) << band;
    }
    // Clearing the design does not start the rows again.
    const auto rows = design.nextFieldRow;
    design.clearDesign();
    EXPECT_EQ(design.nextFieldRow, rows);
}

TEST(TemplateDesignPictures, APictureFillsTheFrameLessAMarginKeepingItsProportions)
{
    struct Case {
        QSizeF picture;
        double frameHeight, frameWidth;
        QRectF expect;
    } cases[] = {
        {{2000, 1000}, 1100, 1100, {50, 300, 1000, 500}},
        {{400, 400}, 1000, 2000, {550, 50, 900, 900}},
        {{100, 300}, 700, 700, {250, 50, 200, 600}},
    };
    for (const Case& c : cases) {
        const auto r = TemplateDesign::fitPicture(c.picture, c.frameHeight, c.frameWidth);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.expect) << c.picture.width() << "x" << c.picture.height();
    }
    // A frame height of 100 leaves no space inside the margins, so no fit is given.
    EXPECT_FALSE(TemplateDesign::fitPicture({400, 400}, 100, 2000).has_value());
    // A blank path or a file that cannot be read gives no fit.
    EXPECT_FALSE(TemplateDesign::LoadPictureFit(QStringLiteral("  "), 1000, 1000).has_value());
    EXPECT_FALSE(TemplateDesign::LoadPictureFit(QStringLiteral("/no/such/picture.png"), 1000, 1000).has_value());

    QTemporaryDir dir;
    QImage image(200, 100, QImage::Format_RGB32); // 96 dpi: 3000 x 1500 twips
    image.fill(Qt::red);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const QString path = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(path));
    // At 15 twips per pixel the image is 3000 x 1500, which is 2:1 like the first case and so gets
    // the same fit.
    EXPECT_EQ(TemplateDesign::LoadPictureFit(path, 1100, 1100), QRectF(50, 300, 1000, 500));
}
