/*
 * Tests how TemplateDesign creates, snaps, selects, moves, resizes and edits elements, and how it
 * keeps them inside their band. Each test builds a fresh TemplateDesign for a document kind and
 * creates elements with make. It then reads them back from document() by the Ref's index and
 * compares their boxes and fields with expected numbers. designChanged is reset by hand before a
 * call when the test checks that the call sets it.
 */
#include "templates/templatedesign.h"
#include <gtest/gtest.h>

namespace {

using Ref = TemplateDocument::Ref;
using Kind = TemplateElementKind;

// Records a failure that names the tool when createElement gives nothing, then returns a Ref with
// index -1, so later lookups do not quietly land on a real element.
Ref make(TemplateDesign& d, const char* tool, TemplateBand band, QPointF start, QPointF last,
         const QString& code = QString())
{
    const auto ref = d.createElement(QString::fromLatin1(tool), band, start, last, code);
    EXPECT_TRUE(ref.has_value()) << tool;
    return ref.value_or(Ref{Kind::Label, -1});
}

// Rebuilds an element's rectangle from its left, top, width and height so it can be compared with
// a QRectF.
QRectF box(const TemplateElement& e) { return QRectF(e.left, e.top, e.width, e.height); }

}

TEST(TemplateDesignCreate, EachKindStartsWithItsDefaultsAndMarksTheDesign)
{
    TemplateDesign d(QStringLiteral("Invoice"));
    // A 1500 x 300 box at (600, 200), dragged from its top-left to its bottom-right.
    const QRectF r(600, 200, 1500, 300);
    const Ref label = make(d, "label", TemplateBand::Head, r.topLeft(), r.bottomRight());
    // The first creation on a fresh design sets designChanged.
    EXPECT_TRUE(d.designChanged);
    const Ref shape = make(d, "shape", TemplateBand::ItemHead, r.topLeft(), r.bottomRight());
    const Ref image = make(d, "image", TemplateBand::Item, r.topLeft(), r.bottomRight());
    const Ref field = make(d, "field", TemplateBand::Footer, r.topLeft(), r.bottomRight());

    const TemplateText& l = d.document().labels.at(label.index);
    // Label texts are numbered from 1 within the design.
    EXPECT_EQ(l.text, QStringLiteral("NewLabel1"));
    EXPECT_EQ(box(l), r);
    EXPECT_EQ(l.foreColor, 0);
    EXPECT_TRUE(l.visible);
    const TemplateShape& s = d.document().shapes.at(shape.index);
    EXPECT_EQ(box(s), r);
    EXPECT_EQ(s.band, TemplateBand::ItemHead);
    EXPECT_EQ(s.backStyle, 0);
    EXPECT_EQ(s.fillStyle, 1);
    EXPECT_EQ(s.borderStyle, 1);
    EXPECT_EQ(s.borderColor, 0);
    EXPECT_TRUE(d.document().images.at(image.index).path.isEmpty());
    EXPECT_EQ(box(d.document().images.at(image.index)), r);
    // The first field in a band takes row 1 of that band's table; the test addresses the footer's
    // table as band 3.
    EXPECT_EQ(d.document().fields.at(field.index).text, d.fieldTables().row(3, 1).caption);

    // No tool, no element.
    for (const char* word : {"none", "", "Label"})
        EXPECT_FALSE(d.createElement(QString::fromLatin1(word), TemplateBand::Head, {0, 0}, {10, 10}).has_value());
    // Tool names are matched exactly, so "Label" makes nothing and only the one earlier label is
    // counted.
    EXPECT_EQ(d.count(Kind::Label), 1);
}

TEST(TemplateDesignCreate, DragsGiveTheirRectangleAndLinesTheirEnds)
{
    TemplateDesign d(QStringLiteral("Invoice"));
    // A right-to-left drag gives the same rectangle; a click gives size 0.
    const Ref back = make(d, "label", TemplateBand::Head, {2100, 700}, {600, 400});
    // The drag from (2100, 700) back to (600, 400) gives the box 600..2100 by 400..700.
    EXPECT_EQ(box(d.document().labels.at(back.index)), QRectF(600, 400, 1500, 300));
    const Ref click = make(d, "barcode", TemplateBand::Head, {300, 200}, {300, 200});
    EXPECT_EQ(box(d.document().barcodes.at(click.index)), QRectF(300, 200, 0, 0));

    // For each line drag, the expected box and the two ends, with the ends measured from the box's
    // top-left.
    struct Case {
        QPointF start, last;
        QRectF box;
        QPointF end1, end2;
    } cases[] = {
        // A click: the 200 x 200 box with both ends at (100, 100).
        {{500, 500}, {500, 500}, {400, 400, 200, 200}, {100, 100}, {100, 100}},
        // Less than a step (114) off the horizontal: straightened.
        {{0, 0}, {1000, 100}, {-100, -100, 1200, 300}, {100, 100}, {1100, 100}},
        {{0, 0}, {1000, 114}, {-100, -100, 1200, 314}, {100, 100}, {1100, 214}},
        // Right to left: the first end stays where the drag began.
        {{1000, 500}, {0, 0}, {-100, -100, 1200, 700}, {1100, 600}, {100, 100}},
        // Nearly vertical.
        {{400, 0}, {450, 900}, {300, -100, 250, 1100}, {100, 100}, {100, 1000}},
    };
    // A line's box is the drag rectangle grown by 100 on each side. The ends sit at the drag's
    // points, except that a drag less than 114 off an axis copies the start's coordinate to the
    // second end: a 100 rise is flattened, a 114 rise is kept.
    for (const Case& c : cases) {
        const Ref ref = make(d, "line", TemplateBand::Footer, c.start, c.last);
        const TemplateLine& line = d.document().lines.at(ref.index);
        EXPECT_EQ(box(line), c.box) << c.last.x() << "," << c.last.y();
        EXPECT_EQ(QPointF(line.x1, line.y1), c.end1) << c.last.x() << "," << c.last.y();
        EXPECT_EQ(QPointF(line.x2, line.y2), c.end2) << c.last.x() << "," << c.last.y();
        // New lines take defaultLineWidth, which starts at 2.
        EXPECT_EQ(line.borderWidth, 2);
    }
    EXPECT_EQ(d.defaultLineWidth, 2);
    d.defaultLineWidth = 5;
    // A line made after defaultLineWidth is changed takes the new width.
    EXPECT_EQ(d.document().lines.at(make(d, "line", TemplateBand::Head, {0, 0}, {900, 0}).index).borderWidth, 5);
}

TEST(TemplateDesignCreate, LabelNumbersStartAgainAfterTheDesignIsCleared)
{
    TemplateDesign d(QStringLiteral("Invoice"));
    QStringList texts;
    for (int i = 0; i < 2; ++i)
        texts << d.document().labels.at(make(d, "label", TemplateBand::Head, {0, 0}, {100, 100}).index).text;
    // clearDesign empties the document and restarts the label numbering.
    d.clearDesign();
    EXPECT_EQ(d.count(Kind::Label), 0);
    texts << d.document().labels.at(make(d, "label", TemplateBand::Head, {0, 0}, {100, 100}).index).text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("NewLabel1"), QStringLiteral("NewLabel2"), QStringLiteral("NewLabel1")}));
    // A barcode after New is number 1 again.
    EXPECT_EQ(make(d, "barcode", TemplateBand::Head, {0, 0}, {100, 100}).index, 0);
}

TEST(TemplateDesignCreate, FieldsTakeTheBandsRowsInTurnAndStartAgain)
{
    for (const char* kind : {"Invoice", "Payment", "Product"}) {
        TemplateDesign d(QString::fromLatin1(kind));
        for (int band = 0; band < TemplateFieldTables::BandCount; ++band) {
            const int filled = d.fieldTables().lastFilledRow(band);
            // A band with no filled rows has nothing to wrap round, so it is skipped.
            if (filled == 0)
                continue;
            // One field past the last caption: rows 1 .. n, then 1 again.
            QStringList texts, expect;
            for (int i = 0; i <= filled; ++i) {
                const Ref ref = make(d, "field", static_cast<TemplateBand>(band), {0, 0}, {500, 200});
                texts << d.document().fields.at(ref.index).text;
                // Field i takes row i + 1, and the one past the last filled row takes row 1 again;
                // with 3 filled rows the sequence is 1, 2, 3, 1.
                expect << d.fieldTables().row(band, i < filled ? i + 1 : 1).caption;
                // The field's tag is the same row's token.
                EXPECT_EQ(d.document().fields.at(ref.index).tag, d.fieldTables().row(band, i < filled ? i + 1 : 1).token);
            }
            EXPECT_EQ(texts, expect) << kind << " band " << band;
        }
    }
}

// The product code is passed as the code argument of createElement.
TEST(TemplateDesignCreate, BarcodeDefaultsFollowTheBandAndTheProductCode)
{
    struct Case {
        const char* kind;
        TemplateBand band;
        const char* productCode;
        const char* type, *token, *code;
    } cases[] = {
        {"Product", TemplateBand::Footer, "A-100", "Code39", "aProductCode", "A-100"},
        {"Invoice", TemplateBand::Item, "", "", "", "12345"},
        {"Invoice", TemplateBand::Footer, "  ", "", "", "12345"},
        {"Invoice", TemplateBand::Head, "", "Code39", "aProductCode", "12345"},
        {"Invoice", TemplateBand::Head, "A-100", "Code39", "aProductCode", "12345"},
    };
    // On an invoice the code stays 12345 even when a product code is given; only the Product
    // design takes the code passed in. On the invoice's item and footer bands the type and token
    // are empty, including for a blank product code.
    for (const Case& c : cases) {
        TemplateDesign d(QString::fromLatin1(c.kind));
        const Ref ref = make(d, "barcode", c.band, {100, 100}, {1600, 700}, QString::fromLatin1(c.productCode));
        const TemplateBarcode& b = d.document().barcodes.at(ref.index);
        EXPECT_EQ(b.typeName, QString::fromLatin1(c.type)) << c.kind << static_cast<int>(c.band);
        EXPECT_EQ(b.token, QString::fromLatin1(c.token)) << c.kind << static_cast<int>(c.band);
        EXPECT_EQ(b.code, QString::fromLatin1(c.code)) << c.kind << static_cast<int>(c.band);
        // Orientation and font are the same in every case.
        EXPECT_EQ(b.orientation, 50);
        EXPECT_EQ(b.fontName, QStringLiteral("Arial"));
    }
}

TEST(TemplateDesignCreate, NewElementsSnapByTheirReferencePoint)
{
    TemplateDesign d(QStringLiteral("Invoice"));
    d.snapToGrid = true;
    // The top-left (170, 50) goes to the nearest grid point (114, 0): 170 is 56 past 114 and 58
    // short of 228. The size 830 x 350 is kept.
    const Ref label = make(d, "label", TemplateBand::Item, {170, 50}, {1000, 400});
    EXPECT_EQ(box(d.document().labels.at(label.index)), QRectF(114, 0, 830, 350));
    // A line on the head band snaps by its box's corner (-60: forward 60) ...
    const Ref head = make(d, "line", TemplateBand::Head, {40, 40}, {1000, 40});
    EXPECT_EQ(QPointF(d.document().lines.at(head.index).left, d.document().lines.at(head.index).top),
              QPointF(0, 0));
    // ... on the other bands by the corner 100 outside it (-140: forward 26).
    const Ref footer = make(d, "line", TemplateBand::Footer, {60, 60}, {1000, 60});
    EXPECT_EQ(QPointF(d.document().lines.at(footer.index).left, d.document().lines.at(footer.index).top),
              QPointF(-14, -14));
}

TEST(TemplateDesignSelection, HandlesStandAroundTheElement)
{
    TemplateText label;
    label.left = 600;
    label.top = 400;
    label.width = 1500;
    label.height = 300;
    // Six handles run clockwise from the top-left. Left and top handles start 100 outside the box,
    // middle handles are centred on the edge (1350 - 50 = 1300), and right and bottom handles
    // start on the edge.
    const QList<QRectF> six = TemplateDesign::selectionHandles(label);
    ASSERT_EQ(six.size(), 6);
    EXPECT_EQ(six.at(1).topLeft(), QPointF(1300, 300));
    EXPECT_EQ(six.at(0).topLeft(), QPointF(500, 300));
    EXPECT_EQ(six.at(2).topLeft(), QPointF(2100, 300));
    EXPECT_EQ(six.at(3).topLeft(), QPointF(2100, 700));
    EXPECT_EQ(six.at(4).topLeft(), QPointF(1300, 700));
    EXPECT_EQ(six.at(5).topLeft(), QPointF(500, 700));
    // Of the eight handles, index 1 is at the left middle, 4 at the bottom-right and 7 at the top
    // middle.
    const QList<QRectF> eight = TemplateDesign::shapeHandles(label);
    ASSERT_EQ(eight.size(), 8);
    EXPECT_EQ(eight.at(1).topLeft(), QPointF(500, 500));
    EXPECT_EQ(eight.at(4).topLeft(), QPointF(2100, 700));
    EXPECT_EQ(eight.at(7).topLeft(), QPointF(1300, 300));
    TemplateLine line;
    line.left = 1000;
    line.top = 2000;
    line.width = 1200;
    line.height = 200;
    line.x1 = 100;
    line.y1 = 100;
    line.x2 = 1100;
    line.y2 = 100;
    // The line's ends are at (1000 + 100, 2000 + 100) and (1000 + 1100, 2000 + 100). Handles 0 and
    // 2 are 100 x 100 squares centred on them.
    const QList<QRectF> ends = TemplateDesign::lineHandles(line);
    EXPECT_EQ(ends.at(0).center(), QPointF(1100, 2100));
    EXPECT_EQ(ends.at(2).center(), QPointF(2100, 2100));
    EXPECT_EQ(ends.at(0).size(), QSizeF(100, 100));
}

TEST(TemplateDesignMove, EveryMoveMarksTheDesignAndSnapsWhenAsked)
{
    struct Case {
        const char* tool;
        double left;
        bool snap;
        double expect;
    } cases[] = {
        {"label", 170, true, 114}, {"label", 171, true, 114}, {"label", 172, true, 228},
        {"field", 172, true, 228}, {"image", 171, true, 114}, {"barcode", 170, true, 114},
        {"shape", 172, true, 228}, {"label", 172, false, 172},
        // A line snaps by the corner 100 outside its box: 200 -> 228.
        {"line", 300, true, 328},  {"line", 300, false, 300},
    };
    for (const Case& c : cases) {
        TemplateDesign d(QStringLiteral("Invoice"));
        // A fresh design for each case, so no earlier move affects the next.
        const Ref ref = make(d, c.tool, TemplateBand::Item, {0, 0}, {800, 300});
        // Cleared after creation, so the check below sees only the move's mark.
        d.designChanged = false;
        d.snapToGrid = c.snap;
        d.moveElement(ref, c.left, 0);
        EXPECT_EQ(d.element(ref).left, c.expect) << c.tool << " " << c.left;
        EXPECT_TRUE(d.designChanged) << c.tool;
    }
}

TEST(TemplateDesignResize, HandlesSizeTheirEdgesAndFramesTurnOver)
{
    const QRectF e(1000, 1000, 500, 400);
    // sizedBox adds the drag to the sides the handle holds: handle 3 moves the right and bottom,
    // handle 1 the top, and handle 5 the left and bottom.
    EXPECT_EQ(TemplateDesign::sizedBox(e, 3, {300, 200}), QRectF(1000, 1000, 800, 600));
    EXPECT_EQ(TemplateDesign::sizedBox(e, 1, {300, -200}), QRectF(1000, 800, 500, 600));
    // The left goes from 1000 to 900 (width 600), and the bottom from 1400 to 1450.
    EXPECT_EQ(TemplateDesign::sizedBox(e, 5, {-100, 50}), QRectF(900, 1000, 600, 450));
    // Past the opposite edge the box stops at size 0.
    EXPECT_EQ(TemplateDesign::sizedBox(e, 0, {900, 900}), QRectF(1500, 1400, 0, 0));

    // The bottom-right dot dragged past the top-left corner turns the frame
    // over: the old top-left becomes the bottom-right.
    const QRectF flipped = TemplateDesign::shapeGhost(e, 4, {800, 700});
    EXPECT_EQ(flipped, QRectF(800, 700, 200, 300));
    EXPECT_EQ(flipped.bottomRight(), e.topLeft());
    // For shapeGhost the third argument is where the handle now is, not an offset. The box spans
    // from that point to the fixed opposite corner: (1500, 1400) to (1700, 1600).
    EXPECT_EQ(TemplateDesign::shapeGhost(e, 0, {1700, 1600}), QRectF(1500, 1400, 200, 200));
    // Handle 5 changes only the right edge, and handle 7 only the top.
    EXPECT_EQ(TemplateDesign::shapeGhost(e, 5, {1800, 0}), QRectF(1000, 1000, 800, 400));
    EXPECT_EQ(TemplateDesign::shapeGhost(e, 7, {0, 1200}), QRectF(1000, 1200, 500, 200));

    TemplateDesign d(QStringLiteral("Invoice"));
    d.snapToGrid = true;
    // Made with snapping on, so it may not sit exactly at e; the resize below sets the box anyway.
    const Ref shape = make(d, "shape", TemplateBand::Footer, e.topLeft(), e.bottomRight());
    d.designChanged = false;
    // flipped's 800 and 700 are not multiples of 114, so an exact match shows that the resize does
    // not snap.
    d.resizeElement(shape, flipped);
    // No snapping after a resize, and the change is marked.
    EXPECT_EQ(box(d.element(shape)), flipped);
    EXPECT_TRUE(d.designChanged);
}

TEST(TemplateDesignResize, ADraggedLineEndRebuildsTheLine)
{
    TemplateDesign d(QStringLiteral("Invoice"));
    const Ref ref = make(d, "line", TemplateBand::Footer, {0, 0}, {1000, 0});
    d.designChanged = false;
    // The second end dragged to within a step of the first's height.
    d.setLineEnds(ref, {0, 0}, {1500, 100});
    // l is read again below and shows the second setLineEnds call's values.
    const TemplateLine& l = d.document().lines.at(ref.index);
    EXPECT_EQ(box(l), QRectF(-100, -100, 1700, 300));
    EXPECT_EQ(QPointF(l.x1, l.y1), QPointF(100, 100));
    EXPECT_EQ(QPointF(l.x2, l.y2), QPointF(1600, 100));
    EXPECT_TRUE(d.designChanged);
    // The first end dragged past the second, well below it.
    d.setLineEnds(ref, {2000, 900}, {1500, 100});
    // (1500, 100) - 100 = (1400, 0), and (2000, 900) + 100 = (2100, 1000).
    EXPECT_EQ(box(l), QRectF(1400, 0, 700, 1000));
    EXPECT_EQ(QPointF(l.x1, l.y1), QPointF(600, 900));
    EXPECT_EQ(QPointF(l.x2, l.y2), QPointF(100, 100));
}

// A rubber band, a handle or a line's end dragged past the band stops at its
// edge: what is made or sized lies in its band, where it shows and is picked.
TEST(TemplateDesignBand, ElementsMadeOrSizedPastTheirBandStayInsideIt)
{
    TemplateDesign d(QStringLiteral("Invoice"));
    // high and wide are the limits a clamped box reaches.
    const double high = d.bandHeight(TemplateBand::Item);
    const double wide = d.pageWidth();
    const struct {
        const char* tool;
        QPointF start, last;
        QRectF made;
    } drags[] = {
        {"label", {600, 300}, {2100, 9000}, {600, 300, 1500, high - 300}},
        {"field", {600, 300}, {-500, -900}, {0, 0, 600, 300}},
        {"shape", {8000, 100}, {12000, 500}, {8000, 100, wide - 8000, 400}},
        {"barcode", {300, -400}, {2300, high + 400}, {300, 0, 2000, high}},
        {"image", {-100, -100}, {-50, -50}, {0, 0, 0, 0}},
    };
    for (const auto& c : drags) {
        const Ref ref = make(d, c.tool, TemplateBand::Item, c.start, c.last);
        EXPECT_EQ(box(d.element(ref)), c.made) << c.tool;
    }
    // A line's ends stay on the band; its box reaches 100 past them.
    const Ref line = make(d, "line", TemplateBand::Item, {300, 200}, {3000, high + 5000});
    // Only the second end moves, to (3000, high).
    EXPECT_EQ(TemplateDesign::lineEnds(d.document().lines.at(line.index)), QLineF(300, 200, 3000, high));
    d.setLineEnds(line, {-400, -700}, {wide + 900, high + 10});
    // Both ends are pulled in, onto the band's corners.
    EXPECT_EQ(TemplateDesign::lineEnds(d.document().lines.at(line.index)), QLineF(0, 0, wide, high));

    // Snapped onto the grid past the band's foot, it is brought back.
    d.snapToGrid = true;
    // The snapped top may fall below high - 50. The check is only that the bottom still stays
    // within the band.
    const Ref low = make(d, "label", TemplateBand::Item, {600, high - 50}, {2100, high});
    EXPECT_LE(d.element(low).top + d.element(low).height, high);
    d.snapToGrid = false;

    // A label's top handle dragged above the band, its corner past the page.
    const Ref label = make(d, "label", TemplateBand::Item, {600, 300}, {2100, 500});
    const QRectF start = box(d.element(label));
    // The top handle raised 2000 puts the top at -1700. It is clamped to 0, and the bottom stays
    // at 500.
    d.resizeElement(label, TemplateDesign::sizedBox(start, 1, {0, -2000}));
    EXPECT_EQ(box(d.element(label)), QRectF(600, 0, 1500, 500));
    // The bottom-right handle is pushed 20000 out and stops at the page width and the band height.
    d.resizeElement(label, TemplateDesign::sizedBox(box(d.element(label)), 3, {20000, 20000}));
    EXPECT_EQ(box(d.element(label)), QRectF(600, 0, wide - 600, high));
    // A frame turned over past the band's top.
    const Ref shape = make(d, "shape", TemplateBand::Item, {1000, 100}, {1600, 500});
    // The bottom-right handle taken to (-300, -800) spans the box from there to the fixed (1000,
    // 100), and clamping leaves (0, 0) to (1000, 100).
    d.resizeElement(shape, TemplateDesign::shapeGhost(box(d.element(shape)), 4, {-300, -800}));
    EXPECT_EQ(box(d.element(shape)), QRectF(0, 0, 1000, 100));
}
