/*
 * Writes a caption without its shortcut marks, then tidies its blanks and closing colons; spoken
 * chains the two steps.
 */
#include "app/util/captiontext.h"

QString CaptionText::withoutMark(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An "&" is dropped and the next character kept, so "&&" yields one "&" and a final lone
        // "&" stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}

QString CaptionText::spoken(const QString& caption)
{
    return spokenName(withoutMark(caption));
}

QString CaptionText::spokenName(const QString& name)
{
    QString text = name.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}
