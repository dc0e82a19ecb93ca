/*
 * Turns an editor window's member map into an EditorRequest and back. fromMembers resolves the
 * kind first, because the kind names the members that hold the key and the party. Only an unknown
 * kind or a key that is not a whole number makes it refuse. members rebuilds a map in the form an
 * opener would set it.
 */
#include "documents/editor/editorrequest.h"
#include "documents/editor/documentkind.h"

namespace {

// A whole number given as a number or as text; nothing for any other text.
std::optional<qint32> wholeNumber(const QVariant& v, qint32 fallback)
{
    // A missing or null value gives the fallback. Text is trimmed before parsing, so " 12 " gives
    // 12, while "12a" gives nothing.
    if (!v.isValid() || v.isNull())
        return fallback;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint32 n = v.toString().trimmed().toInt(&ok);
        return ok ? std::optional<qint32>(n) : std::nullopt;
    }
    bool ok = false;
    const qint32 n = v.toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

}

std::optional<EditorRequest> EditorRequest::fromMembers(const QVariantMap& members, QString* error)
{
    EditorRequest r;
    r.kind = members.value(QStringLiteral("pbRegim")).toString();
    const DocumentKind* kind = DocumentKinds::find(r.kind);
    if (!kind) {
        *error = QStringLiteral("Unknown kind of document: %1").arg(r.kind);
        return std::nullopt;
    }
    const QVariant keyValue = members.value(kind->keyMember);
    const std::optional<qint32> key = wholeNumber(keyValue, -1);
    if (!key) {
        *error = QStringLiteral("The key \"%1\" is not a number.").arg(keyValue.toString());
        return std::nullopt;
    }
    r.key = *key;
    // When pbNew is absent it follows the key: -1 or 0 means new, and 7 means stored.
    r.isNew = members.value(QStringLiteral("pbNew"), r.key <= 0).toBool();
    // A party that is not a number falls back to -1 instead of refusing the request.
    r.party = wholeNumber(members.value(kind->partyMember), -1).value_or(-1);
    // A payment's own key is pbPaymentKey; pbInvKey is then the document it pays.
    if (kind->keyMember != QLatin1String("pbInvKey"))
        r.document = wholeNumber(members.value(QStringLiteral("pbInvKey")), -1).value_or(-1);
    return r;
}

QVariantMap EditorRequest::members() const
{
    QVariantMap m{{QStringLiteral("pbRegim"), kind}, {QStringLiteral("pbNew"), isNew},
                  {QStringLiteral("pbNeedSave"), false}};
    const DocumentKind* k = DocumentKinds::find(kind);
    if (!k)
        return m;
    // An unknown kind returns only pbRegim, pbNew and pbNeedSave; a text-key kind gets its key
    // back as text.
    m.insert(k->keyMember, k->textKey ? QVariant(QString::number(key)) : QVariant(key));
    m.insert(k->partyMember, party);
    if (k->keyMember != QLatin1String("pbInvKey"))
        m.insert(QStringLiteral("pbInvKey"), document);
    return m;
}
