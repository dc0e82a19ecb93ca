/*
 * Shows a product picture in a dialog that reopens at the place and size it was last left. fit()
 * sizes the image label to the window less its margins and redraws the picture, at natural size or
 * stretched, both on each resize and on each toggle of Stretch. Any key or a double click accepts,
 * and done() stores the place and size before closing.
 */
#include "documents/cards/ui/productimagewindow.h"
#include "app/settings/settingskeys.h"
#include "documents/cards/ui/cardplacement.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace {
// The margin the picture keeps to the window's edges (40 twips at 96 dpi).
constexpr int kMargin = 3;
}

ProductImageWindow::ProductImageWindow(const QImage& picture, QWidget* parent)
    : QDialog(parent)
    , m_picture(picture)
    , m_image(new QLabel(this))
    , m_stretch(new QCheckBox(QStringLiteral("Stretch"), this))
{
    setObjectName(QStringLiteral("frmProductImage"));
    setWindowTitle(QString());
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    m_image->setObjectName(QStringLiteral("imgProduct"));
    m_image->setAccessibleName(QStringLiteral("Picture"));
    m_image->setFrameShape(QFrame::Box);
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The image starts below the check box, one margin lower than the check box's height.
    m_image->move(0, m_stretch->sizeHint().height() + kMargin);
    m_stretch->setObjectName(QStringLiteral("chkStretch"));
    m_stretch->move(kMargin, 0);
    // With no focus, the check box takes no keys, so every key press reaches keyPressEvent and
    // closes the window.
    m_stretch->setFocusPolicy(Qt::NoFocus);
    connect(m_stretch, &QCheckBox::toggled, this, [this] { fit(); });
    const SettingEntry w = Reg::ProductImageWidth(), h = Reg::ProductImageHeight();
    CardPlacement::restore(*this, Reg::ProductImageLeft(), Reg::ProductImageTop(), &w, &h);
    fit();
}

void ProductImageWindow::fit()
{
    // qMax keeps the size from going negative: with a width of 100, x at 0 and a margin of 3 the
    // label is 97 wide, and a window narrower than its margins gives 0.
    m_image->resize(qMax(0, width() - m_image->x() - kMargin), qMax(0, height() - m_image->y() - kMargin));
    if (m_picture.isNull()) {
        m_image->clear();
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(m_picture);
    // Stretch scales to the label's size without keeping the aspect ratio; unchecked, the picture
    // is drawn at full size from the top-left and clipped.
    m_image->setPixmap(m_stretch->isChecked() ? pixmap.scaled(m_image->size()) : pixmap);
}

void ProductImageWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fit();
}

// Every key, Esc included, ends the dialog as accepted.
void ProductImageWindow::keyPressEvent(QKeyEvent*)
{
    accept();
}

void ProductImageWindow::mouseDoubleClickEvent(QMouseEvent*)
{
    accept();
}

void ProductImageWindow::done(int result)
{
    const SettingEntry w = Reg::ProductImageWidth(), h = Reg::ProductImageHeight();
    CardPlacement::store(*this, Reg::ProductImageLeft(), Reg::ProductImageTop(), &w, &h);
    QDialog::done(result);
}
