#include "app/db/foldedequals.h"
#include "app/db/enginefunctions.h"
#include <QChar>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <optional>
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

// The spellings of one character that NOCASE tells apart: its folding (an
// ASCII letter in lower case) and every other character that folds alike.
std::vector<char32_t> spellingsOf(char32_t c)
{
    const char32_t folded = QChar::toCaseFolded(c);
    std::vector<char32_t> out{nocaseOrder(folded)};
    const auto& table = otherSpellings();
    for (auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, char32_t>(folded, 0));
         it != table.end() && it->first == folded; ++it)
        out.push_back(nocaseOrder(it->second));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Where a value's ranges begin: its ASCII start [0, at), its first other
// character `first` [at, after) and the ASCII run after it [after, end).
struct Start {
    qsizetype at = 0;
    qsizetype after = 0;
    qsizetype end = 0;
    char32_t first = 0;
};

// None for a value of ASCII characters only.
std::optional<Start> startOf(const QString& value)
{
    Start s;
    while (s.at < value.size() && value[s.at].unicode() < 0x80)
        ++s.at;
    if (s.at == value.size())
        return std::nullopt;
    // A lone surrogate is bound as U+FFFD, as toUcs4 reads it.
    s.first = value.mid(s.at, 2).toUcs4().constFirst();
    s.after = s.at + (QChar::requiresSurrogates(s.first) ? 2 : 1);
    s.end = s.after;
    while (s.end < value.size() && value[s.end].unicode() < 0x80)
        ++s.end;
    return s;
}

// One range per spelling of the value's first character beyond ASCII, each
// holding the texts that begin with the value's ASCII start, that spelling
// and the ASCII run after it.
std::vector<Range> rangesOf(const QString& value, const Start& s)
{
    const QString start = asciiLower(QStringView(value).left(s.at));
    const QString run = asciiLower(QStringView(value).mid(s.after, s.end - s.after));
    std::vector<Range> out;
    for (const char32_t spelling : spellingsOf(s.first)) {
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

// Every text the value's ranges hold that FOLDCASE finds equal to it, as
// NOCASE tells texts apart: the start as typed but its first character in
// each spelling, then every later character in each of its spellings.
// FOLDCASE folds character by character, never changing the length, so an
// equal text is one spelling per character. None when there are more than
// `most`, or when the value holds a character that stands for bytes no text
// of the column spells (a lone surrogate, U+FFFD).
std::optional<QStringList> equalTextsOf(const QString& value, const Start& s, qsizetype most)
{
    if (!QStringView(value).isValidUtf16() || value.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    const QString start = value.left(s.at);
    const QString run = value.mid(s.after, s.end - s.after);
    QStringList out;
    for (const char32_t spelling : spellingsOf(s.first))
        out << start + QString::fromUcs4(&spelling, 1) + run;
    const QList<uint> rest = QStringView(value).mid(s.end).toUcs4();
    for (const uint c : rest) {
        const std::vector<char32_t> spellings = spellingsOf(c);
        if (out.size() * qsizetype(spellings.size()) > most)
            return std::nullopt;
        QStringList longer;
        longer.reserve(out.size() * qsizetype(spellings.size()));
        for (const QString& text : std::as_const(out)) {
            for (const char32_t spelling : spellings)
                longer << text + QString::fromUcs4(&spelling, 1);
        }
        out = std::move(longer);
    }
    if (out.size() > most)
        return std::nullopt;
    return out;
}

} // namespace

QString FoldedEquals::sqlite(const QString& column, const QString& value, QVariantList& binds, qsizetype most)
{
    const std::optional<Start> start = startOf(value);
    if (!start) {
        binds << value;
        return QStringLiteral("%1 = ? COLLATE NOCASE").arg(column);
    }
    const QLatin1String fold(EngineFunctions::FoldCollation);
    // A code holds few letters beyond ASCII: its few spellings are read as
    // keys of the index, wherever its other letters stand.
    if (const auto texts = equalTextsOf(value, *start, most)) {
        QStringList marks;
        for (const QString& text : *texts) {
            marks << QStringLiteral("?");
            binds << text;
        }
        binds << value;
        return QStringLiteral("(%1 COLLATE NOCASE IN (%2) AND %1 = ? COLLATE %3)")
            .arg(column, marks.join(QStringLiteral(", ")), fold);
    }
    QStringList within;
    for (const Range& r : rangesOf(value, *start)) {
        within << QStringLiteral("(%1 >= ? COLLATE NOCASE AND %1 < CAST(? AS TEXT) COLLATE NOCASE)").arg(column);
        binds << r.low << r.high;
    }
    binds << value;
    return QStringLiteral("((%1) AND %2 = ? COLLATE %3)").arg(within.join(QStringLiteral(" OR ")), column, fold);
}
