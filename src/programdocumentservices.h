#pragma once
#include "documents/editor/documentservices.h"

class Database;

// Stand-ins for the pickers and the find dialog until the lists bring
// theirs: the user types the number (or the text) into an input box, and
// the number is looked up without regard to case. An unknown number or
// Cancel chooses nothing. The windows of other subsystems open through the
// window registry; print and preview go to Printing.
class StandInServices : public DocumentServices {
public:
    // The database the numbers are looked up in; nullptr: the shared connection.
    explicit StandInServices(Database* database = nullptr)
        : m_db(database)
    {
    }

    qint32 pickCard(const QString& regim, qint32 currentKey) override;
    qint32 pickDocument(const QString& regim, qint32 party) override;
    std::optional<QString> askFind() override;
    bool showPayments(const QString& mode, qint32 key, const QString& number, qint32 party) override;
    void output(Output what, const QString& kind, qint32 key) override;
    void labelOutput(LabelOutput what, const QString& kind, const ProductLabel& product) override;

    // The key of the record of a kind whose number is `number`; 0 when none.
    static qint32 keyOfNumber(Database& db, const QString& kind, const QString& number, qint32 party = -1);

private:
    qint32 askNumber(const QString& regim, qint32 party);

    Database* m_db;
};
