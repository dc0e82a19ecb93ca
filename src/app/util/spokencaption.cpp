/*
 * Strips a caption's shortcut markers, then its blanks and closing colons, for reading aloud.
 */
#include "app/util/spokencaption.h"
#include <QRegularExpression>

QString SpokenCaption::of(const QString& caption)
{
    QString text = caption;
    // Drops each "&" not followed by another, so "&&" keeps one "&".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return ofName(text);
}

QString SpokenCaption::ofName(const QString& name)
{
    QString text = name.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}
