#pragma once
#include <QString>
#include <QtGlobal>

// The part of a read-only value a screen reader asks for by offsets; an end
// below 0 means to the end, as the accessibility text interface has it.
inline QString textSlice(const QString& all, int startOffset, int endOffset)
{
    startOffset = qBound(0, startOffset, int(all.size()));
    endOffset = endOffset < 0 ? int(all.size()) : qBound(startOffset, endOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}
