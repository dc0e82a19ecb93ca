#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class Database;

// The last number used for one kind of card or document, kept in the one row
// of table LastNum. An editor holds one for the record it edits: it proposes
// the next number for a new record and writes the saved number back at the
// record's first save only, inside the save's transaction.
class LastNumber {
public:
    // column: one of LastNum's nine columns (anything else is refused).
    explicit LastNumber(const QString& column);
    ~LastNumber();
    // The LastNum column of a kind word ("Invoice", "Order", "POrder",
    // "Receiver", "Payment", "PaymentVen", "Customer", "Vendor", "Product");
    // empty for any other word.
    static QString columnOfKind(const QString& kind);
    static bool isColumn(const QString& column);

    bool isValid() const { return !m_column.isEmpty(); }
    const QString& column() const { return m_column; }

    // The stored last number (Null when never set). False when LastNum has
    // no row or the read failed (then the provider's errors stay in db).
    static bool read(Database& db, const QString& column, QVariant* value);
    // Stores number as the last one used, adding the LastNum row when the
    // table is empty. Joins the caller's transaction; false on failure.
    static bool write(Database& db, const QString& column, const QString& number);

    // Whether a number is held by a record already (the kind's own lookup,
    // without regard to case).
    using Taken = std::function<bool(const QString&)>;
    // How many numbers a proposal looks at before it gives up.
    static constexpr int MaxProposalSteps = 1000;

    // A new record is being edited: proposes NextNumber of the stored value
    // ("1" when LastNum has no row) and arms the write-back. A proposal that
    // is taken steps on by NextNumber to the first free one; when none is
    // found within MaxProposalSteps (or the steps come round again) the
    // proposal is empty, so the user types one rather than meet a refusal.
    QString startNew(Database& db, const Taken& taken = {});
    // An existing record is being edited: nothing will be written back.
    void startExisting() { m_pending = false; }
    bool pendingWriteBack() const { return m_pending; }

    // Called inside the save's transaction with the number saved: writes it
    // when this is the record's first save. The write-back counts as done
    // only when that transaction commits, so a failed save writes it again
    // at its retry. False on a failed write.
    bool saved(Database& db, const QString& number);

private:
    QString m_column;
    bool m_pending = false;
    std::shared_ptr<int> m_alive;
};
