#pragma once
#include "app/settings/settingentry.h"
#include <QList>
#include <QString>
#include <QStringList>

// Every key of the settings file (Brelmar.ini) and of the registry store
// with the default its readers pass. Defaults that lie in the data folder
// follow appState().DataFolder at the moment of the call.
namespace Ini {

// Section "InventoryMain".
SettingEntry Type();            // "0"; database kind for ConnectionType
SettingEntry Database();        // the SQLite database file, between apostrophes
// The default database file's name in the data folder.
inline constexpr const char* DefaultDatabaseFile = "Stolvar11.sqlite";
SettingEntry DatabaseC();       // last file-database backup archive, between apostrophes
SettingEntry DatabaseSQL();     // server database name
SettingEntry Server();          // server host
SettingEntry UserID();          // server login name
SettingEntry Password();        // server password, enciphered; "" when none
SettingEntry DatabaseCSQL();    // last server backup archive, between apostrophes
SettingEntry CalcCost();        // "1": receiving sets the products' own cost
SettingEntry HidePayment();     // "1": payment features hidden
SettingEntry Edition();         // "Server": the edition with the server commands and the Security window
SettingEntry AllowPlainSmtpAuth(); // "0"; "1": the mail user and password may go to a server without encryption
// A PEM file of certificate authorities the mail server's certificate may be
// signed by, besides the system's (a shop's own authority, a self-signed server).
SettingEntry SmtpCaFile();
// The logo every fixed layout prints; default <data folder>/3DLRSIGN.WMF.
SettingEntry Logo();
inline constexpr const char* DefaultLogoFile = "3DLRSIGN.WMF";

// Section "Printer": the page setup of template printing.
SettingEntry PrinterTopMargin();      // "700" twips
SettingEntry PrinterLeftMargin();     // "700"
SettingEntry PrinterBottomMargin();   // "700"
SettingEntry PrinterWholeDoc();       // "False": "Fill whole page"
SettingEntry PrinterOrientation();    // "1" portrait, "2" landscape

// The installation's own cipher keys, also in section "InventoryMain"; the
// defaults are the built-in keys, which an empty value also falls back to.
SettingEntry DefaultCipherKey();    // key of texts enciphered with no key given
SettingEntry StoredPasswordKey();   // key of the stored server password

// Sections named by the document kind ("Invoice", "Order", "POrder", ...).
// A label's caption, default the label's design caption.
SettingEntry Label(const QString& kind, int index, const QString& designCaption);
// Label6 read as a probe: "nnnema" while the section has none.
SettingEntry Label6Probe(const QString& kind);
inline constexpr const char* Label6Missing = "nnnema";
// Whether the kind's section holds Label6, i.e. its print options were stored.
bool Label6Stored(const QString& iniPath, const QString& kind);
// The statement captions the card lists write as Label0..Label3 of the
// "Customer" and "Vendor" sections.
QStringList StatementCaptions();

enum class TaxKey { TaxRate, TaxRate2, CalcTax, CalcTax2, TaxShipping, TaxShipping2, Tax2Tax1 };
// A tax default of new documents; the default is the new header's value.
SettingEntry Tax(const QString& kind, TaxKey key, const QString& currentValue = {});
SettingEntry optTemplate(const QString& kind);   // "False"
// The kind's template file; empty or missing means <data folder>/<kind>.dtm.
SettingEntry Template(const QString& kind);

// Sections named by the list ("InvoiceList", "CustomerList", ...).
SettingEntry SortKey(const QString& list);       // "0"
SettingEntry SortOrder(const QString& list);     // "Asc"

// The keys of section "InventoryMain" from Type to HidePayment, in that order.
QList<SettingEntry> InventoryMainKeys();

}

// The registry store of the application title, section "Settings"; values
// are text, placements and sizes in twips.
namespace Reg {

SettingEntry MainLeft();            // 1000
SettingEntry MainTop();             // 1000
SettingEntry MainWidth();           // 10500
SettingEntry MainHeight();          // 6500
enum class Picker { Card, Document };
// Picker sizes by list name: 7500 x 4500 for a card picker, 7800 x 4500 for a document picker.
SettingEntry PickerWidth(const QString& list, Picker picker);
SettingEntry PickerHeight(const QString& list, Picker picker);
SettingEntry ProductDetLeft();      // 2000
SettingEntry ProductDetTop();       // 2000
SettingEntry ProductImageLeft();    // 2000
SettingEntry ProductImageTop();     // 2000
SettingEntry ProductImageWidth();   // 6500
SettingEntry ProductImageHeight();  // 5500
SettingEntry TooBig();              // "True": mail attachments above 2 MiB are sent without asking

}
