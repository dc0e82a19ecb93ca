/*
 * Keeps the label wizard's form and the layout computed from it. When a box is left, its value is
 * corrected first and the label is then laid out again against the printable size. The printable
 * and paper sizes come from callbacks, by default the program printer's page layout turned from
 * points into twips, so each call reads the page as it stands. Rule messages go to the Say
 * callback when one is set, otherwise to the message box.
 */
#include "templates/labels/labelbclogic.h"
#include "app/core/appcontext.h"
#include "app/dialogs/commondlg.h"
#include "printing/printtarget.h"
#include "templates/labels/labelsheet.h"
#include <QPageLayout>
#include <cmath>

namespace {
// Turns the millimetre values of the boxes into twips, so they can be compared with the page size.
constexpr double k = LabelLayout::TwipsPerMm;

// A point is 20 twips, so 612 points become 12240 twips.
QSizeF twips(const QSizeF& points)
{
    return points * 20.0;
}
}

LabelBCLogic::LabelBCLogic(std::function<QSizeF()> printable, std::function<QSizeF()> paper)
    : m_printable(std::move(printable)), m_paper(std::move(paper))
{
}

LabelBCLogic::LabelBCLogic()
    : LabelBCLogic([] { return printableOf(PrintTarget::program().pageLayout()); },
                   [] { return paperOf(PrintTarget::program().pageLayout()); })
{
}

QSizeF LabelBCLogic::printableOf(const QPageLayout& layout)
{
    return twips(layout.paintRect(QPageLayout::Point).size());
}

QSizeF LabelBCLogic::paperOf(const QPageLayout& layout)
{
    return twips(layout.fullRect(QPageLayout::Point).size());
}

void LabelBCLogic::setSay(Say say)
{
    m_say = std::move(say);
}

void LabelBCLogic::say(const QString& text)
{
    if (m_say)
        m_say(text);
    else
        messages().info(text);
}

// Starts from a default layout, keeps the first 20 characters of the code, pads the price with a
// space on each side and sets option 6 before the first layout.
void LabelBCLogic::load(const QString& productCode, const QString& description, const QString& salesPrice)
{
    m_layout = LabelLayout();
    LabelForm& f = form();
    f.code = productCode.left(20);
    f.description = description;
    f.price = QLatin1Char(' ') + salesPrice + QLatin1Char(' ');
    f.option = 6;
    m_target = FontTarget::Description;
    UpdateLabelLayout();
}

void LabelBCLogic::UpdateLabelLayout()
{
    m_layout = LabelLayout::UpdateLabelLayout(form(), values(), m_printable());
    if (!m_layout.encoderMessage.isEmpty())
        say(m_layout.encoderMessage);
}

// A margin that is not a number becomes "1".
void LabelBCLogic::leaveMargin()
{
    if (!LabelLayout::number(form().margin))
        form().margin = QStringLiteral("1");
    UpdateLabelLayout();
}

void LabelBCLogic::leaveLabelHeight()
{
    UpdateLabelLayout();
}

// A bar code taller than the label is cut to the label height less twice the margin of the last
// layout: label 30, margin 2 and bar 35 give 26.
void LabelBCLogic::leaveBarCodeHeight()
{
    LabelForm& f = form();
    const auto bar = LabelLayout::number(f.barCodeHeight);
    const auto label = LabelLayout::number(f.labelHeight);
    if (bar && label && *bar > *label)
        f.barCodeHeight = QString::number(*label - 2 * values().mbMargin);
    UpdateLabelLayout();
}

void LabelBCLogic::leaveBarCodeLength()
{
    LabelForm& f = form();
    const auto bar = LabelLayout::number(f.barCodeLength);
    const auto label = LabelLayout::number(f.labelLength);
    if (bar && label && *bar > *label)
        f.barCodeLength = QString::number(*label - 2 * values().mbMargin);
    UpdateLabelLayout();
}

// Two columns need twice the length plus 2000 twips; on overflow the length becomes (width − 2100)
// / (2k), leaving 100 twips to spare. One column needs the length plus 1000 twips and falls back
// to (width − 1100) / k.
void LabelBCLogic::leaveLabelLength()
{
    LabelForm& f = form();
    if (const auto length = LabelLayout::number(f.labelLength)) {
        // Against the printable width: the labels of a row must fit across the paper.
        const double width = m_printable().width();
        if (f.twoColumns && *length * k * 2 + 2000 > width) {
            f.labelLength = LabelLayout::sizeText((width - 2100) / (2 * k));
            say(tooLargeText());
        } else if (!f.twoColumns && *length * k + 1000 > width) {
            f.labelLength = LabelLayout::sizeText((width - 1100) / k);
            say(tooLargeText());
        }
    }
    UpdateLabelLayout();
}

QString LabelBCLogic::tooManyText()
{
    return QStringLiteral("At most %1 labels can be printed at once.").arg(LabelLayout::MaxQuantity);
}

// Quantities that are not numbers pass through unchanged; only a value above the maximum is cut
// down and reported.
void LabelBCLogic::boundQuantity()
{
    LabelForm& f = form();
    const auto q = LabelLayout::number(f.quantity);
    if (!q || *q <= LabelLayout::MaxQuantity)
        return;
    f.quantity = QString::number(LabelLayout::MaxQuantity);
    say(tooManyText());
}

// A value that is not a number becomes 1 and counts as 1. A single label turns two columns off,
// and with two columns an odd rounded quantity is raised to the next even number, so 5 becomes 6.
// No layout runs here.
void LabelBCLogic::leaveQuantity()
{
    boundQuantity();
    LabelForm& f = form();
    const auto q = LabelLayout::number(f.quantity);
    if (!q) {
        f.quantity = QStringLiteral("1");
    }
    const double value = q.value_or(1);
    if (value == 1)
        f.twoColumns = false;
    const long whole = LabelLayout::round(value);
    if (whole % 2 != 0 && f.twoColumns)
        f.quantity = QString::number(whole + 1);
}

void LabelBCLogic::twoColumnsClicked()
{
    leaveQuantity();
}

LayoutFont& LabelBCLogic::targetFont()
{
    switch (m_target) {
    case FontTarget::Price: return form().priceFont;
    case FontTarget::Code: return form().codeFont;
    default: return form().descriptionFont;
    }
}

// A new dialog is made each time, starting from the target font with its size rounded. The chosen
// size sets the box height at 32 per point: a 10-point price font gives 320.
void LabelBCLogic::chooseFont(QWidget* owner)
{
    LayoutFont& font = targetFont();
    CommonDlg dlg(owner);
    dlg.CancelError = true;
    dlg.hOwner = owner;
    dlg.FontName = font.name;
    dlg.FontSize = int(LabelLayout::round(font.size));
    dlg.FontBold = font.bold;
    dlg.FontItalic = font.italic;
    dlg.FontUnderline = font.underline;
    dlg.FontStrikethru = font.strikethru;
    if (!dlg.ShowFont())
        return;
    font.name = dlg.FontName;
    font.size = dlg.FontSize;
    font.bold = dlg.FontBold;
    font.italic = dlg.FontItalic;
    font.underline = dlg.FontUnderline;
    font.strikethru = dlg.FontStrikethru;
    // The box grows to the font: the price and code boxes set their lines' room.
    if (m_target == FontTarget::Price)
        form().priceBoxHeight = font.size * 32;
    else if (m_target == FontTarget::Code)
        form().codeBoxHeight = font.size * 32;
    UpdateLabelLayout();
}

// The layout runs again afterwards because the printable size may have changed.
void LabelBCLogic::pageSetup(QWidget* owner)
{
    PrintTarget::program().pageSetup(owner);
    UpdateLabelLayout();
}

// Built from the current form and values, with the paper size read at the moment of the call.
std::shared_ptr<LabelSheet> LabelBCLogic::sheet() const
{
    return std::make_shared<LabelSheet>(form(), values(), m_paper());
}
