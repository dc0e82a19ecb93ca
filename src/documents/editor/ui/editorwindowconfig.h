#pragma once
#include "app/dialogs/ui/menutable.h"
#include <QList>
#include <QSize>
#include <QString>

class QEvent;

// What one editor window tells the shared window skeleton (EditorWindow):
// its name, its menus, its date boxes and which events open their picker,
// where its pickers open and the few ways it differs in the save and keys.
struct EditorWindowConfig {
    // Where a document picker lies: under the grid, or under its current
    // line for editors that choose a document per line.
    enum class DocumentPickerAt { UnderGrid, UnderCurrentLine };

    QString objectName;
    // The menu bar, one row an item. A row's command is the object name of
    // the window's button it clicks or HelpCommand; an item is enabled and
    // shown as its button is, so it never offers what the button refuses.
    QList<MenuTable::Menu> menus;
    QList<int> dateBoxes;                         // boxes whose events may open the date picker
    bool (*opensDate)(const QEvent& event) = nullptr;   // which of a date box's events do
    QString partyButton;                          // a double click on the party's name clicks it
    DocumentPickerAt documentPicker = DocumentPickerAt::UnderGrid;
    // The box a save stopped at the party focuses; -2 (the party's number box) by default.
    int partyStopFocus = -2;
    int gridColumn = 0;                           // the grid's column after a line command when none is current
    bool helpKey = true;                          // F1 shows the window's help page
    // The size the window opens at; its layout's own when empty (at most two
    // thirds of the screen high, the line grid getting what the boxes leave).
    QSize openingSize;

    // Room for ten lines or so within a 1366 x 768 screen.
    static constexpr QSize TenLines = {960, 690};

    static inline const QString HelpCommand = QStringLiteral("help");
};
