#pragma once
#include <QAccessibleWidget>

class CalendarGrid;

// What a screen reader is told of the date picker's month grid: a control
// named by its accessible name ("Day") whose value, read as its text, is the
// day it holds in the form the date boxes show. The grid draws its days
// itself, so without this the bus saw an unnamed filler with nothing to read.
// The grid tells each new day as a change of this text (CalendarGrid::refresh).
class CalendarGridAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CalendarGridAccessible(CalendarGrid* grid);

    // Puts this account in place of Qt's for every grid asked for from now on; once.
    static void install();

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;

    // The day as read-only text: no selection, no caret to move.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QString day() const;
};
