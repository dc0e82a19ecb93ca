#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The cutters of the fixed layouts. They differ on purpose: item
// descriptions are cut by measured width, comments by a character count.
// The document cutters take text whose control characters are already marked
// "|"; a pair of marks is a forced break and turns into two blanks. Every cut
// takes at least one character, so every cutter ends.
class LayoutWrap {
public:
    using Measure = std::function<double(const QString&)>;

    // Cuts a description into pieces of at most about `width` twips.
    static QStringList description(QString text, double width, const Measure& measure);
    // Cuts comments into lines of at most `limit` characters; without
    // `marks`, "|" is an ordinary character.
    static QStringList comments(QString text, int limit, bool marks = true);
    // Cuts comments as they were typed, line breaks and all: each stored
    // line break ends a line, and every line longer than `limit` characters
    // is cut by the comments' rule. No marks here: "|" is an ordinary character.
    static QStringList typedComments(const QString& text, int limit);
};
