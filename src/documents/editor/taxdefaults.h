#pragma once
#include <QString>

class RowSet;

// The tax settings of a kind's section: read into every new document of
// the kind (and after the print options), written when an editor closes, so
// a new document starts with the tax settings of the last one closed.
// Receiving lists have one tax: `secondTax` false leaves out TaxRate2,
// CalcTax2, TaxShipping2 and Tax2Tax1.
class TaxDefaults {
public:
    // The section of the settings file at iniPath.
    static void load(const QString& iniPath, const QString& section, RowSet& header, bool secondTax = true);
    static void save(const QString& iniPath, const QString& section, const RowSet& header, bool secondTax = true);
};
