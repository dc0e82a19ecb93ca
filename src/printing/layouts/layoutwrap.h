#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The two cutters of the document layout. They differ on purpose: item
// descriptions are cut by measured width, comments by a character count.
// Both take text whose control characters are already marked "|"; a pair of
// marks is a forced break and turns into two blanks. Every cut takes at least
// one character, so both always end.
class LayoutWrap {
public:
    using Measure = std::function<double(const QString&)>;

    // Cuts a description into pieces of at most about `width` twips.
    static QStringList description(QString text, double width, const Measure& measure);
    // Cuts comments into lines of at most `limit` characters; without
    // `marks`, "|" is an ordinary character.
    static QStringList comments(QString text, int limit, bool marks = true);
};
