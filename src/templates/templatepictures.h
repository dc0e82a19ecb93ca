#pragma once
#include "printing/pictureholder.h"
#include <QHash>
#include <QString>
#include <memory>

// The one loader of template pictures, for the designer and the renderer.
// Picture paths come from template files, which are outside input: only
// regular files up to a size cap are read, decoding is bounded, and each path
// is decoded once into one holder that every image naming it shares.
class TemplatePictures {
public:
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;
    static constexpr int AllocationLimitMb = 256;

    // The picture of a file; null when the path is blank, names no regular
    // file, is too large or holds nothing Qt reads (WMF among them).
    std::shared_ptr<PictureHolder> picture(const QString& path);

    void clear() { m_pictures.clear(); }

private:
    QHash<QString, std::shared_ptr<PictureHolder>> m_pictures;
};
