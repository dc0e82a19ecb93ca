#pragma once
#include <QDate>
#include <QPoint>
#include <QString>
#include <optional>

class QWidget;

// The date picker of an editor's date boxes: one new picker per request,
// starting at the box's date (today for a text that is no date), placed
// where the widget asks; the date counts only when the user confirmed it.
// A click, a key, the calendar button and a double click all come here
// once, so a double click never opens a second picker after the first.
class DateBox {
public:
    static std::optional<QDate> choose(const QString& boxText, const QPoint& place = {}, QWidget* parent = nullptr);
};
