/*
 * Holds the Security window's edits in memory: the Company row and the Users rows sit in two row
 * sets, and each user's typed but not yet digested password sits in m_typed, one entry per user
 * row. load must run first; it resets every typed value and the change flag and then reads both
 * tables. The setters change the row sets and mark a change only when a value really changed or
 * was typed. save checks everything, applies a waiting administrator password through change,
 * digests the typed user passwords, and writes both row sets in one transaction.
 */
#include "app/security/securitylogic.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/security/passworddigest.h"
#include "app/db/connectionerrors.h"
#include <QHash>
#include <QSet>

namespace {
// Column names used as keys into the two row sets.
const QString kUserName = QStringLiteral("UserName");
const QString kUserPwd = QStringLiteral("UserPwd");
const QString kAdminName = QStringLiteral("AdminName");
const QString kAdminPwd = QStringLiteral("AdminPwd");
}

const QList<SecurityLogic::RightBox>& SecurityLogic::rightBoxes()
{
    // The index of an entry is the box number that right and setRight take and the window's Check1
    // index, so the order must follow the window: 22 entries, the first ten for lists and the
    // other twelve for new records.
    static const QList<RightBox> boxes = {
        {"Company:", "Company"},         {"Vendors:", "VendorList"},      {"POrders:", "POrderList"},
        {"Receivers:", "ReceiveList"},   {"Pay to Vendors", "PayList"},   {"Customers:", "CustomerList"},
        {"Sale Orders:", "OrderList"},   {"Invoices:", "InvoiceList"},    {"Payments:", "PaymentList"},
        {"Reports:", "Report"},          {"Vendor:", "VendorNew"},        {"POrder:", "POrderNew"},
        {"Receiver:", "ReceiveNew"},     {"Pay to Vendor", "PayNew"},     {"Customer:", "CustomerNew"},
        {"Sale Order:", "OrderNew"},     {"Invoice:", "InvoiceNew"},      {"Payment:", "PaymentNew"},
        {"Product:", "ProductNew"},      {"Products:", "ProductList"},    {"Backup database:", "DbBackup"},
        {"Restore database:", "DbRestore"},
    };
    return boxes;
}

SecurityLogic::SecurityLogic(Database& db)
    : m_db(db)
{
}

bool SecurityLogic::load()
{
    // Every typed password and waiting administrator password from an earlier load is dropped, so
    // nothing typed before can be saved against newly read rows.
    m_needSave = false;
    m_typed.clear();
    m_typedOldAdminPwd.clear();
    m_typedNewAdminPwd.clear();
    // The login's digest of a plain password may still be waiting for the
    // file's check; written after this read, it would stop the save here.
    m_db.runWhenSoundNow();
    if (!m_company.open(m_db, QStringLiteral("Company"),
                        QStringLiteral("SELECT CompanyKey, CompanyName, AdminName, AdminPwd FROM Company "
                                       "ORDER BY CompanyKey")))
        return false;
    // A zeroed row stands in when the table is empty, so the administrator name and password read
    // as empty, which means no login is asked.
    if (m_company.rowCount() == 0)
        m_company.addNewZeroed();
    // Only the first company row by key is read and changed.
    m_company.moveFirst();
    if (!m_users.open(m_db, QStringLiteral("Users"), QStringLiteral("SELECT * FROM Users ORDER BY UserKey")))
        return false;
    // One empty typed password per user row; m_typed is indexed by the row number that currentUser
    // gives.
    m_typed.resize(m_users.rowCount());
    return true;
}

QVariant SecurityLogic::companyName() const
{
    return m_company.value(QStringLiteral("CompanyName"));
}

QString SecurityLogic::adminName() const
{
    return m_company.value(kAdminName).toString();
}

void SecurityLogic::setAdminName(const QString& name)
{
    if (m_company.setValue(kAdminName, name))
        changed();
}

QString SecurityLogic::storedAdminPassword() const
{
    // Trimmed, so a stored password of blanks counts as none, both for matches and for
    // adminNameMissing.
    return m_company.value(kAdminPwd).toString().trimmed();
}

bool SecurityLogic::oldPasswordMatches(const QString& typed) const
{
    // A digest is verified against the typed text; plain text from an older database is compared
    // directly, and an empty stored password matches only empty text.
    return PasswordDigest::matches(typed, storedAdminPassword());
}

namespace {
// With a password but no name, the login takes only an empty user name,
// which nothing tells the administrator.
void sayAdminNameMissing()
{
    messages().info(QStringLiteral("Type the administrator's name in \"Admin Name:\" before setting the administrator password."));
}

void sayOldPasswordWrong()
{
    messages().info(QStringLiteral("Type the administrator's present password in \"Old Password:\" before setting a new one."));
}
}

bool SecurityLogic::adminNameMissing() const
{
    // Catches a name cleared while a password is still stored, which change alone does not see.
    return adminName().trimmed().isEmpty() && !storedAdminPassword().isEmpty();
}

bool SecurityLogic::change(const QString& oldPassword, const QString& newPassword)
{
    // Only a non-empty new password needs a name; an empty one clears the administrator login and
    // is allowed without a name.
    if (!newPassword.isEmpty() && adminName().trimmed().isEmpty()) {
        sayAdminNameMissing();
        return false;
    }
    if (!oldPasswordMatches(oldPassword)) {
        sayOldPasswordWrong();
        return false;
    }
    // protect gives empty for an empty password, so Change with an empty new password removes the
    // administrator login. When setValue reports no change, false comes back with no message.
    if (!m_company.setValue(kAdminPwd, PasswordDigest::protect(newPassword)))
        return false;
    // Cleared so adminPasswordWaiting is false and save does not apply the same password a second
    // time.
    m_typedOldAdminPwd.clear();
    m_typedNewAdminPwd.clear();
    changed();
    return true;
}

void SecurityLogic::setTypedAdminPasswords(const QString& oldPassword, const QString& newPassword)
{
    m_typedOldAdminPwd = oldPassword;
    m_typedNewAdminPwd = newPassword;
    // Typing only the old password marks nothing; only a non-empty new one waits to be saved.
    if (adminPasswordWaiting())
        changed();
}

int SecurityLogic::field(const QString& column) const
{
    return m_users.fieldIndex(column);
}

int SecurityLogic::userNameField() const
{
    return field(kUserName);
}

int SecurityLogic::currentUser() const
{
    // The bookmark is the row number that m_typed and the grid use.
    return m_users.hasCurrent() ? m_users.bookmark() : -1;
}

void SecurityLogic::setCurrentUser(int row)
{
    m_users.setBookmark(row);
}

bool SecurityLogic::right(int box) const
{
    return m_users.value(field(rightBoxes().value(box).column)).toInt() != 0;
}

void SecurityLogic::setRight(int box, bool on)
{
    // The box number is checked against the list, and a change is marked only when setValue
    // reports that the value changed.
    if (box >= 0 && box < rightBoxes().size() && m_users.setValue(field(rightBoxes()[box].column), on ? 1 : 0))
        changed();
}

QString SecurityLogic::typedPassword() const
{
    const int row = currentUser();
    return row >= 0 ? m_typed[row] : QString();
}

void SecurityLogic::setTypedPassword(const QString& text)
{
    const int row = currentUser();
    if (row < 0)
        return;
    // Any text, even empty, marks a change; empty means the stored password is kept.
    m_typed[row] = text;
    changed();
}

int SecurityLogic::addUser()
{
    // The count of users proposes the number; names in use are passed over.
    QSet<QString> used;
    // Names are compared trimmed and case-folded, so the lowercase "user%1" below finds "User5" or
    // " USER5 ".
    for (int r = 0; r < m_users.rowCount(); ++r)
        used.insert(m_users.value(r, userNameField()).toString().trimmed().toCaseFolded());
    // Example: with users User1, User4 and Ann, n starts at 4; user4 is in use, so the new user is
    // User5.
    int n = m_users.rowCount() + 1;
    while (used.contains(QStringLiteral("user%1").arg(n)))
        ++n;
    const int row = m_users.addNewZeroed();
    // One more typed entry keeps m_typed the same length as the rows.
    m_typed.emplace_back();
    m_users.setValue(kUserName, QStringLiteral("User%1").arg(n));
    for (const RightBox& b : rightBoxes())
        m_users.setValue(b.column, 0);
    changed();
    return row;
}

bool SecurityLogic::deleteCurrentUser()
{
    const int row = currentUser();
    // When deleteCurrent fails, m_typed is left as it was.
    if (row < 0 || !m_users.deleteCurrent())
        return false;
    // The deleted row's typed password goes too, so the rows after it keep their own.
    m_typed.erase(m_typed.begin() + row);
    m_users.moveNext();
    if (m_users.eof())
        m_users.moveLast();
    changed();
    return true;
}

// Every check runs before anything is changed, so a refusal leaves the rows and the typed
// passwords as they were.
bool SecurityLogic::save()
{
    QHash<QString, int> seen;
    for (int r = 0; r < m_users.rowCount(); ++r) {
        const QString name = m_users.value(r, userNameField()).toString().trimmed();
        // Example: "Ann" and " ann " fold to the same key and are refused as the same name.
        if (seen.contains(name.toCaseFolded())) {
            messages().info(QStringLiteral("User name %1 is used twice.").arg(name));
            return false;
        }
        seen.insert(name.toCaseFolded(), r);
        // Stored trimmed, blanks alone would be no password at all.
        if (!m_typed[r].isEmpty() && m_typed[r].trimmed().isEmpty()) {
            messages().info(QStringLiteral("The password typed for user %1 is only blanks: type the password, or "
                                           "empty \"User Password:\" to keep the one stored.")
                                .arg(name));
            return false;
        }
    }
    // A new password typed without Change is taken by Change's rules.
    if (adminPasswordWaiting() && !change(m_typedOldAdminPwd, m_typedNewAdminPwd))
        return false;
    // Runs after change, so it also judges the password change has just stored.
    if (adminNameMissing()) {
        sayAdminNameMissing();
        return false;
    }
    // Users log in with their password trimmed, so it is stored so.
    const int pwdField = field(kUserPwd);
    // Only a typed password replaces the stored digest, each with a fresh salt; an empty entry
    // keeps the stored one.
    for (int r = 0; r < m_users.rowCount(); ++r) {
        const QString typed = m_typed[r].trimmed();
        if (!typed.isEmpty())
            m_users.setValue(r, pwdField, PasswordDigest::make(typed));
    }
    // Cleared first, so the errors shown on failure come from this save alone.
    m_db.clearErrors();
    {
        Transaction tx(m_db);
        // The && stops at the first step that fails, so both row sets are committed together or
        // not at all.
        if (tx.started() && m_company.save() && m_users.save() && tx.commit()) {
            // Typed passwords are dropped only after the commit; on a failure they stay, and the
            // next save digests them again.
            std::fill(m_typed.begin(), m_typed.end(), QString());
            m_needSave = false;
            return true;
        }
    }
    // Shows what the provider reported and clears it, so the next save starts with no errors.
    ConnectionErrors::ShowConnectionErrors(m_db);
    m_db.clearErrors();
    return false;
}
