#include "app/util/dateform.h"
#include "app/core/appcontext.h"
#include <QCalendar>
#include <QLocale>

namespace {

// The years two digits may stand for, around this year.
constexpr int kYearsBack = 80;
constexpr int kYearsOn = 19;

// The pattern with its year in `digits` digits and its numeric day and
// month in one or two, as a person may type them.
QString loosened(const QString& pattern, int digits)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == QLatin1Char('y'))
            out += QString(digits, QLatin1Char('y'));
        else if ((c == QLatin1Char('d') || c == QLatin1Char('M')) && run <= 2)
            out += c;
        else
            out += pattern.mid(i, run);
        i += run;
    }
    return out;
}

// Right-to-left locales' short forms hold direction marks between their
// numbers, which a person typing the day leaves out and the parser will not
// skip: they are no part of the day, in the form or in the text.
QString withoutMarks(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069);
    });
    return text;
}

}

DateForm DateForm::localeShort()
{
    return DateForm();
}

int DateForm::fullYear(int twoDigits)
{
    const auto& clock = appContext().clock;
    const int last = (clock ? clock->today() : QDate::currentDate()).year() + kYearsOn;
    static_assert(kYearsBack + kYearsOn + 1 == 100);
    return last - ((last - twoDigits) % 100 + 100) % 100;
}

QString DateForm::pattern() const
{
    if (!m_pattern.isEmpty())
        return m_pattern;
    const QLocale locale;
    // Qt's own C form is "d MMM yyyy"; the C library's short form is month first.
    if (locale.language() == QLocale::C)
        return QStringLiteral("MM/dd/yy");
    return locale.dateFormat(QLocale::ShortFormat);
}

QLocale DateForm::locale() const
{
    // A fixed pattern is written alike in every locale.
    return m_pattern.isEmpty() ? QLocale() : QLocale::c();
}

QString DateForm::write(const QDate& date) const
{
    const QLocale locale = this->locale();
    const QString form = pattern();
    const QString text = locale.toString(date, form);
    if (read(text) == date)
        return text;
    QString fullYear = form;
    if (!fullYear.contains(QLatin1String("yyyy")))
        fullYear.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QString whole = locale.toString(date, fullYear);
    // Some locales' digits do not read back: ISO then, which every form reads.
    return read(whole) == date ? whole : date.toString(Qt::ISODate);
}

std::optional<QDate> DateForm::read(const QString& text) const
{
    const QString t = withoutMarks(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso;
    const QLocale locale = this->locale();
    const QString form = withoutMarks(pattern());
    const QString twoDigits = loosened(form, 2);
    QDate d = locale.toDate(t, twoDigits);
    if (d.isValid()) {
        // The parser puts two digits in the 1900s.
        const QDate windowed(fullYear(d.year() % 100), d.month(), d.day());
        return windowed.isValid() ? std::optional<QDate>(windowed) : std::nullopt;
    }
    // 1900 has no 29 February, so the parser refuses "02/29/00"; the Julian
    // calendar's 1900 has one, and the year then read is windowed as any.
    const QCalendar julian(QCalendar::System::Julian);
    const QDate leap = locale.toDate(t, twoDigits, julian);
    if (leap.isValid()) {
        const QCalendar::YearMonthDay parts = julian.partsFromDate(leap);
        if (parts.month == 2 && parts.day == 29) {
            const QDate windowed(fullYear(parts.year % 100), 2, 29);
            return windowed.isValid() ? std::optional<QDate>(windowed) : std::nullopt;
        }
    }
    d = locale.toDate(t, loosened(form, 4));
    // Four year places read "26" as the year 26: that is no date a box holds.
    if (d.isValid() && d.year() >= 100)
        return d;
    return std::nullopt;
}
