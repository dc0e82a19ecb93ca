#pragma once
#include "documents/editor/documenteditor.h"
#include <QColor>
#include <QUrl>
#include <optional>

// The logic of the customer and vendor card (window "CustDet"): the card's
// row on the shared editor machinery, the account's balance, copying the
// billing address, e-mail and the web address. Kind word "Customer" or "Vendor".
class PartyCard {
public:
    // Box indexes of the card's columns.
    enum Box {
        Number = 0, CompanyName = 1, Group = 2, Type = 3, Web = 4, PaymentTerm = 7, Billing1 = 8, Phone1 = 12,
        Shipping1 = 13, Phone2 = 17, Email = 18, Comments = 19, Salesperson = 20
    };

    // The card's captions live in the settings file at iniPath.
    PartyCard(const QString& kind, Database& db, const Session& session, DocumentServices& services,
              const QString& iniPath);

    static EditorConfig config(const QString& kind);
    // The check boxes: (index, column, caption) in the card's order.
    struct Check {
        int index;
        QString column;
        QString caption;
    };
    QList<Check> checks() const;

    bool load(const EditorRequest& request);
    // OK: the number box trimmed, then the shared save.
    DocumentEditor::SaveResult save();
    DocumentEditor& editor() { return m_editor; }
    bool isVendor() const { return m_vendor; }

    QString caption() const;
    QColor backColour() const;
    int helpContext() const;
    QString status() const;   // "Nem client" or "Edit client information"

    // The balance label: "0.00" form, red below 0; empty when the view has no row.
    struct Balance {
        QString text;
        bool negative = false;
    };
    const Balance& balance() const { return m_balance; }
    static Balance balanceOf(const QVariant& due);

    // "=>": the four billing lines over the shipping lines, empty ones too.
    void copyBillingToShipping();
    // "&Email:": opens a mail to the e-mail box's address when it holds "@".
    bool sendMail(const QString& mainCaption);
    // The web box's text as an address a browser may open: http and https
    // only, "http://" added when no scheme is given; nothing otherwise.
    static std::optional<QUrl> webAddress(const QString& text);
    bool openWeb();

private:
    void readBalance();

    bool m_vendor;
    DocumentEditor m_editor;
    Balance m_balance;
};
