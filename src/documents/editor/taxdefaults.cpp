/*
 * Copies a kind's tax settings between a section of a settings file and a document header. load()
 * reads each setting with the header's current value as the fallback and writes the result back
 * into the header. save() writes the header's values out and turns each switch into 1 or 0. The
 * kSwitches table drives both directions, and its second flag marks the entries left out when
 * secondTax is false.
 */
#include "documents/editor/taxdefaults.h"
#include "app/db/rowset.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"

namespace {

using Key = Ini::TaxKey;

struct Switch {
    Key key;
    const char* column;
    // True for the second tax's switches, which are skipped when secondTax is false.
    bool second;
};
const Switch kSwitches[] = {{Key::CalcTax, "CalcTax", false},
                            {Key::CalcTax2, "CalcTax2", true},
                            {Key::TaxShipping, "TaxShipping", false},
                            {Key::TaxShipping2, "TaxShipping2", true}};

QString text(const RowSet& header, const QString& column)
{
    const QVariant v = header.value(column);
    // A null value gives an empty string as the fallback.
    return v.isNull() ? QString() : v.toString();
}

QString rate(const RowSet& header, const char* column)
{
    // A blank rate counts as 0, so a blank header rate becomes the text 0.
    return BlankToZero(header.value(QString::fromLatin1(column))).toString();
}

}

void TaxDefaults::load(const QString& iniPath, const QString& section, RowSet& header, bool secondTax)
{
    // The header's own rate is the fallback when the section has no TaxRate.
    header.setValue(QStringLiteral("TaxRate"), Ini::Tax(section, Key::TaxRate, rate(header, "TaxRate")).read(iniPath));
    if (secondTax)
        header.setValue(QStringLiteral("TaxRate2"), Ini::Tax(section, Key::TaxRate2, rate(header, "TaxRate2")).read(iniPath));
    for (const Switch& s : kSwitches) {
        if (s.second && !secondTax)
            continue;
        const QString column = QString::fromLatin1(s.column);
        header.setValue(column, Ini::Tax(section, s.key, text(header, column)).read(iniPath));
    }
    if (secondTax)
        header.setValue(QStringLiteral("Signature"), Ini::Tax(section, Key::Tax2Tax1).read(iniPath));
}

void TaxDefaults::save(const QString& iniPath, const QString& section, const RowSet& header, bool secondTax)
{
    Ini::Tax(section, Key::TaxRate).write(iniPath, rate(header, "TaxRate"));
    if (secondTax)
        Ini::Tax(section, Key::TaxRate2).write(iniPath, rate(header, "TaxRate2"));
    for (const Switch& s : kSwitches) {
        if (s.second && !secondTax)
            continue;
        // Any nonzero integer counts as on; text that does not convert to a number reads as 0 and
        // is written as off.
        const bool on = header.value(QString::fromLatin1(s.column)).toInt() != 0;
        Ini::Tax(section, s.key).write(iniPath, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (secondTax) {
        // Only the exact text 1, after trimming, counts as on.
        const bool on = header.value(QStringLiteral("Signature")).toString().trimmed() == QLatin1String("1");
        Ini::Tax(section, Key::Tax2Tax1).write(iniPath, on ? QStringLiteral("1") : QStringLiteral("0"));
    }
}
