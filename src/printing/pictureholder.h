#pragma once
#include <QImage>
#include <QString>

// A hidden picture holder of a preview window: holds at most one picture,
// which picture items of the display list paint.
class PictureHolder {
public:
    PictureHolder() = default;
    explicit PictureHolder(const QImage& image) : m_image(image) {}

    // Loads a picture file; on failure the holder is left empty.
    bool load(const QString& path);
    void setImage(const QImage& image) { m_image = image; }
    void clear() { m_image = QImage(); }
    bool isEmpty() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};
