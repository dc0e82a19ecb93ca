#pragma once
#include <QString>
#include <QVariantList>

// A column compared with a typed code or number, every letter folded, on
// SQLite, in a form its NOCASE index serves (the file keeps to built-in
// collations, so no index folds beyond ASCII):
// - a value of ASCII characters only compares with NOCASE alone, which folds
//   every letter it holds;
// - any other value is looked up as keys of the index, one per spelling of
//   its letters beyond ASCII (and of the letters after the first of them that
//   other characters fold onto: the Kelvin sign, the long s), and the
//   program's FOLDCASE collation keeps the equal texts;
// - a value with more spellings than MostSpellings reads the index ranges of
//   the texts that begin with its ASCII start, one spelling of its first
//   other character and the ASCII run after it (a range per spelling), and
//   FOLDCASE picks the equal texts out of those ranges.
// Both forms find the same texts. Characters outside ASCII that fold onto
// ASCII letters count as themselves in the ASCII start, as NOCASE counts them.
class FoldedEquals {
public:
    static constexpr qsizetype MostSpellings = 32;

    // The condition on `column`; its bound values are appended to `binds` in
    // the order of its placeholders. A value with more spellings than `most`
    // reads the ranges.
    static QString sqlite(const QString& column, const QString& value, QVariantList& binds,
                          qsizetype most = MostSpellings);
};
