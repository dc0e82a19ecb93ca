#pragma once
#include <QString>
#include <QVariantMap>
#include <optional>

// What an opener asks of an editor, typed: the members it sets before the
// show (the kind word, the key, new or stored, a preset party, a document
// a new payment is made for) turned into numbers at the boundary.
struct EditorRequest {
    QString kind;             // pbRegim
    qint32 key = -1;          // -1 for a new record
    bool isNew = true;        // pbNew
    qint32 party = -1;        // a party key to preset; -1 none
    qint32 document = -1;     // pbInvKey of a new payment; -1 none

    // Reads the members of an editor's window (see DocumentKind for the
    // member names). A key given as text must be a whole number ("-1" for a
    // new record); anything else is refused with *error set.
    static std::optional<EditorRequest> fromMembers(const QVariantMap& members, QString* error);
    // The members again, as the window's opener would set them.
    QVariantMap members() const;
};
