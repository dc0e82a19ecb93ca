#pragma once
#include <QFont>

// The faces stored settings and layouts name, as this system has them.
// Windows faces ("Arial", "Times New Roman", "Courier New") map to their
// metric-compatible Liberation fonts, so text keeps its widths.
class FontFaces {
public:
    // Installs the Windows-face substitutions once per process.
    static void installSubstitutes();

    // The font as the system draws it: its family and style are those of the
    // installed face it resolves to (an unknown face gives the default one),
    // every other attribute as given. A font dialog started with it shows
    // that face and returns it unchanged.
    static QFont installed(const QFont& wanted);

    // The face to store for a family a font dialog returned: the face stored
    // before when that is what the system drew for it, else the Windows face
    // a Liberation family stands for, else the family itself. Files keep
    // naming the faces other readers of them know.
    static QString storedFace(const QString& chosen, const QString& before);
};
