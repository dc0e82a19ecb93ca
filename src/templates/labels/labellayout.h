#pragma once
#include "printing/layoutfont.h"
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// What the label wizard's controls hold: the texts of its boxes, its check
// boxes, the chosen symbology option and the fonts of the three label boxes.
struct LabelForm {
    QString description;
    QString price;
    QString code;
    QString barCodeHeight = QStringLiteral("20");
    QString labelHeight = QStringLiteral("40");
    QString margin = QStringLiteral("5");
    QString barCodeLength = QStringLiteral("40");
    QString labelLength = QStringLiteral("60");
    QString quantity = QStringLiteral("2");
    bool withoutDescription = false;
    bool withoutPrice = false;
    bool withoutBarCode = false;
    bool withoutCode = false;
    bool twoColumns = false;
    bool withoutShape = false;
    int option = 6; // index of the selected symbology option, -1 none
    LayoutFont descriptionFont{QStringLiteral("Arial"), 8.25};
    LayoutFont priceFont{QStringLiteral("Arial"), 8.25};
    LayoutFont codeFont{QStringLiteral("Arial"), 8.25};
    // Heights of the price and code boxes in twips: as laid out until a font
    // is chosen for them, then the font size × 32.
    double priceBoxHeight = 285;
    double codeBoxHeight = 300;
};

// The wizard's public values, which the label sheet reads.
struct LabelValues {
    double mbMargin = 0;   // mm
    long mbDHeight = 0;    // twips
    long mbPHeight = 0;
    long mbCHeight = 0;
    long mbLHeight = 0;
    long mbLWidth = 0;
    long mbBHeight = 0;
    long mbBWidth = 0;
    int TypeOfBarCode = 3;
    QString strDataToEncode;
    QString pbDataCodeN;
    // What the modules were encoded from, so a rejection is reported once.
    QString encodedCode;
    int encodedType = -1;
};

// Where the label's parts stand in the live preview, in twips from the
// outline's top-left corner; an empty rectangle for a part left out.
struct LabelGeometry {
    QSizeF outline;
    QRectF description;
    QRectF price;
    QRectF bars;
    QRectF code; // the "Code:" caption and its box together
};

// One run of the label wizard's layout: the boxes as they stand afterwards
// (sizes out of range replaced), the public values and the preview's
// geometry. The static members are the wizard's measures: millimetres into
// twips, clamps against the printable page, the description's lines.
struct LabelLayout {
    LabelForm form;
    LabelValues values;
    LabelGeometry geometry;
    QString encoderMessage; // a rejected code, when code or symbology just changed

    // Twips of one millimetre, as everywhere in the program.
    static constexpr double TwipsPerMm = 56.7;
    // The most labels one print makes: a sheet of the largest labels is then
    // a thousand pages, and a mistyped quantity cannot run to millions.
    static constexpr int MaxQuantity = 1000;
    // Width of the "Code:" caption in front of the code box.
    static constexpr double CodeCaptionWidth = 495;

    // The wizard's layout over the printable page in twips. `previous` gives
    // the values that boxes holding no number keep.
    static LabelLayout UpdateLabelLayout(const LabelForm& form, const LabelValues& previous, const QSizeF& printable);

    // A box text as a number: nothing when the text does not read as one,
    // else its leading number with a point as the decimal sign.
    static std::optional<double> number(const QString& text);
    // The symbology number of an option (0 "EAN 13" ... 10 "POSTNET"); -1 for none.
    static int symbologyOf(int option);
    // The option captions, in index order.
    static const QStringList& optionCaptions();
    // Lines the description takes in a box of the width (twips), at least one.
    static int descriptionLines(const QString& text, double fontSize, double boxWidth);
    // Nearest whole number, halves to the even neighbour.
    static long round(double x);
    // A size as the boxes show a replaced value: two decimals.
    static QString sizeText(double mm);
};
