#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Database;
class DocumentServices;
class HeaderBinder;
struct PartyTable;

// What a chosen party brings into one editor's header.
struct PartyPolicy {
    // Party column -> header column, each through BlankToSpace.
    QList<QPair<QString, QString>> pickedCopy;   // chosen in the picker
    QList<QPair<QString, QString>> typedCopy;    // typed by its number
    // The party's yes/no column that, when set, copies its Comments into
    // the header's (picker only; "" never).
    QString commentsFlag;
    // Header columns that become one blank when a typed number names no party.
    QStringList typedNotFoundBlank;
};

// The party (customer or vendor) of a document: its number and name boxes
// (not bound to the header), the choice through the card picker (with the
// hold warning) and by a typed number (without it).
class PartyChooser {
public:
    PartyChooser(const PartyTable& table, HeaderBinder& header, QString partyColumn, Database& db,
                 DocumentServices& services, PartyPolicy policy);

    // Fills the two boxes from the header's party.
    void load();
    QString number() const { return m_number; }
    QString name() const { return m_name; }
    void setNumberText(const QString& text) { m_number = text; }
    bool locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    // The picker; true when a party was chosen.
    bool pick();
    // Leaving the number box: the party whose number is the trimmed text
    // (case ignored). No party: the header's party becomes -1 and both boxes
    // one blank. A blank text changes nothing. True when anything changed.
    bool typed();

    QVariantMap partyByKey(qint32 key);

private:
    const PartyTable& m_table;
    HeaderBinder& m_header;
    QString m_partyColumn;
    Database& m_db;
    DocumentServices& m_services;
    PartyPolicy m_policy;
    QString m_number;
    QString m_name;
    bool m_locked = false;
};
