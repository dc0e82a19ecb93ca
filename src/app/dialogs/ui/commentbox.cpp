/*
 * A plain-text box that caps what it holds at maxLength characters. A value comes in through
 * showText. A longer value is kept whole in m_shown, shown cut and made read-only, and its tool
 * tip and accessible description give both lengths. While the box is editable, keyPressEvent and
 * insertFromMimeData both ask room() how many more characters fit, and a selection counts as space
 * the input will replace. Typing past the limit is refused with a beep, and a paste keeps only the
 * part that fits.
 */
#include "app/dialogs/ui/commentbox.h"
#include "app/util/textlimits.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>

CommentBox::CommentBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

int CommentBox::maxLength()
{
    return TextLimits::CommentBox;
}

QString CommentBox::cutNote(qsizetype length)
{
    return QStringLiteral("This text holds %1 characters; the box shows the first %2 and cannot change it.")
        .arg(QLocale().toString(qlonglong(length)), QLocale().toString(maxLength()));
}

void CommentBox::keepLines(int lines)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Line spacing times the lines, plus both frame edges and 8 pixels: 3 lines at 16 pixels a
    // line with a 1-pixel frame give 48 + 2 + 8 = 58.
    setFixedHeight(fontMetrics().lineSpacing() * lines + 2 * frameWidth() + 8);
}

void CommentBox::showText(const QString& text)
{
    const bool cut = text.size() > maxLength();
    // A cut value is compared with the whole value kept in m_shown, since the box holds only its
    // head. An uncut value is compared with what the box holds now, so a box the user has edited
    // is set again.
    if (cut == m_cut && (cut ? text == m_shown : text == toPlainText()))
        return;
    if (cut != m_cut) {
        setReadOnly(cut);
        // A cut text is seldom prose: breaking anywhere lays it out at once.
        setWordWrapMode(cut ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
    setToolTip(cut ? cutNote(text.size()) : QString());
    setAccessibleDescription(toolTip());
    m_cut = cut;
    m_shown = cut ? text : QString();
    setPlainText(cut ? text.left(maxLength()) : text);
}

qsizetype CommentBox::room() const
{
    const qsizetype held = document()->characterCount() - 1;   // without the closing paragraph mark
    // Selected text will be replaced, so it counts as room: with a limit of 100, 98 characters
    // held and 5 selected, room is 7.
    return maxLength() - held + textCursor().selectedText().size();
}

void CommentBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Only printable text and Return or Enter count as adding, so Backspace, arrows and shortcuts
    // still work in a full box.
    const bool adds = !typed.isEmpty() && (typed.at(0).isPrint() || event->key() == Qt::Key_Return
                                            || event->key() == Qt::Key_Enter);
    if (adds && !isReadOnly() && room() < typed.size()) {
        QApplication::beep();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CommentBox::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText())
        return QPlainTextEdit::insertFromMimeData(source);
    const QString text = source->text();
    const qsizetype fits = std::max<qsizetype>(0, room());
    if (text.size() <= fits)
        return QPlainTextEdit::insertFromMimeData(source);
    QApplication::beep();
    // What fits of a paste goes in, never megabytes.
    textCursor().insertText(text.left(fits));
}
