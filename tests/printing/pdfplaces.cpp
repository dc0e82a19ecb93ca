/*
 * Checks that each text item of a display list appears on its PDF page where the layout put it.
 * expectedOf turns an item's twips and alignment into the expected first-word left edge, last-word
 * right edge and top, all in points. expectTextsAtTheirPlaces finds the nearest matching words on
 * that page and asserts their edges within kTolerance.
 */
#include "pdfplaces.h"
#include "printing/textmeasurer.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kTolerance = 0.5; // points

// The words of a text item and where its first word begins and its last ends.
struct Expected {
    int page;
    QStringList words;
    double left;  // of the first word
    double right; // of the last word
    double top;
};

Expected expectedOf(const TextItem& t, const TextMeasurer& measure)
{
    const double width = measure.width(t);
    double left = t.Left;
    // Align 1 right-aligns and 2 centres the text. With Left 1000, Width 2000 and a text width of
    // 600 twips, left becomes 2400 for Align 1 and 1700 for Align 2.
    if (t.Align == 1)
        left = t.Left + t.Width - width;
    else if (t.Align == 2)
        left = t.Left + t.Width / 2 - width / 2;
    // Blanks around the text are drawn but hold no word.
    const QString text = t.Text;
    qsizetype lead = 0, trail = 0;
    while (lead < text.size() && text[lead] == QLatin1Char(' '))
        ++lead;
    // Bounding the loop by size − lead keeps an all-blank text from being counted twice: "   "
    // gives lead 3 and trail 0.
    while (trail < text.size() - lead && text[text.size() - 1 - trail] == QLatin1Char(' '))
        ++trail;
    // The blanks are measured on a copy of the item so they use the item's own font.
    TextItem probe = t;
    probe.Text = text.left(lead);
    const double leadWidth = lead ? measure.width(probe) : 0;
    probe.Text = text.right(trail);
    const double trailWidth = trail ? measure.width(probe) : 0;
    // Twips become points by dividing by 20; a Top of 1400 gives 70.
    return {t.Page, text.split(QLatin1Char(' '), Qt::SkipEmptyParts), (left + leadWidth) / 20.0,
            (left + width - trailWidth) / 20.0, t.Top / 20.0};
}

}

void expectTextsAtTheirPlaces(const DisplayList& list, const pdfOracle::Document& pdf, int atLeast)
{
    const TextMeasurer measure;
    int checked = 0;
    for (const TextItem& t : list.texts()) {
        const Expected e = expectedOf(t, measure);
        if (e.words.isEmpty())
            continue;
        SCOPED_TRACE(t.Text.toStdString() + " on page " + std::to_string(t.Page));
        const pdfOracle::Word* first = nullptr;
        const pdfOracle::Word* last = nullptr;
        // The large starting distances mean that any word with matching text becomes the first
        // candidate.
        double best = 1e9, bestLast = 1e9;
        for (const pdfOracle::Word& w : pdf.words) {
            if (w.page != e.page)
                continue;
            if (w.text == e.words.first()) {
                // The distance is the sum of the horizontal and vertical gaps. The first and last
                // words are chosen separately, so repeated words on a page resolve to the nearest
                // one.
                const double d = std::abs(w.xMin - e.left) + std::abs(w.yMin - e.top);
                if (d < best)
                    best = d, first = &w;
            }
            if (w.text == e.words.last()) {
                const double d = std::abs(w.xMax - e.right) + std::abs(w.yMin - e.top);
                if (d < bestLast)
                    bestLast = d, last = &w;
            }
        }
        // A fatal assertion here leaves the whole function, so the remaining items go unchecked.
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(first->xMin, e.left, kTolerance);
        EXPECT_NEAR(last->xMax, e.right, kTolerance);
        EXPECT_NEAR(first->yMin, e.top, kTolerance);
        ++checked;
    }
    // Items made only of blanks are skipped and do not count towards atLeast.
    EXPECT_GE(checked, atLeast);
}

