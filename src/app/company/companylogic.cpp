/*
 * Loads, edits and saves the single Company row through a RowSet opened on the session's
 * connection, along with two options kept in the settings file. load must run first: it begins the
 * connection that save later requires, gives an empty table a new zeroed row, and writes at once
 * the version, decimals and mail defaults an existing row lacks. Edits go through setValue, which
 * marks the page as needing a save. save checks that connection, settles a save whose COMMIT a
 * lost connection cut, protects the mail password, writes the row, then updates the session
 * globals and the settings file through settleSaved.
 */
#include "app/company/companylogic.h"
#include "app/security/mailpassword.h"
#include "app/core/appcontext.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/settings/settingskeys.h"
#include "app/util/conversions.h"
#include "app/db/connectionerrors.h"

namespace {

const QString kTable = QStringLiteral("Company");
// Both load and the search for a cut save read the table with this same query, so they see its
// rows in the same order.
const QString kCompanyRow = QStringLiteral("SELECT * FROM Company ORDER BY CompanyKey");

// Fields come in field order, so they compare index by index with m_cutAtCommit, which is captured
// the same way.
QVariantList fieldsOf(const RowSet& rows, int row)
{
    QVariantList out;
    for (int f = 0; f < rows.fieldCount(); ++f)
        out << rows.value(row, f);
    return out;
}

// A value whose text trims to nothing counts as blank, so a field holding only spaces is treated
// as missing.
bool isBlank(const QVariant& v)
{
    return BlankToSpace(v).toString().trimmed().isEmpty();
}

// The check box of an option holds the number the setting holds.
bool optionSet(const SettingEntry& entry, const QString& iniPath)
{
    return entry.read(iniPath).trimmed().toDouble() == 1;
}

// Written as "1" or "0", which optionSet reads back as set or unset.
QString optionText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}

const QList<CompanyLogic::TextField>& CompanyLogic::textFields()
{
    // Built once, on the first call, and shared by every later call.
    static const QList<TextField> fields = {
        {"txtFields1(1)", "Company Name:", "CompanyName"},
        {"txtFields1(8)", "Billing Address:", "BillingAddress1"},
        {"txtFields1(9)", "", "BillingAddress2"},
        {"txtFields1(10)", "", "BillingAddress3"},
        {"txtFields1(11)", "", "BillingAddress4"},
        {"txtFields1(13)", "Shipp Address:", "ShippAddress1"},
        {"txtFields1(14)", "", "ShippAddress2"},
        {"txtFields1(15)", "", "ShippAddress3"},
        {"txtFields1(16)", "", "ShippAddress4"},
        {"txtFields1(12)", "Phone1:", "Phone1"},
        {"txtFields1(17)", "Phone2:", "Phone2"},
        {"txtFields1(18)", "Company Email:", "Email"},
        {"txtFields1(4)", "Outgoing Mail Server(SMTP)", "SMTP"},
        {"txtFields1(0)", "User name", "PaymentTerm"},
        {"txtFields1(3)", "Comments:", "Comments"},
    };
    return fields;
}

CompanyLogic::CompanyLogic(Session& session, QString iniPath)
    : m_session(session)
    , m_connection(session)
    , m_iniPath(std::move(iniPath))
{
}

QString CompanyLogic::closedText()
{
    return QStringLiteral("The database this page was read from is no longer open, so nothing was saved. "
                          "Open Our Company again to edit the company.");
}

bool CompanyLogic::load(QString* error)
{
    // All per-load state is reset before reading, so no edits, typed password or pending cut save
    // from an earlier read outlive a reload.
    m_needSave = false;
    m_typedPassword.clear();
    m_mailDefaults = DatabaseUpgrade::mailDefaults();
    m_calcCost = optionSet(Ini::CalcCost(), m_iniPath);
    m_hidePayment = optionSet(Ini::HidePayment(), m_iniPath);
    m_row.clear();
    m_cutAtCommit.reset();
    // A fresh SessionConnection binds to whatever connection the session holds now; save writes
    // only on this one.
    m_connection = SessionConnection(m_session);
    if (!m_connection.begin()) {
        *error = QStringLiteral("No database is open.");
        return false;
    }
    Database& db = *m_connection.begun();
    // Cleared first, so fail reports only the errors of this load.
    db.clearErrors();
    auto fail = [&] {
        *error = ConnectionErrors::FormatConnectionErrors(db);
        db.clearErrors();
        return false;
    };
    if (!m_row.open(db, kTable, kCompanyRow))
        return fail();

    if (m_row.rowCount() == 0) {
        // Written only by a save.
        m_row.addNewZeroed();
        // A new row gets 2 decimals for prices and amounts and company number "01"; a mail default
        // that is absent leaves its field as empty text.
        m_row.setValue(QStringLiteral("BarCode"), 2);
        m_row.setValue(QStringLiteral("DataProvider"), 2);
        m_row.setValue(QStringLiteral("CompanyNomer"), QStringLiteral("01"));
        m_row.setValue(QStringLiteral("SMTP"), m_mailDefaults.server.value_or(QString()));
        m_row.setValue(QStringLiteral("Email"), m_mailDefaults.email.value_or(QString()));
        return true;
    }

    // A blank TaxHead means the row lacks the version: it is written, and both decimals are reset
    // to 2 even when already set.
    if (isBlank(value(QStringLiteral("TaxHead")))) {
        m_row.setValue(QStringLiteral("TaxHead"), DatabaseUpgrade::versionText());
        m_row.setValue(QStringLiteral("BarCode"), 2);
        m_row.setValue(QStringLiteral("DataProvider"), 2);
    }
    if (isBlank(value(QStringLiteral("SMTP"))) && m_mailDefaults.server)
        m_row.setValue(QStringLiteral("SMTP"), *m_mailDefaults.server);
    if (isBlank(value(QStringLiteral("Email"))) && m_mailDefaults.email)
        m_row.setValue(QStringLiteral("Email"), *m_mailDefaults.email);
    m_session.OwnCompanyEmail = BlankToSpace(value(QStringLiteral("Email"))).toString();
    m_session.OwnCompanySmtp = BlankToSpace(value(QStringLiteral("SMTP"))).toString();
    // These fills go through m_row directly, not through setValue, so needSave stays false; they
    // are saved here rather than waiting for save.
    if (!m_row.save())
        return fail();
    return true;
}

bool CompanyLogic::isNewRow() const
{
    return m_row.rowState(m_row.bookmark()) == RowSet::RowState::Added;
}

QVariant CompanyLogic::value(const QString& column) const
{
    return m_row.value(column);
}

QString CompanyLogic::text(const QString& column) const
{
    return NullToEmpty(value(column)).toString();
}

bool CompanyLogic::setValue(const QString& column, const QVariant& v)
{
    // A value the RowSet refuses leaves needSave as it was.
    if (!m_row.setValue(column, v))
        return false;
    changed();
    return true;
}

int CompanyLogic::maxLength(const QString& column)
{
    const ColumnDef* c = SchemaCatalogue::get().column(kTable, column);
    // 0 both for a column the catalogue does not know and for a non-text column.
    return c && c->cls == ColumnClass::Text ? c->size : 0;
}

int CompanyLogic::decimals(const QString& column) const
{
    const QVariant v = value(column);
    bool ok = false;
    const int n = v.toInt(&ok);
    // A stored 2 gives 2; Null, 12 or text that is not a number gives -1.
    return !v.isNull() && ok && n >= 0 && n <= MaxDecimals ? n : -1;
}

bool CompanyLogic::setDecimals(const QString& column, int n)
{
    // Any other number would make every later connect fail to build its formats.
    if (n < 0 || n > MaxDecimals)
        return false;
    return setValue(column, n);
}

bool CompanyLogic::useAuthentication() const
{
    return value(QStringLiteral("DefaultEmail")).toInt() != 0;
}

void CompanyLogic::setUseAuthentication(bool on)
{
    setValue(QStringLiteral("DefaultEmail"), on ? 1 : 0);
}

void CompanyLogic::setMailPassword(const QString& typed)
{
    m_typedPassword = typed;
    changed();
}

void CompanyLogic::setCalcCost(bool on)
{
    m_calcCost = on;
    changed();
}

void CompanyLogic::setHidePayment(bool on)
{
    m_hidePayment = on;
    changed();
}

void CompanyLogic::applyDefaults()
{
    if (m_mailDefaults.server)
        setValue(QStringLiteral("SMTP"), *m_mailDefaults.server);
    if (m_mailDefaults.email)
        setValue(QStringLiteral("Email"), *m_mailDefaults.email);
}

void CompanyLogic::copyBillingToShipping()
{
    // Each line goes through setValue, so needSave is set even when the lines already match.
    for (int i = 1; i <= 4; ++i)
        setValue(QStringLiteral("ShippAddress%1").arg(i), value(QStringLiteral("BillingAddress%1").arg(i)));
}

bool CompanyLogic::protectMailPassword()
{
    // The mail password is kept in the Type column.
    const QString column = QStringLiteral("Type");
    const int max = maxLength(column);
    if (!m_typedPassword.isEmpty()) {
        const std::optional<QString> stored = MailPassword::protect(m_typedPassword, max);
        if (!stored) {
            // Each character takes one and a half in the stored form, after the marker.
            const int most = max > 0 ? (max - int(MailPassword::marker().size())) * 2 / 3 : 0;
            messages().info(QStringLiteral("The mail server password cannot be stored. Use at most %1 characters, "
                                           "all of the Western European character set.")
                                .arg(most));
            return false;
        }
        return m_row.setValue(column, *stored);
    }
    // A password an older database kept in plain text is protected now.
    const QString stored = text(column);
    if (!stored.isEmpty() && !MailPassword::isProtected(stored)) {
        // When an old plain-text password cannot be protected, it stays as it is and the save goes
        // on.
        if (const std::optional<QString> p = MailPassword::protect(stored, max))
            m_row.setValue(column, *p);
    }
    return true;
}

std::optional<QVariantList> CompanyLogic::keptByTheServer(Database& db)
{
    RowSet stored;
    if (!stored.open(db, kTable, kCompanyRow))
        return std::nullopt;
    // Called only while a cut save is pending.
    const QVariantList& cut = *m_cutAtCommit;
    const int key = stored.keyField();
    // The first row that is not skipped for its key decides the answer.
    for (int r = 0; r < stored.rowCount(); ++r) {
        const QVariantList fields = fieldsOf(stored, r);
        // A new row's save is the table's one row, under the key it was given.
        if (key >= 0 && !cut.value(key).isNull() && fields.value(key) != cut.value(key))
            continue;
        for (int f = 0; f < fields.size(); ++f) {
            // A text written empty may be read back as Null.
            if (f != key && NullToEmpty(fields.value(f)) != NullToEmpty(cut.value(f)))
                return QVariantList();
        }
        // The whole stored row is returned, key included, so a new row takes the key the server
        // gave it.
        return fields;
    }
    return QVariantList();
}

void CompanyLogic::settleSaved()
{
    Session& s = m_session;
    s.OwnCompanyName = BlankToSpace(value(QStringLiteral("CompanyName"))).toString();
    s.OwnCompanyEmail = BlankToSpace(value(QStringLiteral("Email"))).toString();
    s.OwnCompanySmtp = BlankToSpace(value(QStringLiteral("SMTP"))).toString();
    s.UseDefaultEmail = useAuthentication();
    // Cleared before the settings write, so a settings file that cannot be written does not make
    // the saved row look unsaved.
    m_needSave = false;
    const bool written = Ini::CalcCost().write(m_iniPath, optionText(m_calcCost))
        && Ini::HidePayment().write(m_iniPath, optionText(m_hidePayment));
    if (!written)
        messages().info(QStringLiteral("The settings file %1 cannot be written.").arg(m_iniPath));
}

QString CompanyLogic::storedAtCutText()
{
    return QStringLiteral("The server stored the save that the lost connection cut: the company is saved as "
                          "typed, and nothing of it was stored twice.");
}

CompanyLogic::SaveResult CompanyLogic::save()
{
    // The row belongs to the connection it was read on: another one, even
    // to the same database, may hold another company by now.
    Database* db = m_connection.begun();
    if (!db) {
        messages().info(closedText());
        return SaveResult::Closed;
    }
    // Held for the rest of the save.
    const Database::Storing storing(*db);
    db->clearErrors();
    const auto failed = [db] {
        ConnectionErrors::ShowConnectionErrors(*db);
        db->clearErrors();
        return SaveResult::Failed;
    };
    // A save whose COMMIT a lost connection cut is looked for first: the
    // row the server kept is taken as stored, never stored twice, nor taken
    // for another user's change.
    bool storedAtCut = false;
    if (m_cutAtCommit) {
        const std::optional<QVariantList> kept = keptByTheServer(*db);
        if (!kept)
            return failed();
        storedAtCut = !kept->isEmpty();
        if (storedAtCut)
            m_row.takeAsStored(m_row.bookmark(), *kept);
        // Dropped once looked for, kept or not, so no later save compares against it.
        m_cutAtCommit.reset();
    }
    // Kept with nothing typed since, the stored row holds the password's
    // stored form already.
    if (!(storedAtCut && !m_row.hasChanges()) && !protectMailPassword())
        return SaveResult::Refused;
    if (!m_row.save()) {
        if (db->lostAtCommit())
            m_cutAtCommit = fieldsOf(m_row, m_row.bookmark());
        return failed();
    }
    settleSaved();
    if (storedAtCut)
        messages().info(storedAtCutText());
    return SaveResult::Saved;
}
