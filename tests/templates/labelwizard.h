#pragma once
#include "templates/labels/labelbclogic.h"
#include <QSizeF>
#include <QString>

// Letter paper in twips.
inline const QSizeF kLetter(12240, 15840);

// The wizard as it opens, with the code, description and price given.
inline LabelBCLogic wizard(const QString& code = QStringLiteral("A-100"),
                           const QString& description = QStringLiteral("Blue widget"),
                           const QString& price = QStringLiteral("4.80"))
{
    LabelBCLogic logic([] { return QSizeF(11520, 15120); }, [] { return kLetter; });
    logic.load(code, description, price);
    return logic;
}
