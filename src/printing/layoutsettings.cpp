/*
 * Holds one kind's settings section as a map keyed by trimmed, lower-case names, and turns its
 * texts into captions, switches and fonts, falling back to the reader's defaults. read parses the
 * section once and adds the logo path. The static converters never fail and are shared by every
 * reader. hasLabel6 and seedStatementCaptions read and write the file itself, not a snapshot.
 */
#include "printing/layoutsettings.h"
#include "app/settings/inifile.h"
#include "app/settings/settingskeys.h"
#include <QRegularExpression>
#include <algorithm>

LayoutSettings LayoutSettings::read(const QString& iniPath, const QString& kind, LayoutReader reader)
{
    QHash<QString, QString> values;
    for (const auto& [key, value] : IniFile(iniPath).readSection(kind))
        values.insert(key, value);
    return LayoutSettings(kind, reader, values, Ini::Logo().read(iniPath));
}

LayoutSettings::LayoutSettings(const QString& kind, LayoutReader reader, const QHash<QString, QString>& values,
                               const QString& logoPath)
    : m_kind(kind)
    , m_family(LayoutDefaults::familyOf(kind))
    , m_reader(reader)
    , m_logoPath(logoPath)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_values.insert(it.key().trimmed().toLower(), it.value());
}

bool LayoutSettings::contains(const QString& key) const
{
    return m_values.contains(key.trimmed().toLower());
}

QString LayoutSettings::value(const QString& key, const QString& defaultValue) const
{
    return m_values.value(key.trimmed().toLower(), defaultValue);
}

QString LayoutSettings::captionKey(int index)
{
    return QStringLiteral("Label%1").arg(index);
}

QString LayoutSettings::checkKey(int index)
{
    return QStringLiteral("Check%1").arg(index);
}

QString LayoutSettings::fontKey(int n, const char* part)
{
    return QStringLiteral("Font%1%2").arg(n).arg(QLatin1String(part));
}

QString LayoutSettings::caption(int index) const
{
    return caption(index, LayoutDefaults::caption(m_kind, m_reader, index).value_or(QString()));
}

QString LayoutSettings::caption(int index, const QString& defaultValue) const
{
    return value(captionKey(index), defaultValue);
}

bool LayoutSettings::switchOn(int index) const
{
    // Only the number 1 counts: "1" and "1.0" are on, "2" and "True" off.
    return toSwitch(value(checkKey(index), QString())) == 1;
}

LayoutFont LayoutSettings::font(int n) const
{
    const LayoutDefaults::Font d = LayoutDefaults::font(m_family, m_reader, n);
    const auto text = [&](const char* part) { return value(fontKey(n, part), QString()); };
    LayoutFont f;
    // A blank face name would leave the choice to the toolkit.
    f.name = text("Name").trimmed().isEmpty() ? QStringLiteral("Arial") : text("Name");
    f.size = toSize(text("Size"), d.size);
    f.bold = toTruth(text("Bold"), d.bold);
    // Italic, strikethrough and underline default to false whatever the reader.
    f.italic = toTruth(text("Italic"), false);
    f.strikethru = toTruth(text("Strikethru"), false);
    f.underline = toTruth(text("Underline"), false);
    f.color = toColor(text("Color"));
    return f;
}

double LayoutSettings::toSize(const QString& text, double defaultValue)
{
    // The leading number is taken: "12pt" gives 12 and ".5" gives 0.5, "-3" is rejected below, and
    // "pt" gives the default.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return defaultValue;
    const double size = m.captured(0).trimmed().toDouble();
    return size > 0 ? size : defaultValue;
}

bool LayoutSettings::toTruth(const QString& text, bool defaultValue)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    // "0.0" is false, "2" true, and "yes" gives the default.
    return ok ? n != 0 : defaultValue;
}

quint32 LayoutSettings::toColor(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    // "255" gives 255; "-1", "16777216" and "red" give 0.
    return ok && n >= 0 && n <= 0xFFFFFF ? quint32(n) : 0;
}

double LayoutSettings::toSwitch(const QString& text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    return ok ? n : 0;
}

bool LayoutSettings::hasLabel6(const QString& iniPath, const QString& kind)
{
    const QString label6 = captionKey(6);
    const QList<QPair<QString, QString>> values = IniFile(iniPath).readSection(kind);
    // The key is compared without regard to case but untrimmed, unlike the snapshot's lookup.
    return std::any_of(values.cbegin(), values.cend(), [&](const auto& pair) {
        return pair.first.compare(label6, Qt::CaseInsensitive) == 0;
    });
}

void LayoutSettings::seedStatementCaptions(const QString& iniPath, const QString& kind)
{
    // A section that already has Label6 is left as it is; otherwise the captions are written as
    // Label0 onward.
    if (hasLabel6(iniPath, kind))
        return;
    QList<QPair<QString, QString>> values;
    const QStringList captions = Ini::StatementCaptions();
    for (int i = 0; i < captions.size(); ++i)
        values.append({captionKey(i), captions[i]});
    IniFile(iniPath).writeKeys(kind, values);
}
