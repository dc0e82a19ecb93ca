#pragma once
#include "documents/editor/documentpickers.h"

class Database;
struct Session;

// Pickers without windows: the user types the number (or the text) into an
// input box, and the number is looked up without regard to case. An
// unknown number or Cancel chooses nothing. They stand in where the lists
// have no picker of a kind.
class TypedNumberPickers : public DocumentPickers {
public:
    // The numbers are looked up on the session's connection as it is at
    // each choice, or always in one database.
    explicit TypedNumberPickers(const Session& session)
        : m_session(&session)
    {
    }
    explicit TypedNumberPickers(Database& database)
        : m_db(&database)
    {
    }

    qint32 pickCard(const QString& regim, qint32 currentKey) override;
    qint32 pickDocument(const QString& regim, qint32 party) override;
    std::optional<QString> askFind() override;

    // The key of the record of a kind whose number is `number`; 0 when none.
    static qint32 keyOfNumber(Database& db, const QString& kind, const QString& number, qint32 party = -1);

private:
    qint32 askNumber(const QString& regim, qint32 party);

    const Session* m_session = nullptr;
    Database* m_db = nullptr;
};
