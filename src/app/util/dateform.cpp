#include "app/util/dateform.h"
#include <QLocale>

namespace {

constexpr int kFirstTwoDigitYear = 1930;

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

}

DateForm DateForm::localeShort()
{
    return DateForm();
}

QString DateForm::pattern() const
{
    if (!m_pattern.isEmpty())
        return m_pattern;
    // The C locale has no country's order: the C library's own short form.
    const QLocale locale;
    return locale.language() == QLocale::C ? QStringLiteral("MM/dd/yy") : locale.dateFormat(QLocale::ShortFormat);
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
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso;
    const QLocale locale = this->locale();
    const QString form = pattern();
    QDate d = locale.toDate(t, loosened(form, 2));
    if (d.isValid())
        return d.year() < kFirstTwoDigitYear ? d.addYears(100) : d;
    d = locale.toDate(t, loosened(form, 4));
    // Four year places read "26" as the year 26: that is no date a box holds.
    if (d.isValid() && d.year() >= 100)
        return d;
    return std::nullopt;
}
