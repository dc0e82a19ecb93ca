#pragma once
#include "app/db/database.h"
#include <QDate>
#include <QList>

// The statement of party "C001" "Acme" over 2024-02-01 to 2024-03-31:
// documents N1 of 2024-01-10 (100), N2 of 2024-02-01 (200, "first of
// February"), N3 of 2024-03-31 at 10:30 (300) and N4 of 2024-04-01 (400);
// payments P1 of 2024-01-20 (50) and P2 of 2024-02-15 (120, "by cheque",
// applied to N2 in two rows of 70 and 50). Around it: another party's
// document and payment in the period, and an application of the other
// document kind ("Order"/"POrder") whose key equals N3's. Own company "Own Co".
namespace StatementFixture {

struct Party {
    const char* kind;         // "Customer" or "Vendor"
    const char* partyTable;
    const char* partyKey;
    const char* partyNumber;
    const char* documents;
    const char* documentKey;
    const char* documentNumber;
    const char* documentParty;
    const char* payments;
    const char* details;
    const char* applied;      // Payment value of rows applied to the documents
    const char* otherApplied; // ... to the other kind
    const char* numberHead;
};

const QList<Party>& parties();

constexpr qint32 partyKey = 1;
inline const QDate from{2024, 2, 1};
inline const QDate to{2024, 3, 31};

void insert(Database& db, const Party& party);
// Empties every table the fixture writes.
void clear(Database& db);
}
