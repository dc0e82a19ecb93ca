#include "app/db/foldedequals.h"
#include "app/db/enginefunctions.h"
#include <QChar>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Every character whose folding is another one, as (folding, character),
// sorted: the other spellings of each letter (Σ and ς of σ, ẞ of ß). Cased
// letters all lie below U+20000.
const std::vector<std::pair<char32_t, char32_t>>& otherSpellings()
{
    static const auto table = [] {
        std::vector<std::pair<char32_t, char32_t>> t;
        for (char32_t c = 0x80; c < 0x20000; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const char32_t f = QChar::toCaseFolded(c);
            if (f != c)
                t.emplace_back(f, c);
        }
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

// Where a character stands in NOCASE's order, which compares upper-case
// ASCII letters as lower-case ones and everything else by its UTF-8 bytes
// (the order of the code points).
char32_t nocaseOrder(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// A range of the second form, as NOCASE orders texts: from `low`
// (inclusive) up to the UTF-8 bytes `high` (exclusive).
struct Range {
    QString low;
    QByteArray high;
};

// ASCII letters in lower case, the form NOCASE compares them in.
QString asciiLower(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

// One range per spelling of the value's first character beyond ASCII, each
// holding the texts that begin with the value's ASCII start, that spelling
// and the ASCII run after it; none for a value of ASCII characters only.
std::vector<Range> rangesOf(const QString& value)
{
    qsizetype at = 0;
    while (at < value.size() && value[at].unicode() < 0x80)
        ++at;
    if (at == value.size())
        return {};
    // A lone surrogate is bound as U+FFFD, as toUcs4 reads it.
    const char32_t c = value.mid(at, 2).toUcs4().constFirst();
    qsizetype after = at + (QChar::requiresSurrogates(c) ? 2 : 1);
    qsizetype end = after;
    while (end < value.size() && value[end].unicode() < 0x80)
        ++end;
    const QString start = asciiLower(QStringView(value).left(at));
    const QString run = asciiLower(QStringView(value).mid(after, end - after));

    const char32_t folded = QChar::toCaseFolded(c);
    std::vector<char32_t> spellings{nocaseOrder(folded)};
    const auto& table = otherSpellings();
    for (auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, char32_t>(folded, 0));
         it != table.end() && it->first == folded; ++it)
        spellings.push_back(nocaseOrder(it->second));
    std::sort(spellings.begin(), spellings.end());
    spellings.erase(std::unique(spellings.begin(), spellings.end()), spellings.end());

    std::vector<Range> out;
    for (const char32_t spelling : spellings) {
        Range r;
        r.low = start + QString::fromUcs4(&spelling, 1) + run;
        // Just past every text that begins so: the last UTF-8 byte one up
        // (never 0xFF; an ASCII byte lies in lower case, so one up never
        // folds back below it).
        r.high = r.low.toUtf8();
        r.high.back() = static_cast<char>(static_cast<unsigned char>(r.high.back()) + 1);
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace

QString FoldedEquals::sqlite(const QString& column, const QString& value, QVariantList& binds)
{
    const std::vector<Range> ranges = rangesOf(value);
    if (ranges.empty()) {
        binds << value;
        return QStringLiteral("%1 = ? COLLATE NOCASE").arg(column);
    }
    QStringList within;
    for (const Range& r : ranges) {
        within << QStringLiteral("(%1 >= ? COLLATE NOCASE AND %1 < CAST(? AS TEXT) COLLATE NOCASE)").arg(column);
        binds << r.low << r.high;
    }
    binds << value;
    return QStringLiteral("((%1) AND %2 = ? COLLATE %3)")
        .arg(within.join(QStringLiteral(" OR ")), column, QLatin1String(EngineFunctions::FoldCollation));
}
