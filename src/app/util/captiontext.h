#pragma once
#include <QString>

// A window's caption as it reads away from the window. Its keyboard-shortcut
// "&" belongs to the window alone: printed pages and screen readers drop it.
// A screen reader also drops the blanks around it and its closing colon
// ("&Customer:" reads "Customer", "Product Code:" reads "Product Code"); the
// screen keeps the caption as it stands.
class CaptionText {
public:
    // "Paid &Amount:" reads "Paid Amount:"; "&&" stands for a literal "&".
    static QString withoutMark(const QString& caption);
    static QString spoken(const QString& caption);
    // An accessible name given by hand: its blanks and closing colon go, an
    // "&" stays (it may be a word: "Profit & Loss").
    static QString spokenName(const QString& name);
};
