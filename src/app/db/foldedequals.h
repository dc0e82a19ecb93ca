#pragma once
#include <QString>
#include <QVariantList>

// A column compared with a typed code or number, every letter folded, on
// SQLite, in a form its NOCASE index serves (the file keeps to built-in
// collations, so no index folds beyond ASCII):
// - a value of ASCII characters only compares with NOCASE alone, which folds
//   every letter it holds;
// - any other value reads the index ranges of the texts that begin with its
//   ASCII start, one spelling of its first other character and the ASCII
//   run after it (a range per spelling), and the program's FOLDCASE
//   collation picks the equal texts out of those ranges.
// Characters outside ASCII that fold onto ASCII letters (the Kelvin sign, the
// long s) count as themselves in the ASCII start, as NOCASE counts them.
class FoldedEquals {
public:
    // The condition on `column`; its bound values are appended to `binds` in
    // the order of its placeholders.
    static QString sqlite(const QString& column, const QString& value, QVariantList& binds);
};
