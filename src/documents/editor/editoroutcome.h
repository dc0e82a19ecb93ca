#pragma once
#include <QString>

class QObject;
struct DocumentKind;

// What an editor tells its opener after the modal show: whether it saved,
// whether the record is still new, its key and number, and whether the
// user asked for another new record. The window carries them as properties
// under the members' names (pbNeedSave, pbNew, the kind's key and number
// members, pbRepeat), which the lists read.
struct EditorOutcome {
    bool needSave = false;
    bool isNew = true;
    qint32 key = -1;
    QString number;
    bool repeat = false;

    void publish(QObject& window, const DocumentKind& kind) const;
    static EditorOutcome read(const QObject& window, const DocumentKind& kind);
};
