#pragma once
#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;

// The product's picture enlarged ("frmProductImage"): placed and sized as
// it was last left, the picture fills the window with Stretch on; any key
// or a double click closes it.
class ProductImageWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProductImageWindow(const QImage& picture, QWidget* parent = nullptr);

    QCheckBox* stretch() const { return m_stretch; }
    QLabel* image() const { return m_image; }

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QImage m_picture;
    QLabel* m_image;
    QCheckBox* m_stretch;
};
