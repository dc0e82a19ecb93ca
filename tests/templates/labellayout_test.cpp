/*
 * Tests the label wizard's layout logic without a printer: the values it opens with, the rule each
 * box applies when it is left, the quantity and width limits, the count of description lines, when
 * a refused code is reported, and the map from option to symbology. Each test builds a fresh
 * Wizard, edits its LabelForm, calls one of LabelBCLogic's leave methods or UpdateLabelLayout, and
 * reads back the form's text and the LabelValues. Lengths are checked in twips at 56.7 a
 * millimetre, so 40 mm appears as 2268. Messages go to the fakes, so a test can count how many
 * were shown.
 */
#include "fakes.h"
#include "templates/barcode/clsbarcode.h"
#include "templates/labels/labelbclogic.h"
#include "templates/labels/labelsheet.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
// Letter less a quarter inch all round, in twips.
const QSizeF kPrintable(11520, 15120);
// Full Letter paper, 8.5 by 11 inches at 1440 twips an inch; the printable size above is this less
// 720 twips each way.
const QSizeF kLetter(12240, 15840);

// Wraps a LabelBCLogic whose printable area and paper come from the constants above, not from a
// printer, loaded with code A-100 as the wizard opens. Each case takes a fresh one, so no edit
// carries into the next case.
struct Wizard {
    Wizard() : logic([] { return kPrintable; }, [] { return kLetter; })
    {
        logic.load(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
    }
    LabelBCLogic logic;
    LabelForm& form() { return logic.form(); }
    const LabelValues& v() const { return logic.values(); }
};
}

// The values of the window as it opens, in twips of 56.7 a millimetre.
TEST(LabelLayoutTest, TheInitialBoxesGiveTheLabelInTwips)
{
    Wizard w;
    // 60 × 56.7 = 3402 and 40 × 56.7 = 2268, so the label opens 60 by 40 mm and the bars 40 by 20
    // mm.
    EXPECT_EQ(w.v().mbLWidth, 3402);
    EXPECT_EQ(w.v().mbLHeight, 2268);
    EXPECT_EQ(w.v().mbBWidth, 2268);
    EXPECT_EQ(w.v().mbBHeight, 1134);
    EXPECT_DOUBLE_EQ(w.v().mbMargin, 5);
    // The sheet's inset is the 5 mm margin in twips: 283.5, rounded to 284.
    EXPECT_EQ(LabelSheet(w.form(), w.v(), kLetter).inset(), 284);
    // 2835 twips is 50 mm, the width of the description box.
    EXPECT_DOUBLE_EQ(w.logic.layout().geometry.description.width(), 2835);
    // Option 6 is CODE 39, which the encoder numbers 3; the last test checks the whole map.
    EXPECT_EQ(w.v().TypeOfBarCode, 3);
    EXPECT_EQ(w.form().option, 6);
    // The loaded price "4.80" shows in its box with one blank on each side.
    EXPECT_EQ(w.form().price, " 4.80 ");
    EXPECT_EQ(w.v().mbPHeight, 285);
    EXPECT_EQ(w.v().mbCHeight, 300);
    // The bars are encoded at load. Their modules equal a direct BarEncode of the code with
    // symbology 3, and the text under the bars is the code as typed.
    clsBarCode encoder;
    EXPECT_EQ(w.v().strDataToEncode, encoder.BarEncode(QStringLiteral("A-100"), 3, true, false));
    EXPECT_EQ(w.v().pbDataCodeN, encoder.pbDataCode);
    EXPECT_EQ(w.v().pbDataCodeN, "A-100");
    // Loading raises no message.
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// What leaving a box does, as one table: the box's text afterwards and the
// value it gives.
TEST(LabelLayoutTest, LeavingABoxAppliesItsRule)
{
    // One row of the table: it names the case, edits the form, calls one leave method through a
    // pointer to member, then reads one box's text and one twip value.
    struct Case {
        const char* what;
        std::function<void(Wizard&)> edit;
        std::function<void(LabelBCLogic&)> leave;
        std::function<QString(const Wizard&)> text;
        QString expectedText;
        std::function<long(const Wizard&)> value;
        long expectedValue;
    };
    // Readers shared by the rows. Each reads either the form's text of a box or the LabelValues
    // number that box feeds.
    const auto labelHeight = [](const Wizard& w) { return w.logic.form().labelHeight; };
    const auto mbLHeight = [](const Wizard& w) { return w.v().mbLHeight; };
    const auto barLength = [](const Wizard& w) { return w.logic.form().barCodeLength; };
    const auto mbBWidth = [](const Wizard& w) { return w.v().mbBWidth; };
    const auto barHeight = [](const Wizard& w) { return w.logic.form().barCodeHeight; };
    const auto mbBHeight = [](const Wizard& w) { return w.v().mbBHeight; };
    const auto labelLength = [](const Wizard& w) { return w.logic.form().labelLength; };
    const auto mbLWidth = [](const Wizard& w) { return w.v().mbLWidth; };
    const auto margin = [](const Wizard& w) { return w.logic.form().margin; };
    // The margin is stored in millimetres, so this reader converts it with the layout's own
    // rounding: 3 mm gives 170.1, which rounds to 170.
    const auto marginTwips = [](const Wizard& w) { return LabelLayout::round(w.v().mbMargin * 56.7); };
    // Worked rows. A height of 5 is raised to 10 mm, 567 twips. A height of 300 is cut to the
    // printable 15120 twips, and 15120 / 56.7 = 266.67. A length of 250 is cut by
    // UpdateLabelLayout to 11520 twips, 203.17 mm. Bars 70 long in a 60 mm label become 50. Bars
    // 50 high in a 40 mm label become 30, which is 1701 twips. A height that is no number keeps
    // both its text and 1134. A margin of 0 or below keeps its text but uses 3 mm, while letters
    // become 1 mm, 57 twips.
    const std::vector<Case> cases{
        {"label height 5", [](Wizard& w) { w.form().labelHeight = "5"; }, &LabelBCLogic::leaveLabelHeight, labelHeight,
         "10", mbLHeight, 567},
        {"label height above the printable height", [](Wizard& w) { w.form().labelHeight = "300"; },
         &LabelBCLogic::leaveLabelHeight, labelHeight, "266.67", mbLHeight, 15120},
        {"label length above the printable width", [](Wizard& w) { w.form().labelLength = "250"; },
         &LabelBCLogic::UpdateLabelLayout, labelLength, "203.17", mbLWidth, 11520},
        {"code length 70 in a label of 60", [](Wizard& w) { w.form().barCodeLength = "70"; },
         &LabelBCLogic::leaveBarCodeLength, barLength, "50", mbBWidth, 2835},
        {"code height 50 in a label of 40", [](Wizard& w) { w.form().barCodeHeight = "50"; },
         &LabelBCLogic::leaveBarCodeHeight, barHeight, "30", mbBHeight, 1701},
        {"code height 20 in a label of 12, then at least 10",
         [](Wizard& w) {
             // A 12 mm label leaves 2 mm for the bars by the label-less-10 rule, which is below
             // the 10 mm floor.
             w.form().labelHeight = "12";
             w.form().barCodeHeight = "20";
         },
         &LabelBCLogic::leaveBarCodeHeight, barHeight, "10", mbBHeight, 567},
        {"a code height that is no number keeps the value", [](Wizard& w) { w.form().barCodeHeight = "x"; },
         &LabelBCLogic::leaveBarCodeHeight, barHeight, "x", mbBHeight, 1134},
        {"margin 0 uses 3 mm", [](Wizard& w) { w.form().margin = "0"; }, &LabelBCLogic::leaveMargin, margin, "0",
         marginTwips, 170},
        {"margin -2 uses 3 mm", [](Wizard& w) { w.form().margin = "-2"; }, &LabelBCLogic::leaveMargin, margin, "-2",
         marginTwips, 170},
        {"margin of letters becomes 1", [](Wizard& w) { w.form().margin = "abc"; }, &LabelBCLogic::leaveMargin, margin,
         "1", marginTwips, 57},
    };
    // SCOPED_TRACE names the row in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wizard w;
        c.edit(w);
        c.leave(w.logic);
        EXPECT_EQ(c.text(w), c.expectedText);
        EXPECT_EQ(c.value(w), c.expectedValue);
    }
}

// Two columns need an even count, so 3 is raised to 4. One label, or a quantity that is no number,
// becomes 1 and turns two columns off. One column keeps an odd count.
TEST(LabelLayoutTest, TheQuantityRuleKeepsTwoColumnsEven)
{
    struct Case {
        const char* quantity;
        bool twoColumns;
        const char* expected;
        bool twoColumnsAfter;
    };
    for (const Case& c : {Case{"3", true, "4", true}, Case{"3", false, "3", false}, Case{"1", true, "1", false},
                          Case{"abc", true, "1", false}, Case{"6", true, "6", true}}) {
        SCOPED_TRACE(c.quantity);
        Wizard w;
        w.form().quantity = QString::fromLatin1(c.quantity);
        w.form().twoColumns = c.twoColumns;
        w.logic.leaveQuantity();
        EXPECT_EQ(w.form().quantity, c.expected);
        EXPECT_EQ(w.form().twoColumns, c.twoColumnsAfter);
    }
}

// A label too wide for the printable width is refused with a message and
// cut to what fits: two columns and their gaps, or one.
TEST(LabelLayoutTest, ALabelTooWideForThePaperIsCutToFit)
{
    // Two columns share W less 2100 twips between two labels (113.4 is 2 × 56.7), and one column
    // takes W less 1100. With W = 11520, (11520 − 2100) / 113.4 = 83.07, so 83 fits and 100 is
    // cut. Likewise (11520 − 1100) / 56.7 = 183.77, so 180 fits and 190 is cut.
    const double W = kPrintable.width();
    struct Case {
        const char* length;
        bool twoColumns;
        QString expected;
        bool message;
    };
    for (const Case& c : {Case{"100", true, LabelLayout::sizeText((W - 2100) / 113.4), true},
                          Case{"83", true, "83", false},
                          Case{"190", false, LabelLayout::sizeText((W - 1100) / 56.7), true},
                          Case{"180", false, "180", false}}) {
        SCOPED_TRACE(c.length);
        // A Fakes for each row, so each row counts only its own messages.
        Fakes fakes;
        Wizard w;
        w.form().twoColumns = c.twoColumns;
        w.form().labelLength = QString::fromLatin1(c.length);
        w.logic.leaveLabelLength();
        EXPECT_EQ(w.form().labelLength, c.expected);
        // ASSERT, so shown[0] is never read from an empty list.
        ASSERT_EQ(fakes.messages->shown.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(fakes.messages->shown[0].text, "The too large label");
        }
    }
    // Pins sizeText to two decimals for the two-column limit.
    EXPECT_EQ(LabelLayout::sizeText((W - 2100) / 113.4), "83.07");
}

// The description box is 50 mm, 2835 twips, and 30 characters fit in one line. One line at size
// 8.25 is 8.25 × 32 = 264 twips high.
TEST(LabelLayoutTest, DescriptionLinesAndTheWithoutSwitches)
{
    Wizard w;
    w.form().description = QString(30, QLatin1Char('x'));
    w.logic.UpdateLabelLayout();
    EXPECT_EQ(LabelLayout::descriptionLines(w.form().description, 8.25, 2835), 1);
    EXPECT_EQ(w.v().mbDHeight, 264);
    // 2475 \ 2635 + 1 with 30 characters; 330 characters: 27225 \ 2635 + 1.
    EXPECT_EQ(LabelLayout::descriptionLines(QString(330, QLatin1Char('x')), 8.25, 2835), 11);
    // A box no wider than the allowance: one line, no division by zero.
    EXPECT_EQ(LabelLayout::descriptionLines(QStringLiteral("abc"), 8.25, 200), 1);
    EXPECT_EQ(LabelLayout::descriptionLines(QStringLiteral("abc"), 8.25, 100), 1);

    // With every part switched off, each of the four heights falls to 0.
    w.form().withoutDescription = w.form().withoutPrice = w.form().withoutBarCode = w.form().withoutCode = true;
    // The code is changed while the bars are off, so the modules and the text under the bars must
    // stay those of A-100.
    const QString modules = w.v().strDataToEncode;
    w.form().code = QStringLiteral("B-200");
    w.logic.UpdateLabelLayout();
    EXPECT_EQ(w.v().mbDHeight, 0);
    EXPECT_EQ(w.v().mbPHeight, 0);
    EXPECT_EQ(w.v().mbCHeight, 0);
    EXPECT_EQ(w.v().mbBHeight, 0);
    // Without bars the code is not encoded again.
    EXPECT_EQ(w.v().strDataToEncode, modules);
    EXPECT_EQ(w.v().pbDataCodeN, "A-100");
}

// A code the symbology refuses is reported when the code or the option has
// just changed, not at every later layout.
TEST(LabelLayoutTest, ARejectedCodeIsReportedOnce)
{
    Fakes fakes;
    Wizard w;
    // EAN 13 refuses letters. It shows one message, and the modules become the string checked
    // below.
    w.form().option = 0; // EAN 13
    w.form().code = QStringLiteral("ABC");
    w.logic.UpdateLabelLayout();
    ASSERT_EQ(fakes.messages->shown.size(), 1);
    EXPECT_FALSE(fakes.messages->shown[0].text.isEmpty());
    EXPECT_EQ(w.v().strDataToEncode, "0000000000");
    // A change of label size alone lays out again without a second message.
    w.form().labelHeight = QStringLiteral("50");
    w.logic.UpdateLabelLayout();
    EXPECT_EQ(fakes.messages->shown.size(), 1);
    // A new option counts as a change, so the same refused code is reported again.
    w.form().option = 1; // EAN 8, the same code
    w.logic.UpdateLabelLayout();
    EXPECT_EQ(fakes.messages->shown.size(), 2);
    w.form().option = 6; // CODE 39 takes it
    w.logic.UpdateLabelLayout();
    EXPECT_EQ(fakes.messages->shown.size(), 2);
    EXPECT_EQ(w.v().pbDataCodeN, "ABC");
    // No option selected keeps the symbology.
    w.form().option = -1;
    w.logic.UpdateLabelLayout();
    EXPECT_EQ(w.v().TypeOfBarCode, 3);
}

// A CODE 128 code typed without its start character gets set C for pairs
// of digits, else set B; the code reads under the bars as typed.
TEST(LabelLayoutTest, Code128GetsItsStartCharacter)
{
    Fakes fakes;
    Wizard w;
    // Option 7 is CODE 128, which the encoder numbers 1.
    w.form().option = 7;
    struct Case {
        QString code;
        QChar start;
    };
    // One Wizard serves every row, so each row changes only the code. The even-length all-digit
    // code gets start 205. The odd-length digits and the code with letters get 204. A code that
    // already begins with 204 is encoded as typed.
    for (const Case& c : {Case{QStringLiteral("012345678913"), QChar(205)}, Case{QStringLiteral("A-100"), QChar(204)},
                          Case{QStringLiteral("12345"), QChar(204)}, Case{QChar(204) + QStringLiteral("xy"), QChar()}}) {
        SCOPED_TRACE(c.code.toStdString());
        w.form().code = c.code;
        w.logic.UpdateLabelLayout();
        clsBarCode encoder;
        // When a start was added, the expected text under the bars is the typed code; otherwise it
        // is what the encoder reports as pbDataCode.
        const QString text = c.start.isNull() ? c.code : c.start + c.code;
        EXPECT_EQ(w.v().strDataToEncode, encoder.BarEncode(text, 1, true, false));
        EXPECT_EQ(w.v().pbDataCodeN, c.start.isNull() ? encoder.pbDataCode : c.code);
    }
    EXPECT_TRUE(fakes.messages->shown.isEmpty());
}

TEST(LabelLayoutTest, OptionsMapToTheEncodersNumbers)
{
    // The index is the option's place in the list and the value is the encoder's symbology number:
    // option 0 gives 5, 6 gives 3 and 7 gives 1.
    const int expected[] = {5, 4, 9, 10, 6, 2, 3, 1, 0, 7, 8};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(LabelLayout::symbologyOf(i), expected[i]) << LabelLayout::optionCaptions()[i].toStdString();
    EXPECT_EQ(LabelLayout::optionCaptions()[6], "CODE 39");
}
