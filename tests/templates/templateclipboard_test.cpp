/*
 * Tests TemplateClipboard, which copies the selected element of a TemplateDesign and pastes a new
 * one into the same design. The fixture holds one design and a clipboard bound to it. select()
 * sets the design's selection, copy() takes that element, and paste() adds a copy and returns the
 * new element's Ref. A paste is placed by the design's pasteBand and pastePoint when they are set,
 * and otherwise at (0, 0) of the source's band. The tests show which properties a paste keeps and
 * which it takes from a pattern, that a paste reads its source at paste time, that a cut element
 * stays hidden in the document, and that clearing the design leaves nothing to paste.
 */
#include "templates/templateclipboard.h"
#include "templates/templatedesign.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = TemplateElementKind;
using Ref = TemplateDocument::Ref;

class TemplateClipboardTest : public ::testing::Test {
protected:
    Ref select(Kind kind, int index)
    {
        // Sets the design's selection and returns it, for use as the element to copy or delete.
        design.selected = Ref{kind, index};
        return *design.selected;
    }

    QTemporaryDir dir;
    TemplateDesign design{QStringLiteral("Invoice")};
    // The clipboard is built on design, so design must be declared before it.
    TemplateClipboard clipboard{design};
};

TEST_F(TemplateClipboardTest, APasteTakesTheSourcesCurrentProperties)
{
    TemplateText label = TemplateDesign::labelPattern();
    label.band = TemplateBand::ItemHead;
    label.left = 500;
    label.top = 300;
    label.text = QStringLiteral("Before");
    label.tag = QStringLiteral("note");
    label.fontName = QStringLiteral("Arial");
    label.fontSize = 12;
    label.bold = true;
    label.alignment = 2;
    label.backColor = 0x00FFFF;
    label.width = 2222;
    design.document().addLabel(label);
    select(Kind::Label, 0);

    // Before any copy nothing pastes and nothing changes, and the copy itself leaves designChanged
    // false.
    EXPECT_FALSE(clipboard.canPaste());
    EXPECT_FALSE(clipboard.paste());
    EXPECT_FALSE(design.designChanged);
    ASSERT_TRUE(clipboard.copy());
    EXPECT_TRUE(clipboard.canPaste());
    EXPECT_FALSE(design.designChanged); // a copy changes nothing
    // The edit comes after the copy, and the paste reads the source as it is now, so it gets
    // After.
    design.document().labels[0].text = QStringLiteral("After");

    const auto pasted = clipboard.paste();
    ASSERT_TRUE(pasted);
    // The copy is appended as the second label.
    EXPECT_EQ(*pasted, (Ref{Kind::Label, 1}));
    const TemplateText& copy = design.document().labels[1];
    EXPECT_EQ(copy.text, QStringLiteral("After"));
    EXPECT_EQ(copy.tag, QStringLiteral("note"));
    EXPECT_EQ(copy.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(copy.fontSize, 12);
    EXPECT_TRUE(copy.bold);
    EXPECT_EQ(copy.alignment, 2);
    EXPECT_EQ(copy.backColor, 0x00FFFF);
    EXPECT_EQ(copy.width, 2222);
    // No paste point: (0, 0) of the source's band.
    EXPECT_EQ(copy.band, TemplateBand::ItemHead);
    EXPECT_EQ(copy.left, 0);
    EXPECT_EQ(copy.top, 0);
    EXPECT_TRUE(design.designChanged);
    // Only a pasted field is selected.
    EXPECT_EQ(design.selected, (Ref{Kind::Label, 0}));
}

TEST_F(TemplateClipboardTest, ACutFramePastesTwiceAtTheRecordedPoints)
{
    TemplateShape shape = TemplateDesign::shapePattern();
    shape.band = TemplateBand::Head;
    shape.left = 100;
    shape.top = 100;
    shape.width = 1500;
    shape.height = 700;
    shape.borderColor = 0x0000FF;
    shape.borderWidth = 4;
    shape.outline = 4;
    shape.backStyle = 0;
    shape.fillStyle = 1;
    shape.borderStyle = 3;
    shape.backColor = 0x112233; // not taken
    shape.tag = QStringLiteral("kept out");
    design.document().addShape(shape);
    select(Kind::Shape, 0);

    // A cut is a copy followed by a delete. The deleted shape stays in the list, hidden, which is
    // why three shapes remain after two pastes.
    ASSERT_TRUE(clipboard.copy());
    design.deleteElement(*design.selected);

    // Stands for a paste from a band's pop-up menu. It sets band and point, clears designChanged
    // so each paste must mark its own change, and resets both afterwards as the closed menu does.
    const auto pasteFromBandMenu = [this](TemplateBand band, QPointF at) {
        design.pasteBand = band;
        design.pastePoint = at;
        design.designChanged = false;
        ASSERT_TRUE(clipboard.paste());
        EXPECT_TRUE(design.designChanged);
        design.pasteBand.reset();
        design.pastePoint = QPointF();
    };
    pasteFromBandMenu(TemplateBand::Footer, QPointF(300, 400));
    pasteFromBandMenu(TemplateBand::Item, QPointF(1200, 50));

    const auto& shapes = design.document().shapes;
    ASSERT_EQ(shapes.size(), 3);
    EXPECT_FALSE(shapes[0].visible);
    struct Where {
        TemplateBand band;
        double left, top;
    };
    const Where expected[] = {{TemplateBand::Footer, 300, 400}, {TemplateBand::Item, 1200, 50}};
    for (int i = 1; i <= 2; ++i) {
        const TemplateShape& s = shapes[i];
        EXPECT_TRUE(s.visible);
        EXPECT_EQ(s.band, expected[i - 1].band);
        EXPECT_EQ(s.left, expected[i - 1].left);
        EXPECT_EQ(s.top, expected[i - 1].top);
        EXPECT_EQ(s.width, 1500);
        EXPECT_EQ(s.height, 700);
        EXPECT_EQ(s.borderColor, 0x0000FF);
        EXPECT_EQ(s.borderWidth, 4);
        EXPECT_EQ(s.outline, 4);
        EXPECT_EQ(s.backStyle, 0);
        EXPECT_EQ(s.fillStyle, 1);
        EXPECT_EQ(s.borderStyle, 3);
        // The back colour comes from the shape pattern and the tag is dropped, while all the other
        // properties above are kept.
        EXPECT_EQ(s.backColor, TemplateDesign::shapePattern().backColor);
        EXPECT_TRUE(s.tag.isEmpty());
    }
}

TEST_F(TemplateClipboardTest, APastedFieldTakesItsBandsNextRowAndIsSelected)
{
    const int footer = static_cast<int>(TemplateBand::Footer);
    // The footer's field table must have rows up to 4, both for the bind and for the paste.
    ASSERT_GE(design.fieldTables().lastFilledRow(footer), 4);
    // With the next row at 2, binding the field moves it to 3.
    design.nextFieldRow[footer] = 2;
    TemplateText field = TemplateDesign::fieldPattern();
    field.band = TemplateBand::Footer;
    field.bold = true;
    field.format = QStringLiteral("#,##0.00");
    design.bindNextFieldRow(field);
    ASSERT_EQ(design.nextFieldRow[footer], 3);
    design.document().addField(field);
    select(Kind::Field, 0);
    ASSERT_TRUE(clipboard.copy());
    // Moving the selection after the copy does not change what pastes.
    select(Kind::Label, 0); // the selection moves on; the clipboard keeps the field

    const auto pasted = clipboard.paste();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, (Ref{Kind::Field, 1}));
    EXPECT_EQ(design.selected, *pasted);
    // The paste moves the footer's next row to 4 and binds the copy to that row's caption, token
    // and format. Bold is kept, and the new field becomes the selection.
    EXPECT_EQ(design.nextFieldRow[footer], 4);
    const TemplateFieldRow& row = design.fieldTables().row(footer, 4);
    const TemplateText& copy = design.document().fields[1];
    EXPECT_EQ(copy.band, TemplateBand::Footer);
    EXPECT_EQ(copy.text, row.caption);
    EXPECT_EQ(copy.tag, row.token);
    EXPECT_EQ(copy.format, row.format);
    EXPECT_TRUE(copy.bold);
}

TEST_F(TemplateClipboardTest, APastedBarcodeHasAConstantCodeInThePatternsFont)
{
    TemplateBarcode code = TemplateDesign::barcodePattern();
    code.band = TemplateBand::Item;
    code.width = 3000;
    code.height = 900;
    code.typeName = QStringLiteral("EAN13");
    code.code = QStringLiteral("4006381333931");
    code.token = QStringLiteral("aProductCode");
    code.caption = QStringLiteral("Product Code");
    code.textMarker = QStringLiteral("R1");
    code.orientation = 51;
    code.fontName = QStringLiteral("Courier New");
    code.fontSize = 14;
    code.bold = true;
    code.foreColor = 0x0000FF;
    design.document().addBarcode(code);
    select(Kind::Barcode, 0);
    ASSERT_TRUE(clipboard.copy());
    ASSERT_TRUE(clipboard.paste());

    const TemplateBarcode& copy = design.document().barcodes[1];
    // Size, type, the constant code, the text marker and the orientation are kept.
    EXPECT_EQ(copy.band, TemplateBand::Item);
    EXPECT_EQ(copy.width, 3000);
    EXPECT_EQ(copy.height, 900);
    EXPECT_EQ(copy.typeName, QStringLiteral("EAN13"));
    EXPECT_EQ(copy.code, QStringLiteral("4006381333931"));
    EXPECT_EQ(copy.textMarker, QStringLiteral("R1"));
    EXPECT_EQ(copy.orientation, 51);
    // Token and caption are dropped, and the font and colour become Arial 7.8, not bold, with the
    // pattern's fore colour.
    EXPECT_TRUE(copy.token.isEmpty());
    EXPECT_TRUE(copy.caption.isEmpty());
    EXPECT_EQ(copy.fontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(copy.fontSize, 7.8);
    EXPECT_FALSE(copy.bold);
    EXPECT_EQ(copy.foreColor, TemplateDesign::barcodePattern().foreColor);
}

TEST_F(TemplateClipboardTest, ImagesAndLinesTakeTheirOwnProperties)
{
    TemplateImage image = TemplateDesign::imagePattern();
    image.band = TemplateBand::Footer;
    image.width = 1800;
    image.height = 1200;
    // The path names no file, and the paste keeps it anyway.
    image.path = dir.filePath(QStringLiteral("gone.png")); // no such file
    design.document().addImage(image);
    TemplateLine line = TemplateDesign::linePattern();
    line.band = TemplateBand::Head;
    line.x1 = 10;
    line.y1 = 20;
    line.x2 = 900;
    line.y2 = 600;
    line.width = 1000;
    line.height = 700;
    line.color = 0x00FF00;
    line.borderWidth = 6;
    line.borderStyle = 2;
    design.document().addLine(line);

    select(Kind::Image, 0);
    clipboard.copy();
    // The paste point and band are used for the image.
    design.pasteBand = TemplateBand::Footer;
    design.pastePoint = QPointF(40, 60);
    ASSERT_TRUE(clipboard.paste());
    const TemplateImage& picture = design.document().images[1];
    EXPECT_EQ(picture.width, 1800);
    EXPECT_EQ(picture.height, 1200);
    EXPECT_EQ(picture.path, image.path);
    EXPECT_EQ(picture.left, 40);
    EXPECT_EQ(picture.top, 60);

    select(Kind::Line, 0);
    clipboard.copy();
    ASSERT_TRUE(clipboard.paste()); // the point stays until the pop-up closes
    const TemplateLine& copy = design.document().lines[1];
    EXPECT_EQ(copy.band, TemplateBand::Footer);
    EXPECT_EQ(copy.left, 40);
    EXPECT_EQ(copy.top, 60);
    // The line keeps its own end points and box; only band and place come from the paste point.
    EXPECT_EQ(copy.x1, 10);
    EXPECT_EQ(copy.y1, 20);
    EXPECT_EQ(copy.x2, 900);
    EXPECT_EQ(copy.y2, 600);
    EXPECT_EQ(copy.width, 1000);
    EXPECT_EQ(copy.height, 700);
    EXPECT_EQ(copy.color, 0x00FF00);
    EXPECT_EQ(copy.borderWidth, 6);
    EXPECT_EQ(copy.borderStyle, 2);
}

TEST_F(TemplateClipboardTest, ACutLabelIsNotSavedAndStillPastes)
{
    // With nothing selected the copy fails and nothing becomes pastable.
    EXPECT_FALSE(clipboard.copy()); // nothing selected
    EXPECT_FALSE(clipboard.canPaste());

    TemplateText kept = TemplateDesign::labelPattern();
    kept.text = QStringLiteral("Kept label");
    TemplateText gone = kept;
    gone.text = QStringLiteral("Gone label");
    gone.band = TemplateBand::Footer;
    design.document().addLabel(kept);
    design.document().addLabel(gone);
    select(Kind::Label, 1);
    ASSERT_TRUE(clipboard.copy());
    // Deleting the selected label is a change to the design.
    design.deleteElement(*design.selected);
    EXPECT_TRUE(design.designChanged);

    const QString path = dir.filePath(QStringLiteral("Invoice.dtm"));
    QString error;
    // The saved file holds only the kept label, so the hidden cut label is left out.
    ASSERT_TRUE(design.save(path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.contains("Kept label"));
    EXPECT_FALSE(saved.contains("Gone label"));

    // The cut label still pastes, as a visible copy with its own text and band.
    const auto pasted = clipboard.paste();
    ASSERT_TRUE(pasted);
    const TemplateText& copy = design.document().labels.at(pasted->index);
    EXPECT_TRUE(copy.visible);
    EXPECT_EQ(copy.text, QStringLiteral("Gone label"));
    EXPECT_EQ(copy.band, TemplateBand::Footer);
    EXPECT_TRUE(design.designChanged);
}

TEST_F(TemplateClipboardTest, AReplacedDesignLeavesNothingToPaste)
{
    design.document().addShape(TemplateDesign::shapePattern());
    select(Kind::Shape, 0);
    ASSERT_TRUE(clipboard.copy());
    // A source gone with its design pastes nothing rather than a stranger.
    design.clearDesign();
    EXPECT_FALSE(clipboard.paste());
    EXPECT_FALSE(design.designChanged);
    // clear() empties the clipboard, so canPaste turns false.
    clipboard.clear();
    EXPECT_FALSE(clipboard.canPaste());
}

}
