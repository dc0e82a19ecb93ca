/*
 * Builds the SettingEntry values for every known key: small helpers fill in the store, section,
 * key and default, and each named function returns a fresh entry on every call. Because entries
 * are built per call, defaults taken from appState().dataFile follow the data folder current at
 * that moment. Settings-file keys sit in section InventoryMain, in Printer, or in sections named
 * by a document kind or list; registry keys sit in section Settings, with numeric defaults stored
 * as text.
 */
#include "app/settings/settingskeys.h"
#include "app/core/appstate.h"

namespace {

// Key names are Latin-1 C strings; the entry is neither quoted nor emptyMeansDefault unless a
// caller sets that afterwards.
SettingEntry ini(const QString& section, const char* key, const QString& defaultValue)
{
    SettingEntry e;
    e.store = SettingEntry::Store::IniFile;
    e.section = section;
    e.key = QString::fromLatin1(key);
    e.defaultValue = defaultValue;
    return e;
}

SettingEntry inventoryMain(const char* key, const QString& defaultValue)
{
    return ini(QStringLiteral("InventoryMain"), key, defaultValue);
}

SettingEntry quotedPath(const char* key, const QString& fileName)
{
    // The default is the file's full path in the data folder, resolved when this runs.
    SettingEntry e = inventoryMain(key, appState().dataFile(fileName));
    // Quoted entries are written between apostrophes by SettingEntry::write.
    e.quoted = true;
    return e;
}

SettingEntry reg(const QString& key, int defaultValue)
{
    SettingEntry e;
    e.store = SettingEntry::Store::Registry;
    e.section = QStringLiteral("Settings");
    e.key = key;
    // Registry defaults are kept as text, e.g. 1000 becomes "1000", so read() returns them like
    // stored values.
    e.defaultValue = QString::number(defaultValue);
    return e;
}

}

namespace Ini {

SettingEntry Type() { return inventoryMain("Type", QStringLiteral("0")); }
SettingEntry Database() { return quotedPath("Database", QString::fromLatin1(DefaultDatabaseFile)); }
SettingEntry DatabaseC() { return quotedPath("DatabaseC", QStringLiteral("C_Stolvar.zip")); }
SettingEntry DatabaseSQL() { return inventoryMain("DatabaseSQL", QStringLiteral("inventory")); }
SettingEntry Server() { return inventoryMain("Server", QStringLiteral("127.0.0.1")); }
// PostgreSQL's administrator, as "sa" is the other servers'.
SettingEntry UserID() { return inventoryMain("UserID", QStringLiteral("postgres")); }
SettingEntry Password() { return inventoryMain("Password", QString()); }
SettingEntry DatabaseCSQL() { return quotedPath("DatabaseCSQL", QStringLiteral("SQL_Inv.zip")); }
SettingEntry CalcCost() { return inventoryMain("CalcCost", QStringLiteral("1")); }
SettingEntry HidePayment() { return inventoryMain("HidePayment", QStringLiteral("0")); }
SettingEntry Edition() { return inventoryMain("Edition", QString()); }
SettingEntry AllowPlainSmtpAuth() { return inventoryMain("AllowPlainSmtpAuth", QStringLiteral("0")); }
SettingEntry SmtpCaFile() { return inventoryMain("SmtpCaFile", QString()); }
SettingEntry Logo() { return inventoryMain("Logo", appState().dataFile(QString::fromLatin1(DefaultLogoFile))); }

SettingEntry PrinterTopMargin() { return ini(QStringLiteral("Printer"), "TopMargin", QStringLiteral("700")); }
SettingEntry PrinterLeftMargin() { return ini(QStringLiteral("Printer"), "LeftMargin", QStringLiteral("700")); }
SettingEntry PrinterBottomMargin() { return ini(QStringLiteral("Printer"), "BottomMargin", QStringLiteral("700")); }
SettingEntry PrinterWholeDoc() { return ini(QStringLiteral("Printer"), "WholeDoc", QStringLiteral("False")); }
SettingEntry PrinterOrientation() { return ini(QStringLiteral("Printer"), "Orientation", QStringLiteral("1")); }

SettingEntry DefaultCipherKey() { return inventoryMain("DefaultCipherKey", QStringLiteral("SilverMaple")); }
SettingEntry StoredPasswordKey() { return inventoryMain("StoredPasswordKey", QStringLiteral("482917")); }

QList<SettingEntry> InventoryMainKeys()
{
    // Edition, the mail keys, Logo and the cipher keys are not part of this list.
    return {Type(), Database(), DatabaseC(), DatabaseSQL(), Server(),
            UserID(), Password(), DatabaseCSQL(), CalcCost(), HidePayment()};
}

SettingEntry Label(const QString& kind, int index, const QString& designCaption)
{
    // The key is set after the helper because it is built from the index: kind "Invoice" with
    // index 3 gives key "Label3" in section "Invoice".
    SettingEntry e = ini(kind, "", designCaption);
    e.key = QStringLiteral("Label%1").arg(index);
    return e;
}

SettingEntry Label6Probe(const QString& kind)
{
    return Label(kind, 6, QString::fromLatin1(Label6Missing));
}

bool Label6Stored(const QString& iniPath, const QString& kind)
{
    // Label6 is read with the probe text as its default, so getting that text back means the key
    // is absent from the section.
    return Label6Probe(kind).read(iniPath) != QLatin1String(Label6Missing);
}

QStringList StatementCaptions()
{
    return {QStringLiteral("Date from:"), QStringLiteral(" to:"), QStringLiteral("Begining balance: "),
            QStringLiteral("Current balance: ")};
}

SettingEntry Tax(const QString& kind, TaxKey key, const QString& currentValue)
{
    // Indexed by int(key), so this order must match the declaration order of TaxKey:
    // TaxKey::CalcTax is 2 and picks "CalcTax".
    static const char* const names[] = {"TaxRate", "TaxRate2", "CalcTax", "CalcTax2",
                                        "TaxShipping", "TaxShipping2", "Tax2Tax1"};
    return ini(kind, names[int(key)], currentValue);
}

SettingEntry optTemplate(const QString& kind) { return ini(kind, "optTemplate", QStringLiteral("False")); }

SettingEntry Template(const QString& kind)
{
    SettingEntry e = ini(kind, "Template", appState().dataFile(kind + QStringLiteral(".dtm")));
    // A stored blank path reads as the kind's default .dtm file instead of empty text.
    e.emptyMeansDefault = true;
    return e;
}

SettingEntry SortKey(const QString& list) { return ini(list, "SortKey", QStringLiteral("0")); }
SettingEntry SortOrder(const QString& list) { return ini(list, "SortOrder", QStringLiteral("Asc")); }

}

namespace Reg {

SettingEntry MainLeft() { return reg(QStringLiteral("MainLeft"), 1000); }
SettingEntry MainTop() { return reg(QStringLiteral("MainTop"), 1000); }
SettingEntry MainWidth() { return reg(QStringLiteral("MainWidth"), 10500); }
SettingEntry MainHeight() { return reg(QStringLiteral("MainHeight"), 6500); }

SettingEntry PickerWidth(const QString& list, Picker picker)
{
    // Only the width depends on the picker kind; list "Invoice" gives key "InvoicenWidth".
    return reg(list + QStringLiteral("nWidth"), picker == Picker::Card ? 7500 : 7800);
}

// The picker kind is ignored; every list gets the same 4500 default height.
SettingEntry PickerHeight(const QString& list, Picker)
{
    return reg(list + QStringLiteral("nHeight"), 4500);
}

SettingEntry ProductDetLeft() { return reg(QStringLiteral("ProductDetLeft"), 2000); }
SettingEntry ProductDetTop() { return reg(QStringLiteral("ProductDetTop"), 2000); }
SettingEntry ProductImageLeft() { return reg(QStringLiteral("ProductImageLeft"), 2000); }
SettingEntry ProductImageTop() { return reg(QStringLiteral("ProductImageTop"), 2000); }
SettingEntry ProductImageWidth() { return reg(QStringLiteral("ProductImageWidth"), 6500); }
SettingEntry ProductImageHeight() { return reg(QStringLiteral("ProductImageHeight"), 5500); }

SettingEntry TooBig()
{
    SettingEntry e = reg(QStringLiteral("Too big"), 0);
    // Cleared so that a missing value reads as empty text rather than "0".
    e.defaultValue.clear();
    return e;
}

}
