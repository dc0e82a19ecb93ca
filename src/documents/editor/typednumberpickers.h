#pragma once
#include "documents/editor/documentpickers.h"

class Database;

// Pickers without windows: the user types the number (or the text) into an
// input box, and the number is looked up without regard to case. An
// unknown number or Cancel chooses nothing. They stand in where the lists
// have no picker of a kind.
class TypedNumberPickers : public DocumentPickers {
public:
    // The database the numbers are looked up in; nullptr: the shared connection.
    explicit TypedNumberPickers(Database* database = nullptr)
        : m_db(database)
    {
    }

    qint32 pickCard(const QString& regim, qint32 currentKey) override;
    qint32 pickDocument(const QString& regim, qint32 party) override;
    std::optional<QString> askFind() override;

    // The key of the record of a kind whose number is `number`; 0 when none.
    static qint32 keyOfNumber(Database& db, const QString& kind, const QString& number, qint32 party = -1);

private:
    qint32 askNumber(const QString& regim, qint32 party);

    Database* m_db;
};
