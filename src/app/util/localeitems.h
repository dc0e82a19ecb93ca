#pragma once
#include <QString>

// Queries of the user's locale by the item numbers the program's callers use.
namespace LocaleItems {

enum LocaleItem {
    LOCALE_SDECIMAL = 14,
    LOCALE_STHOUSAND = 15,
    LOCALE_SCURRENCY = 20,
    LOCALE_SMONDECIMALSEP = 22,
    LOCALE_SMONTHOUSANDSEP = 23,
    LOCALE_SPOSITIVESIGN = 80,
    LOCALE_SNEGATIVESIGN = 81,
};

// The item's text in the user's locale; "" for an item it does not know.
QString GetLocaleString(int item);
// The monetary decimal separator; "" when the locale gives none.
QString GetMoneyDecimalSeparator();

}
