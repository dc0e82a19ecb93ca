#pragma once
#include <QRect>
#include <QWidget>

class QFrame;
class QLabel;

// The status line at the bottom of a window: a message on the left, today's
// date on the right.
class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    QString Stext() const;
    void setStext(const QString& text);
    // Shown in place of the message while not empty; the message stays and
    // shows again once the notice is emptied.
    void setNotice(const QString& text);
    QString notice() const { return m_notice; }
    // Bold message (this one and every later one) while true.
    void setFtext(bool bold);

    // Where the two panels lie in a control of w by h twips.
    struct Layout {
        QRect messagePanel;
        QRect datePanel;
    };
    static Layout layoutFor(int widthTwips, int heightTwips);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows a message or a notice in the left panel.
    void showText(const QString& text);
    double twipsPerPixel() const;
    QFrame* m_messagePanel;
    QFrame* m_datePanel;
    QLabel* m_message;
    QLabel* m_date;
    QString m_text;
    QString m_notice;
};
