/*
 * Loads template pictures through a cache keyed by the trimmed path: picture looks the key up and,
 * on a miss, has decode read the file and stores the result. A null result is stored too, so a
 * path that failed is not read again until clear().
 */
#include "templates/templatepictures.h"
#include <QFile>
#include <QImageReader>
#include <filesystem>

namespace {

std::shared_ptr<PictureHolder> decode(const QString& path)
{
    std::error_code ec;
    const std::filesystem::path p(path.toStdString());
    // A FIFO or a device would block the reader: regular files only.
    if (!std::filesystem::is_regular_file(p, ec) || ec)
        return nullptr;
    const auto size = std::filesystem::file_size(p, ec);
    if (ec || size > static_cast<std::uintmax_t>(TemplatePictures::MaxFileSize))
        return nullptr;
    QImageReader reader(path);
    // The limit is in megabytes; an image needing more gives a null image and so a null holder.
    reader.setAllocationLimit(TemplatePictures::AllocationLimitMb);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    return std::make_shared<PictureHolder>(image);
}

}

std::shared_ptr<PictureHolder> TemplatePictures::picture(const QString& path)
{
    const QString key = path.trimmed();
    if (key.isEmpty())
        return nullptr;
    const auto found = m_pictures.constFind(key);
    if (found != m_pictures.constEnd())
        return *found;
    auto holder = decode(key);
    m_pictures.insert(key, holder);
    return holder;
}
