#pragma once
#include <QString>
#include <QtGlobal>

// One of a kind's six fonts as the settings file keeps it: seven values read
// and written together.
struct LayoutFont {
    QString name = QStringLiteral("Arial");
    double size = 10;   // points, may hold a fraction
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    quint32 color = 0;  // 24-bit value, red in the low byte

    bool operator==(const LayoutFont&) const = default;
};
