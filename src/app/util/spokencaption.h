#pragma once
#include <QString>

// A caption as a screen reader should say it: no keyboard-shortcut "&", no
// blanks around it, no colon at its end ("&Customer:" reads "Customer",
// "Product Code:" reads "Product Code"). The screen keeps the caption as it
// stands; only what is read aloud drops what is there for the eye.
class SpokenCaption {
public:
    static QString of(const QString& caption);
    // An accessible name given by hand: its blanks and closing colon go, an
    // "&" stays (it may be a word: "Profit & Loss").
    static QString ofName(const QString& name);
};
