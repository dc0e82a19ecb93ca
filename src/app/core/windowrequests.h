#pragma once
#include <QString>
#include <optional>

// The windows one subsystem may ask another for, one plain request per
// window with what its opener hands over. They open through the
// WindowRegistry; `name` is what a missing window is reported under.

// An editor: the kind word chooses the window (invoice or order, purchase
// order, receiver, payment, party or product card).
struct EditorRequest {
    static constexpr const char* name = "EditorRequest";
    QString kind;             // pbRegim
    qint32 key = -1;          // -1 for a new record
    bool isNew = true;        // pbNew
    qint32 party = -1;        // a party key to preset; -1 none
    qint32 document = -1;     // the document a new payment is made for; -1 none

    bool operator==(const EditorRequest&) const = default;
};

// The user rights window.
struct OpenSecurity {
    static constexpr const char* name = "OpenSecurity";

    bool operator==(const OpenSecurity&) const = default;
};

// A database command of the main window's menu.
struct OpenDatabaseCommand {
    static constexpr const char* name = "OpenDatabaseCommand";
    enum class Action { New, Connect, Backup, Restore };
    Action action = Action::Connect;
    bool server = false;         // a database server; else a database file
    int descriptionWidth = 0;    // New file: the width of the description columns; 0 the narrow one

    bool operator==(const OpenDatabaseCommand&) const = default;
};

// The template designer, for a document kind or a label.
struct OpenTemplateDesigner {
    static constexpr const char* name = "OpenTemplateDesigner";
    QString file;            // the template file (iFile)
    QString section;         // the settings section it belongs to (mbCurrent_Form)
    QString kind;            // pbRegim
    QString caption;         // the opener's caption; empty for the designer's own
    int help = 1019;         // help context
    // A label's sample product.
    QString productCode;
    QString description;
    QString salesPrice;

    bool operator==(const OpenTemplateDesigner&) const = default;
};

// The barcode label wizard with its sample product (or party).
struct OpenLabelWizard {
    static constexpr const char* name = "OpenLabelWizard";
    QString productCode;
    QString description;
    QString salesPrice;

    bool operator==(const OpenLabelWizard&) const = default;
};

// The balance box of a party; a product's box shows stock facts in its place.
struct OpenBalanceBox {
    static constexpr const char* name = "OpenBalanceBox";
    qint32 party = -1;        // loaded when above 0
    QString kind;             // the balance kind word (pbRegim)
    // Texts set in place of the box's own; unset ones keep them.
    std::optional<QString> numberCaption, number, partyName, balanceCaption, balance, paymentCaption, phoneCaption;

    bool operator==(const OpenBalanceBox&) const = default;
};

// The payments made for one document.
struct OpenPayments {
    static constexpr const char* name = "OpenPayments";
    QString kind;             // the document's kind word
    qint32 document = -1;
    QString number;
    qint32 party = -1;

    bool operator==(const OpenPayments&) const = default;
};

// The print options of a family of documents.
struct OpenPrintOptions {
    static constexpr const char* name = "OpenPrintOptions";
    enum class Family { Documents, Payments, Statement };
    Family family = Family::Documents;
    QString kind;             // pbRegim
    QString caption;          // empty: the window's own

    bool operator==(const OpenPrintOptions&) const = default;
};
