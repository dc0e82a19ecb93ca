#pragma once
#include <QPlainTextEdit>

// A box of several lines for a comment. Tab leaves it for the next control.
// It holds at most TextLimits::CommentBox characters: typing and pasting stop
// there, and a longer stored text shows cut to that length, read-only (the
// tool tip says so), so the window opens at once whatever the database holds;
// the save asks before it keeps the shown part.
class CommentBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CommentBox(QWidget* parent = nullptr);

    // Shows a value's text; a text the box already shows is not set again, so
    // the cursor stays where the user types.
    void showText(const QString& text);
    // A few lines high, whatever room the window has: the height beyond goes
    // to the window's other parts (its line grid).
    void keepLines(int lines);
    // Whether the value shown was longer than the box holds.
    bool isCut() const { return m_cut; }
    // The text the box holds at most, and what it says of a longer one.
    static int maxLength();
    static QString cutNote(qsizetype length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    qsizetype room() const;

    bool m_cut = false;
    QString m_shown;   // the value last shown (the whole of it, also when cut)
};
