/*
 * Builds the three static options dialog descriptions (documents, payments, statements) through
 * Builder calls that append controls, buttons and font groups. It also answers lookups over them.
 * Controls are keyed by OptionControl, a type plus an index, hashed here so the hidden and
 * per-kind lists can find them. Each getter holds a function-local static, so its table is built
 * on first use and shared after that.
 */
#include "printing/printoptionsconfig.h"
#include <QHashFunctions>
#include <array>

// Combines type and index with the seed, matching operator==, which compares both fields.
size_t qHash(const OptionControl& c, size_t seed)
{
    return qHashMulti(seed, int(c.type), c.index);
}

namespace {

using T = OptionControl::Type;
using C = PrintOptionsConfig;

// Caption boxes and check boxes share index numbers, so the type keeps box 3 and check 3 apart.
OptionControl box(int i) { return {T::Caption, i}; }
OptionControl check(int i) { return {T::Check, i}; }

QList<OptionControl> boxes(std::initializer_list<int> indexes)
{
    QList<OptionControl> out;
    for (int i : indexes)
        out << box(i);
    return out;
}

// Inclusive at both ends: boxRange(31, 36) gives six boxes, 31 to 36; from > to gives none.
QList<OptionControl> boxRange(int from, int to)
{
    QList<OptionControl> out;
    for (int i = from; i <= to; ++i)
        out << box(i);
    return out;
}

// Bound to the static text inside dontPrint, so it lives as long as the program; it is tick's
// default caption.
const QString& kDontPrint = PrintOptionsConfig::dontPrint();

// Builders that keep the tables below one line per control.
struct Builder {
    C& c;
    void text(int i, int frame, int left, int top, int width = 0, int height = 0, bool multiLine = false)
    {
        c.controls << C::Control{box(i), {frame, left, top, width, height}, {}, multiLine, {}};
    }
    void hiddenText(int i)
    {
        // Frame -1 at 0,0 puts the box on the window. Listing it in hidden keeps it off every
        // kind's dialog unless that kind's shownFor lists it.
        text(i, -1, 0, 0);
        c.hidden << box(i);
    }
    void tick(int i, int frame, int left, int top, const QString& caption = kDontPrint, const QString& tip = {})
    {
        c.controls << C::Control{check(i), {frame, left, top, 0, 0}, caption, false, tip};
    }
    void tax(T type, int i, int frame, int left, int top, const QString& caption = {}, int width = 0)
    {
        // The caller supplies the type, so one helper places rates, calc and shipping switches and
        // Tax2Tax1.
        c.controls << C::Control{{type, i}, {frame, left, top, width, 0}, caption, false, {}};
    }
    void button(const char* name, const char* caption, int frame, int left, int top, int width = 0, int height = 0)
    {
        c.buttons << C::Button{QLatin1String(name), QLatin1String(caption), {frame, left, top, width, height}};
    }
    void font(int n, const char* button, int source, QList<OptionControl> siblings = {})
    {
        c.fonts << C::FontGroup{n, QLatin1String(button), source, siblings};
    }
    // A row of caption boxes at (box, left, top); each reaches to the next one.
    void row(int frame, std::initializer_list<std::array<int, 3>> boxesAt, int rightEnd)
    {
        // Each entry is {box, left, top}; the loop reads the next entry's left, which is why it
        // uses an iterator and not a range-for.
        const auto* it = boxesAt.begin();
        for (; it != boxesAt.end(); ++it) {
            // Each box ends 30 twips before the next box's left, and the last one before rightEnd.
            // In the documents row, box 30 at 150 gets width 1735 - 150 - 30 = 1555, and box 36 at
            // 8340 gets 9500 - 8340 - 30 = 1130.
            const int next = it + 1 != boxesAt.end() ? (*(it + 1))[1] : rightEnd;
            text((*it)[0], frame, (*it)[1], (*it)[2], next - (*it)[1] - 30);
        }
    }
    // The title, party and reference boxes with the first two font buttons,
    // where the document and payment dialogs both have them.
    void titleBlock(int frame)
    {
        text(6, frame, 210, 210, 2820, 450);
        text(0, frame, 180, 840, 2820);
        text(9, frame, 180, 1260, 2820);
        button("cmdFont1", "C&aption Font", frame, 3150, 240);
        button("cmdFont2", "&Header Font", frame, 3150, 1230);
    }
    void okCancel(int okLeft, int okTop, int cancelLeft, int cancelTop, int height)
    {
        button("cmdOk", "&Ok", -1, okLeft, okTop, 1245, height);
        button("cmdCancel", "&Cancel", -1, cancelLeft, cancelTop, 1245, height);
    }
};

// frmProperties for the document kinds: three frames (header 0, comments 1, totals 2) plus
// controls on the window itself. It sets its own kind title and has its own font dialog and the
// tax controls.
C makeDocuments()
{
    C c;
    c.window = QStringLiteral("frmProperties");
    c.family = LayoutFamily::Document;
    c.twips = {9612, 6048};
    c.title = C::Title::KindOptions;
    c.ownFontDialog = true;
    c.hasTax = true;
    c.frames = {{QStringLiteral("Frame1"), {90, 60, 9435, 1665}},
                {QStringLiteral("Frame4"), {120, 2970, 3645, 1800}},
                {QStringLiteral("Frame3"), {3840, 2925, 5670, 2700}}};
    // Indexes into c.frames in the order listed: Frame1, Frame4, Frame3.
    const int header = 0, comments = 1, totals = 2;
    Builder b{c};
    b.titleBlock(header);
    b.text(5, header, 3150, 810, 1750);
    c.picture = {header, 5010, 210, 1575, 975};
    b.button("cmdLogo", "&Logo", header, 4980, 1230, 800);
    b.tick(7, header, 5820, 1260);
    // Parallel arrays: box 1 at 180, box 3 at 530, box 2 at 880 and box 4 at 1230, all at left
    // 7230.
    const int rightTops[] = {180, 530, 880, 1230};
    const int rightBoxes[] = {1, 3, 2, 4};
    for (int k = 0; k < 4; ++k)
        b.text(rightBoxes[k], header, 7230, rightTops[k], 2100);

    b.row(-1, {{30, 150, 1800}, {31, 1735, 1800}, {32, 3470, 1800}, {33, 4230, 1800}, {34, 5515, 1800},
               {35, 6800, 1800}, {36, 8340, 1800}}, 9500);
    b.tick(0, -1, 300, 2220);
    b.tick(10, -1, 1800, 2196, QStringLiteral("Use comment"),
           QStringLiteral("Program Uses for print  the Product Comments instead Product description "));
    b.tick(1, -1, 3540, 2220);
    b.button("cmdFont3", "Header D&etail Font", -1, 4932, 2160, 1800);
    b.tick(2, -1, 7776, 2196);
    b.tick(5, -1, 270, 2580, QStringLiteral("No Column dividers"));
    b.button("cmdFont6", "&Detail Font", -1, 2370, 2550);
    b.tick(6, -1, 7785, 2565, QStringLiteral("No Row dividers"));
    // Box 37 is only the saved source of font 6; no kind's shownFor lists it, so it is never
    // shown.
    b.hiddenText(37);

    b.text(20, comments, 210, 240, 3225, 360, true);
    b.button("cmdFont5", "Co&mments Font", comments, 510, 840, 1800);
    b.text(25, comments, 108, 1332, 1700);
    b.text(26, comments, 1908, 1332, 1700);

    b.button("cmdFont4", "&Footer Font", totals, 1530, 216, 1250);
    b.text(11, totals, 240, 240, 1250);
    b.tax(T::CalcTax, 1, totals, 120, 585, QStringLiteral("Calc Tax1"));
    b.tax(T::TaxShipping, 1, totals, 120, 855, QStringLiteral("Tax1 Shipping"));
    b.text(15, totals, 210, 1215, 1350);
    b.tax(T::TaxRate, 1, totals, 1620, 1215, {}, 900);
    b.text(24, totals, 210, 1512, 1350);
    b.tax(T::TaxRate, 2, totals, 1620, 1512, {}, 900);
    b.tax(T::CalcTax, 2, totals, 120, 1800, QStringLiteral("Calc Tax2"));
    b.tax(T::Tax2Tax1, 0, totals, 1320, 1800, QStringLiteral("Tax2 from Tax1"));
    b.tax(T::TaxShipping, 2, totals, 120, 2040, QStringLiteral("Tax2 Shipping"));
    b.text(19, totals, 210, 2295, 1300);
    b.tick(3, totals, 1530, 2295);
    const int totalTops[] = {210, 550, 890, 1230, 1570, 1910, 2250};
    const int totalBoxes[] = {12, 13, 14, 16, 23, 17, 18};
    for (int k = 0; k < 7; ++k)
        b.text(totalBoxes[k], totals, 2835, totalTops[k], 1400);
    // Checks at 4275 share the tops of the total boxes: check 14 beside box 14, check 13 beside
    // box 16, check 8 beside 23, check 9 beside 17 and check 4 beside 18.
    const int besideBoxes[][2] = {{14, 890}, {13, 1230}, {8, 1570}, {9, 1910}, {4, 2250}};
    for (const auto& [i, top] : besideBoxes)
        b.tick(i, totals, 4275, top);

    b.okCancel(510, 4905, 2130, 4920, 525);

    // Siblings of the footer font: boxes 12 to 19, 23, 24 and both tax rates; box 11 is its
    // source.
    QList<OptionControl> footer = boxRange(12, 19) << box(23) << box(24);
    footer << OptionControl{T::TaxRate, 1} << OptionControl{T::TaxRate, 2};
    // Each font is saved from its source box and also shown on its siblings; for example, font 3
    // goes from box 30 onto the detail header boxes 31 to 36.
    b.font(1, "cmdFont1", 6);
    b.font(2, "cmdFont2", 3, boxes({0, 1, 2, 4, 5, 9}));
    b.font(3, "cmdFont3", 30, boxRange(31, 36));
    b.font(4, "cmdFont4", 11, footer);
    b.font(5, "cmdFont5", 20);
    b.font(6, "cmdFont6", 37);

    c.hidden << box(25) << box(26);
    // hiddenFor wins over shownFor. For Receiver, the second tax set, boxes 23 and 24 and checks
    // 3, 4, 8, 13 and 14 disappear.
    c.hiddenFor.insert(QStringLiteral("Receiver"),
                       {check(3), check(4), check(8), check(13), check(14), {T::CalcTax, 2},
                        {T::TaxShipping, 2}, {T::TaxRate, 2}, {T::Tax2Tax1, 0}, box(23), box(24)});
    // Boxes 25 and 26 are hidden by default: Receiver brings back both, POrder only 26, and other
    // kinds neither.
    c.shownFor.insert(QStringLiteral("Receiver"), {box(25), box(26)});
    c.shownFor.insert(QStringLiteral("POrder"), {box(26)});
    return c;
}

// frmPropPay has the same three frames but no tax controls, uses the main window's font dialog and
// takes its title from its opener. Its detail row ends at box 35.
C makePayments()
{
    C c;
    c.window = QStringLiteral("frmPropPay");
    c.family = LayoutFamily::Payment;
    c.twips = {9612, 5580};
    c.title = C::Title::Caller;
    c.frames = {{QStringLiteral("Frame1"), {90, 60, 9435, 1665}},
                {QStringLiteral("Frame4"), {120, 3000, 3645, 1365}},
                {QStringLiteral("Frame3"), {3870, 3000, 5670, 2115}}};
    const int header = 0, comments = 1, totals = 2;
    Builder b{c};
    b.titleBlock(header);
    b.text(4, header, 3150, 810, 2000);
    c.picture = {header, 5340, 210, 1665, 975};
    b.button("cmdLogo", "&Logo", header, 5250, 1230, 800);
    b.tick(7, header, 6120, 1260);
    b.text(1, header, 7470, 210, 1850);
    b.text(3, header, 7470, 540, 1850);
    b.text(2, header, 7470, 870, 1850);

    b.row(-1, {{30, 150, 1800}, {31, 1740, 1830}, {32, 3360, 1800}, {33, 4650, 1800}, {34, 6150, 1800},
               {35, 7410, 1800}}, 9500);
    b.tick(0, -1, 1020, 2220);
    b.tick(4, -1, 3510, 2220);
    b.tick(1, -1, 5130, 2220);
    b.tick(2, -1, 7920, 2250);
    b.tick(5, -1, 270, 2580, QStringLiteral("No Column dividers"));
    b.button("cmdFont6", "&Detail Font", -1, 2370, 2550);
    b.button("cmdFont3", "Header D&etail Font", -1, 4410, 2610, 1800);
    b.tick(6, -1, 7230, 2580, QStringLiteral("No Row dividers"));
    b.hiddenText(37);

    b.text(20, comments, 210, 240, 3225, 360, true);
    b.button("cmdFont5", "Co&mments Font", comments, 510, 840, 1800);

    b.text(17, totals, 630, 240, 1800);
    b.text(19, totals, 660, 750, 1800);
    b.tick(3, totals, 2550, 750);
    b.text(18, totals, 630, 1200, 1800);
    b.button("cmdFont4", "&Footer Font", totals, 3960, 300);

    b.okCancel(540, 4530, 2100, 4530, 525);

    b.font(1, "cmdFont1", 6);
    b.font(2, "cmdFont2", 3, boxes({0, 1, 2, 4, 9}));
    b.font(3, "cmdFont3", 30, boxRange(31, 35));
    // The footer font is saved from box 17 and shown on 18 and 19.
    b.font(4, "cmdFont4", 17, boxes({18, 19}));
    b.font(5, "cmdFont5", 20);
    b.font(6, "cmdFont6", 37);
    return c;
}

// frmPropStatement: a header frame and a payments frame (indexes 0 and 1), a fixed title, and
// comments box 17 on the window itself. It has no titleBlock, because its header boxes sit
// elsewhere.
C makeStatements()
{
    C c;
    c.window = QStringLiteral("frmPropStatement");
    c.family = LayoutFamily::Statement;
    c.twips = {9612, 5748};
    c.title = C::Title::Fixed;
    c.fixedTitle = QStringLiteral("Statement Options");
    c.frames = {{QStringLiteral("Frame1"), {90, 60, 9435, 1755}},
                {QStringLiteral("Frame3"), {90, 3000, 9450, 1305}}};
    const int header = 0, payments = 1;
    Builder b{c};
    c.picture = {header, 1380, 150, 1665, 975};
    b.button("cmdLogo", "&Logo", header, 1350, 1230, 800);
    b.tick(7, header, 2220, 1290);
    b.text(4, header, 3630, 1380, 1890);
    b.button("cmdFont1", "C&aption Font", header, 4380, 210);
    b.button("cmdFont2", "&Header Font", header, 4350, 690);
    b.text(6, header, 5790, 210, 3240, 450);
    b.text(0, header, 5820, 690, 1700);
    b.text(1, header, 7590, 690, 1500);
    b.text(2, header, 5820, 1050, 3200);
    b.text(3, header, 5820, 1410, 3200);
    // Box 9 is hidden here, while the other two dialogs place it in the title block.
    b.hiddenText(9);

    b.row(-1, {{30, 120, 1890}, {31, 1320, 1890}, {32, 2940, 1890}, {33, 5220, 1890}, {34, 6600, 1890},
               {35, 8010, 1890}}, 9500);
    b.tick(0, -1, 1350, 2250);
    b.tick(4, -1, 3540, 2250);
    b.tick(1, -1, 6660, 2250);
    b.tick(2, -1, 8130, 2250);
    b.tick(5, -1, 270, 2610, QStringLiteral("No Column dividers"));
    b.button("cmdFont6", "&Invoice Font", -1, 2400, 2610);
    b.button("cmdFont3", "Header I&nvoicel Font", -1, 4140, 2610, 1800);
    b.tick(6, -1, 7320, 2640, QStringLiteral("No Row dividers"));
    b.hiddenText(37);

    // In this row the third value is the top within the payments frame: box 20 at 270, the rest at
    // 240.
    b.row(payments, {{20, 90, 270}, {21, 1320, 240}, {22, 2910, 240}, {23, 5250, 240}, {24, 6630, 240},
                     {25, 8040, 240}}, 9400);
    b.tick(3, payments, 1500, 780);
    b.tick(8, payments, 3420, 750);
    b.tick(9, payments, 6660, 750);
    b.tick(10, payments, 8100, 750);
    b.button("cmdFont4", "&Payment Font", payments, 4980, 690);

    b.text(17, -1, 90, 4470, 3615, 675, true);
    b.button("cmdFont5", "Co&mments Font", -1, 3840, 4470, 1800);
    b.okCancel(6540, 4620, 7920, 4620, 465);

    // Buttons 4 and 5 edit the fonts of each other's number.
    b.font(1, "cmdFont1", 6);
    b.font(2, "cmdFont2", 3, boxes({0, 1, 2, 4, 9}));
    b.font(3, "cmdFont3", 30, boxRange(31, 35));
    b.font(4, "cmdFont5", 17);
    b.font(5, "cmdFont4", 20, boxRange(21, 25));
    b.font(6, "cmdFont6", 37);
    return c;
}

}

const PrintOptionsConfig& PrintOptionsConfig::documents()
{
    // Built on the first call; the language guarantees this runs once, even with concurrent
    // callers.
    static const C c = makeDocuments();
    return c;
}

const PrintOptionsConfig& PrintOptionsConfig::payments()
{
    static const C c = makePayments();
    return c;
}

const PrintOptionsConfig& PrintOptionsConfig::statements()
{
    static const C c = makeStatements();
    return c;
}

QList<const PrintOptionsConfig*> PrintOptionsConfig::all()
{
    return {&documents(), &payments(), &statements()};
}

const QString& PrintOptionsConfig::dontPrint()
{
    static const QString text = QStringLiteral("Don't print");
    return text;
}

// Indexes of the caption controls only, in ascending order; tax controls are left out.
QList<int> PrintOptionsConfig::captionBoxes() const
{
    QList<int> out;
    for (const Control& c : controls)
        if (c.control.type == T::Caption)
            out << c.control.index;
    std::sort(out.begin(), out.end());
    return out;
}

QList<int> PrintOptionsConfig::checkBoxes() const
{
    QList<int> out;
    for (const Control& c : controls)
        if (c.control.type == T::Check)
            out << c.control.index;
    std::sort(out.begin(), out.end());
    return out;
}

// hiddenFor is checked first, so a kind can hide any control. hidden then applies unless the
// kind's shownFor lists the control. For box 26 and POrder: not in hiddenFor, in hidden, in
// shownFor, so it is shown.
bool PrintOptionsConfig::isHidden(const OptionControl& c, const QString& kind) const
{
    if (hiddenFor.value(kind).contains(c))
        return true;
    return hidden.contains(c) && !shownFor.value(kind).contains(c);
}

// Linear search over the font groups; nullptr for a button that edits no font, such as cmdLogo.
const PrintOptionsConfig::FontGroup* PrintOptionsConfig::fontOfButton(const QString& button) const
{
    for (const FontGroup& g : fonts)
        if (g.button == button)
            return &g;
    return nullptr;
}
