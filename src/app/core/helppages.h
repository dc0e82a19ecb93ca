#pragma once
#include <QString>

// The program's help: one HTML page per help context number, in the folder
// "help" of the data folder, opened with the desktop's browser.
class HelpPages {
public:
    // The page of a context; empty when there is no data folder.
    static QString path(int context);
    // Opens the page of a context. No page: the information box saying there
    // is no help (titled `title`); a page the desktop cannot open: a plain box.
    // True when the page was opened.
    static bool show(int context, const QString& title);
};
