#pragma once
#include "app/db/databaseupgrade.h"
#include "app/db/rowset.h"
#include "app/db/sessionconnection.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

struct Session;

// What the company page does with the single Company row: its load (which
// already writes the version, the decimals and the mail defaults of a row
// that lacks them), the edits, the mail password and the save of the row and
// of the two options kept in the settings file. No widgets.
class CompanyLogic {
public:
    // A text box of the page and the column it edits.
    struct TextField {
        QString control;   // txtFields1(n)
        QString label;
        QString column;
    };
    static const QList<TextField>& textFields();
    static constexpr int HelpContext = 1002;
    static constexpr int MaxDecimals = 9;

    // The company row is read and written on the session's connection, as
    // it stands at each use; the mail settings it loads go into the
    // session; the two program options live in the settings file at iniPath.
    CompanyLogic(Session& session, QString iniPath);

    // Reads the row (an empty table gives a new row, written only by save)
    // and writes at once what an existing row lacks. False with `error` set
    // when no database is open, the row cannot be read or those writes
    // fail; what was read stays.
    bool load(QString* error);
    bool isNewRow() const;

    QVariant value(const QString& column) const;
    // The text a box shows for a column (Null as empty).
    QString text(const QString& column) const;
    // An edit of a bound box; false when the column cannot hold the value.
    bool setValue(const QString& column, const QVariant& value);
    // The column's defined size for a text box, 0 for no limit.
    static int maxLength(const QString& column);

    // Decimals of prices (BarCode) and amounts (DataProvider): 0 to 9 only;
    // -1 when the row holds no such number.
    int priceDecimals() const { return decimals(QStringLiteral("BarCode")); }
    int amountDecimals() const { return decimals(QStringLiteral("DataProvider")); }
    bool setPriceDecimals(int n) { return setDecimals(QStringLiteral("BarCode"), n); }
    bool setAmountDecimals(int n) { return setDecimals(QStringLiteral("DataProvider"), n); }

    // "Use authentication": the user name and password boxes are enabled
    // only while it is set; their values are kept either way.
    bool useAuthentication() const;
    void setUseAuthentication(bool on);

    // The mail server password typed into the masked box; left empty, the
    // stored value stays.
    void setMailPassword(const QString& typed);

    bool calcCost() const { return m_calcCost; }
    bool hidePayment() const { return m_hidePayment; }
    void setCalcCost(bool on);
    void setHidePayment(bool on);

    // The mail client's defaults; "&Default" is offered only when it has some.
    const DatabaseUpgrade::MailDefaults& mailDefaults() const { return m_mailDefaults; }
    bool defaultsAvailable() const { return m_mailDefaults.any(); }
    // Replaces the server and sender address by the defaults there are.
    void applyDefaults();
    // Billing address lines into the shipping address lines.
    void copyBillingToShipping();

    bool needSave() const { return m_needSave; }

    enum class SaveResult { Saved, Refused, Failed, Closed };
    // What a save without the connection its row was read on says.
    static QString closedText();
    // What the save after one whose COMMIT a lost connection cut says when
    // the server had kept it.
    static QString storedAtCutText();
    // Writes the row and the two options and sets the own-company globals.
    // After a save whose COMMIT a lost connection cut, it first looks
    // whether the server kept it: kept, the row is taken as stored (only
    // what was typed since is written) and storedAtCutText() said.
    // Refused (a message shown, nothing written) when the mail password
    // cannot be stored; Failed (the provider's errors shown, the edits kept)
    // when the row cannot be written; Closed (said so, nothing written) when
    // the connection the row was read on has been closed or replaced since.
    // A settings file that cannot be written gets a message, the row stays
    // saved.
    SaveResult save();

private:
    int decimals(const QString& column) const;
    bool setDecimals(const QString& column, int n);
    void changed() { m_needSave = true; }
    // Puts the password into its stored form; false (message shown) when
    // the typed one cannot be stored.
    bool protectMailPassword();
    // The row as the server holds it when it kept the save a lost
    // connection cut at its COMMIT: the row (by its key, or the one row of a
    // table that had none) holds every field as that save wrote it. Empty
    // when it did not keep it; nothing on a failed read (errors kept).
    std::optional<QVariantList> keptByTheServer(Database& db);
    // What follows a stored row: the own-company globals and the two options.
    void settleSaved();

    Session& m_session;
    SessionConnection m_connection;   // begun at load: the one the row was read on
    QString m_iniPath;
    RowSet m_row;
    DatabaseUpgrade::MailDefaults m_mailDefaults;
    QString m_typedPassword;
    bool m_calcCost = true;
    bool m_hidePayment = false;
    bool m_needSave = false;
    // What the save a lost connection cut at its COMMIT wrote (every field
    // of the row, the key Null for a new row), until the next save looks.
    std::optional<QVariantList> m_cutAtCommit;
};
