/*
 * Cuts text into printable pieces for the layouts. description() estimates each cut length from
 * the measured width, and comments() uses a character count. typedComments() first splits on
 * stored line breaks and then cuts each line with comments(). takeBreakPair() finds forced breaks
 * and blanks the pair in place, so one blank ends the piece before the cut and the other starts
 * the next.
 */
#include "printing/layouts/layoutwrap.h"
#include <algorithm>

namespace {

const QChar mark = QLatin1Char('|');

// The first pair of marks starting at a position 1..last (1-based), turned
// into blanks; 0 when there is none.
int takeBreakPair(QString& text, int last)
{
    // p is the 1-based position of the first mark and the 0-based index of the second. Example:
    // "ab||cd" with last 5 finds p 3, so the caller cuts "ab " and keeps " cd".
    for (int p = 1; p <= last && p < text.size(); ++p) {
        if (text[p - 1] == mark && text[p] == mark) {
            text[p - 1] = QLatin1Char(' ');
            text[p] = QLatin1Char(' ');
            return p;
        }
    }
    return 0;
}

// The comments' cut of a text longer than the limit: after the last blank,
// comma or semicolon within the limit, else after limit - 1 characters, and
// never fewer than one character.
int commentCut(const QString& text, int limit)
{
    int cut = limit - 1;
    // Scans back from the limit so the piece ends with its break character. Example: "one two
    // three" with limit 9 finds the blank at position 8 and cuts "one two ".
    for (int p = std::min<int>(limit, int(text.size())); p >= 1; --p) {
        const QChar c = text[p - 1];
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            cut = p;
            break;
        }
    }
    // With limit 1 and no break character, the fallback cut of 0 is raised to 1, so comments()
    // always shortens the text.
    return std::max(cut, 1);
}

}

QStringList LayoutWrap::description(QString text, double width, const Measure& measure)
{
    QStringList pieces;
    bool first = true;
    for (;;) {
        const double measured = measure(text);
        if (measured <= width && !text.contains(mark)) {
            pieces << text;
            break;
        }
        const int size = int(text.size());
        // The length is estimated by proportion with 8 percent slack. Example: width 1000 and 50
        // characters measuring 2000 give n = int(0.92 * 1000 * 50 / 2000) = 23.
        int n = measured > 0 ? int(0.92 * width * size / measured) : size;
        n = std::clamp(n, 1, std::max(size, 1));
        int cut = takeBreakPair(text, n);
        if (cut == 0) {
            for (int p = std::min(n, size); p >= 1; --p) {
                const QChar c = text[p - 1];
                // A blank just before "#" is not a break point, so the "#" stays on the same line
                // as the word before it.
                const bool blank = c == QLatin1Char(' ') && !(p < size && text[p] == QLatin1Char('#'));
                // A comma is a break point only after the first piece; a semicolon or blank is a
                // break point in every piece.
                if (c == QLatin1Char(';') || blank || (!first && c == QLatin1Char(','))) {
                    cut = p;
                    break;
                }
            }
        }
        // A cut below 2, including a forced pair at the very start, is replaced by the estimate n.
        if (cut < 2)
            cut = n;
        pieces << text.left(cut);
        text = text.mid(cut);
        first = false;
        // The rest is dropped once it measures 0 or less, so no piece without measured width is
        // added.
        if (measure(text) <= 0)
            break;
    }
    return pieces;
}

QStringList LayoutWrap::comments(QString text, int limit, bool marks)
{
    QStringList lines;
    for (;;) {
        // With marks on, even text that fits is cut when it holds a "|", so a forced break inside
        // a short comment still takes effect.
        if (text.size() <= limit && !(marks && text.contains(mark))) {
            lines << text;
            break;
        }
        int cut = marks ? takeBreakPair(text, limit) : 0;
        if (cut == 0)
            cut = commentCut(text, limit);
        lines << text.left(cut);
        text = text.mid(cut);
        if (text.isEmpty())
            break;
    }
    return lines;
}

QStringList LayoutWrap::typedComments(const QString& text, int limit)
{
    QString rest = text;
    // "\r\n" is folded first so that it does not count as two breaks; a lone "\r" then counts as
    // one.
    rest.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    // An empty typed line still gives one empty line, because comments() adds text that fits
    // before it stops.
    for (const QString& line : rest.split(QLatin1Char('\n')))
        lines << comments(line, limit, false);
    return lines;
}
