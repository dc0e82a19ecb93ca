/*
 * Writes an EditorOutcome onto a window as dynamic properties and reads it back, using the kind's
 * own member names for the key and the number.
 */
#include "documents/editor/editoroutcome.h"
#include "documents/editor/documentkind.h"
#include <QObject>
#include <QVariant>

void EditorOutcome::publish(QObject& window, const DocumentKind& kind) const
{
    window.setProperty("pbNeedSave", needSave);
    window.setProperty("pbNew", isNew);
    // A kind with a text key stores the key as decimal text, so 42 is stored as "42"; read parses
    // either form back with trimmed toInt.
    window.setProperty(kind.keyMember.toLatin1().constData(),
                       kind.textKey ? QVariant(QString::number(key)) : QVariant(key));
    window.setProperty(kind.numberMember.toLatin1().constData(), number);
    window.setProperty("pbRepeat", repeat);
}

EditorOutcome EditorOutcome::read(const QObject& window, const DocumentKind& kind)
{
    EditorOutcome o;
    o.needSave = window.property("pbNeedSave").toBool();
    // A window that never set pbNew reads as not new, unlike the struct default of true; a key
    // that does not parse reads as -1.
    o.isNew = window.property("pbNew").isValid() ? window.property("pbNew").toBool() : false;
    bool ok = false;
    const qint32 key = window.property(kind.keyMember.toLatin1().constData()).toString().trimmed().toInt(&ok);
    o.key = ok ? key : -1;
    o.number = window.property(kind.numberMember.toLatin1().constData()).toString();
    o.repeat = window.property("pbRepeat").toBool();
    return o;
}
