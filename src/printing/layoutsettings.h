#pragma once
#include "printing/layoutdefaults.h"
#include "printing/layoutfont.h"
#include <QHash>
#include <QString>

// A snapshot of one kind's layout settings: its section of the settings
// file, read in one parse, and the logo path. A layout takes one snapshot per
// batch, so every page of the batch prints with the same captions and fonts.
// Values that do not convert (hand-edited files) take the reader's default;
// nothing here ever fails.
class LayoutSettings {
public:
    // Reads the kind's section of the settings file at iniPath now.
    static LayoutSettings read(const QString& iniPath, const QString& kind,
                               LayoutReader reader = LayoutReader::Layout);

    // From values already at hand (key names in any case).
    LayoutSettings(const QString& kind, LayoutReader reader, const QHash<QString, QString>& values,
                   const QString& logoPath);

    const QString& kind() const { return m_kind; }
    LayoutFamily family() const { return m_family; }
    LayoutReader reader() const { return m_reader; }

    bool contains(const QString& key) const;
    // A key that is present wins, even when it is empty.
    QString value(const QString& key, const QString& defaultValue) const;

    // Label<index>, with the reader's default (empty where it has none).
    QString caption(int index) const;
    QString caption(int index, const QString& defaultValue) const;
    // Check<index> is on only when its number is 1.
    bool switchOn(int index) const;
    // Font n (1 to 6), missing or unconvertible values from the reader's defaults.
    LayoutFont font(int n) const;
    // The logo picture's path (InventoryMain/Logo).
    const QString& logoPath() const { return m_logoPath; }

    // Lenient conversions of stored values, the same for every reader.
    // A size is the number at the start of the text; none, or one not above 0,
    // gives the default.
    static double toSize(const QString& text, double defaultValue);
    // "True", "False" (any case) or a number, non-zero meaning true; anything
    // else gives the default.
    static bool toTruth(const QString& text, bool defaultValue);
    // A whole number (red in the low byte); anything else is black.
    static quint32 toColor(const QString& text);
    // A number; anything else is 0 (off).
    static double toSwitch(const QString& text);

    // The card lists: whether a statement section of the settings file at
    // iniPath holds Label6, and the seeding of its four period captions
    // while it does not.
    static bool hasLabel6(const QString& iniPath, const QString& kind);
    static void seedStatementCaptions(const QString& iniPath, const QString& kind);

    static QString captionKey(int index);
    static QString checkKey(int index);
    // Font<n><part>, part one of "Name", "Size", "Bold", "Italic",
    // "Strikethru", "Underline", "Color".
    static QString fontKey(int n, const char* part);

private:
    QString m_kind;
    LayoutFamily m_family;
    LayoutReader m_reader;
    QHash<QString, QString> m_values;   // keys in lower case
    QString m_logoPath;
};
