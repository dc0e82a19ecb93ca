/*
 * Draws a grey status bar with two sunken panels: a message label on the left and a centred date
 * label on the right. The layout is worked out in twips so the proportions follow the screen
 * resolution. setStext stores the message and setNotice overrides it while the notice is not
 * empty, and both show their text through showText. Each resize recomputes the panels through
 * layoutFor, converts them to pixels and fills in the date from the application clock.
 */
#include "app/dialogs/ui/statusline.h"
#include "app/core/appcontext.h"
#include "app/util/twips.h"
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    m_messagePanel = new QFrame(this);
    m_messagePanel->setObjectName(QStringLiteral("Picture1"));
    m_messagePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_datePanel = new QFrame(this);
    m_datePanel->setObjectName(QStringLiteral("Picture2"));
    m_datePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_message = new QLabel(m_messagePanel);
    m_message->setObjectName(QStringLiteral("Label1"));
    m_date = new QLabel(m_datePanel);
    m_date->setObjectName(QStringLiteral("Label2"));
    m_date->setAlignment(Qt::AlignCenter);
}

QString StatusLine::Stext() const
{
    return m_text;
}

void StatusLine::setStext(const QString& text)
{
    // The message is stored even while a notice covers it, so it comes back once the notice is
    // emptied.
    m_text = text;
    if (m_notice.isEmpty())
        showText(text);
}

void StatusLine::setNotice(const QString& text)
{
    m_notice = text;
    showText(text.isEmpty() ? m_text : text);
}

void StatusLine::showText(const QString& text)
{
    m_message->setText(text);
    // The panel cuts a long text: the whole of it in the tooltip and for a screen reader.
    m_message->setToolTip(text);
    m_message->setAccessibleDescription(text);
}

void StatusLine::setFtext(bool bold)
{
    QFont f = m_message->font();
    f.setBold(bold);
    m_message->setFont(f);
}

StatusLine::Layout StatusLine::layoutFor(int w, int h)
{
    Layout l;
    // Example: for w = 6000 and h = 345 twips the message panel is (30, 30, 4500, 285). dateLeft
    // is then 30 + 4500 + 30 = 4560, and the date panel is 6000 - 4560 - 345 = 1095 twips wide.
    l.messagePanel = QRect(30, 30, w * 3 / 4, h - 60);
    const int dateLeft = l.messagePanel.left() + l.messagePanel.width() + 30;
    // A square of side h stays free at the right end.
    l.datePanel = QRect(dateLeft, 30, w - dateLeft - h, h - 60);
    return l;
}

double StatusLine::twipsPerPixel() const
{
    return Twips::perPixel(this);
}

QSize StatusLine::sizeHint() const
{
    // The bar is 345 twips tall. At 15 twips a pixel that is qRound(345 / 15) = 23 pixels.
    return QSize(400, qRound(345 / twipsPerPixel()));
}

void StatusLine::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double tpp = twipsPerPixel();
    // The widget's pixel size is turned into twips for layoutFor, and the lambda below turns each
    // rectangle back into pixels.
    const Layout l = layoutFor(qRound(width() * tpp), qRound(height() * tpp));
    auto px = [tpp](const QRect& r) {
        return QRect(qRound(r.x() / tpp), qRound(r.y() / tpp), qRound(r.width() / tpp), qRound(r.height() / tpp));
    };
    m_messagePanel->setGeometry(px(l.messagePanel));
    m_datePanel->setGeometry(px(l.datePanel));
    const QRect mp = m_messagePanel->geometry();
    // Each label sits 20 twips below its panel's top and is 40 twips shorter than the panel. The
    // message label is also inset 60 twips from the left.
    m_message->setGeometry(qRound(60 / tpp), qRound(20 / tpp), mp.width(), mp.height() - qRound(40 / tpp));
    const QRect dp = m_datePanel->geometry();
    m_date->setGeometry(0, qRound(20 / tpp), dp.width(), dp.height() - qRound(40 / tpp));
    // The date is written as MM/dd/yy and changes only when the bar is resized.
    m_date->setText(appClock().today().toString(QStringLiteral("MM/dd/yy")));
}
