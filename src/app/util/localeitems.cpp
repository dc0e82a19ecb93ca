/*
 * Answers each item number with text from a default QLocale, which follows the user's system
 * settings. Any number outside the enum gives an empty string.
 */
#include "app/util/localeitems.h"
#include <QLocale>

namespace LocaleItems {

QString GetLocaleString(int item)
{
    const QLocale locale;
    switch (item) {
    // QLocale is asked for its plain separators here, so the money items give the same text as the
    // number items.
    case LOCALE_SDECIMAL:
    case LOCALE_SMONDECIMALSEP:
        return locale.decimalPoint();
    case LOCALE_STHOUSAND:
    case LOCALE_SMONTHOUSANDSEP:
        return locale.groupSeparator();
    case LOCALE_SCURRENCY:
        return locale.currencySymbol();
    case LOCALE_SPOSITIVESIGN:
        return locale.positiveSign();
    case LOCALE_SNEGATIVESIGN:
        return locale.negativeSign();
    default:
        return {};
    }
}

QString GetMoneyDecimalSeparator()
{
    return GetLocaleString(LOCALE_SMONDECIMALSEP);
}

}
