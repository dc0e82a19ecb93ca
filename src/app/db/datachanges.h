#pragma once
#include <QObject>

// Tells every open list that records were saved, wherever the save came
// from (an editor opened from a list, a payment saved from a document's
// payments window), so each list shows what stands without a Refresh.
class DataChanges : public QObject {
    Q_OBJECT
public:
    static DataChanges& instance();
    static void notifySaved() { emit instance().saved(); }

signals:
    void saved();
};
