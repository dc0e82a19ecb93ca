#pragma once
#include "templates/templatedocument.h"
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TemplateDesign;
class TemplateFieldTables;

// What the "Bar Code Properties" dialog shows and hands back, as plain values.
struct BarcodeForm {
    bool fromField = false;   // "Code from data field" rather than "Code Constant"
    QString code;             // the constant
    QStringList fields;       // the data-field list: "" first, then the band's captions
    QList<int> fieldRows;     // the field-table row of each list entry (0 for the "")
    int fieldIndex = -1;      // entry chosen; -1 none
    QString fieldText;        // what the list shows ("" when nothing is chosen)
    bool hideText = false;    // "Not show text  Code"
    QString height;           // millimetres, as typed
    QString width;
    QString top;
    QString left;
    int option = 6;           // symbology option 0-10; -1 none chosen
    bool turned = false;      // "Horisontal bars"
};

// The barcode element's properties command: fills the dialog from the
// element, runs it, and applies what was confirmed. No widgets here beyond
// running the dialog, so the rules are tested on their own.
class BarcodeProperties {
public:
    static constexpr int OptionCount = 11;

    // The dialog option of a stored symbology name, compared in capitals;
    // any other name, the empty one too, gives 6 ("CODE 39").
    static int NumberBarCode(const QString& name);
    // The stored name of an option ("EAN13" ... "PostNet"); "" out of range.
    static QString storedName(int option);

    // The dialog's values for an element of a band with these field tables.
    static BarcodeForm formOf(const TemplateBarcode& element, const TemplateFieldTables& tables);
    // Applies a confirmed form to the element. A size box that is not a
    // number leaves its value.
    static void apply(const BarcodeForm& form, const TemplateFieldTables& tables, TemplateBarcode& element);

    // The designer's "&Properties" command of the barcode menu: acts only on
    // a barcode. Runs the dialog over `owner`; after OK the element takes the
    // values, the design is marked changed and a constant the symbology
    // refuses is reported once. True when the element changed (redraw it).
    static bool edit(TemplateDesign& design, const TemplateDocument::Ref& ref, QWidget* owner);
};
