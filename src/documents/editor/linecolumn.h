#pragma once
#include <QString>
#include <Qt>

// One column of an editor's line grid: the line field it shows and how.
struct LineColumn {
    // What a cell must hold before the grid takes it.
    enum class Check {
        None,
        Number,      // numbers in the user's locale (or blank), else refused naming the column
        Length       // at most maxLength characters; tooLong shown when set
    };

    QString field;              // the line field
    QString caption;            // heading
    int width = 0;              // twips; 0 keeps the grid's default
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString format;             // number format ("" none)
    bool locked = false;
    bool visible = true;
    bool button = false;        // a cell button (the product picker)
    Check check = Check::None;
    int maxLength = 0;
    QString tooLong;            // "Too large Product Code"

    struct Verdict {
        bool accepted = true;
        QString message;        // the warning for a refused cell; "" silent
    };
    // Whether the grid takes a typed text here; a refused text leaves the
    // cell's old value.
    Verdict verdict(const QString& text) const;

    // The usual columns of a line grid.
    static LineColumn hidden(const QString& field);
    static LineColumn code(const QString& caption, int width);              // ProductCode, 20, button
    static LineColumn description(const QString& caption, int width, int definedSize);
    static LineColumn taxable(const QString& caption, int width);           // one character
    static LineColumn number(const QString& field, const QString& caption, int width, const QString& format = {});
};
