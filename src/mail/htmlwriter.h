#pragma once
#include <QByteArray>
#include <QString>

// Turns a page into what is written: pure ASCII, every character above 127
// as a numeric reference, so the page's declared character set holds
// whatever letters the data has and no character is lost.
class HtmlWriter {
public:
    static QString ascii(const QString& page);
    // The bytes of a file holding the page, with the line break after it.
    static QByteArray fileBytes(const QString& page);
    // Writes those bytes to the file, replacing it only once all are
    // written; the reason when that failed, else "".
    static QString save(const QString& path, const QString& page);
};
