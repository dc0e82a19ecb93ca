#pragma once
#include <QString>

// A window's caption as it reads away from the window. Its keyboard-shortcut
// "&" belongs to the window alone: printed pages and screen readers drop it.
// A screen reader also drops the blanks around it and its closing colon and
// hears a run of blanks inside as one ("&Customer:" reads "Customer",
// "Restore  database" reads "Restore database"); the screen keeps the caption
// as it stands. Controls, menu items and window titles are read so.
class CaptionText {
public:
    // "Paid &Amount:" reads "Paid Amount:"; "&&" stands for a literal "&".
    static QString withoutMark(const QString& caption);
    static QString spoken(const QString& caption);
    // An accessible name given by hand or a window's title: its blanks and
    // closing colon go, inner runs of blanks fold to one, an
    // "&" stays (it may be a word: "Profit & Loss").
    static QString spokenName(const QString& name);
};
