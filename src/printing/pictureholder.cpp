#include "printing/pictureholder.h"
#include <QImageReader>

bool PictureHolder::load(const QString& path)
{
    QImageReader reader(path);
    // The picture is turned as the file's own orientation metadata says.
    reader.setAutoTransform(true);
    m_image = reader.read();
    return !m_image.isNull();
}
