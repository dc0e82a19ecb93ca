#include "app/settings/inifile.h"
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace {

bool isSectionLine(const QString& trimmed, QString* name)
{
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

bool keyOf(const QString& line, QString* key)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2) {
        const QChar f = v.front();
        if ((f == QLatin1Char('"') || f == QLatin1Char('\'')) && v.back() == f)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

QString trimTrailing(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

}

IniFile::IniFile(const QString& path)
    : m_path(path)
{
}

bool IniFile::loadLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return true;
}

QString IniFile::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    QStringList lines;
    if (!loadLines(m_path, lines))
        return trimTrailing(defaultValue);
    // Only the first section of that name counts, as for the writer below.
    bool inSection = false;
    for (const QString& line : lines) {
        QString name;
        if (isSectionLine(line.trimmed(), &name)) {
            if (inSection)
                break;
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection)
            continue;
        QString k;
        if (keyOf(line, &k) && sameName(k, key))
            return unquote(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    }
    return trimTrailing(defaultValue);
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) const
{
    QStringList lines;
    if (!loadLines(m_path, lines))
        lines.clear();   // unreadable or garbled: replaced whole

    // Values live on one line: line breaks would split them.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString newLine = key.trimmed() + QLatin1Char('=') + v;

    qsizetype sectionStart = -1;   // index of the section line
    qsizetype lastInSection = -1;  // last non-blank line of the section
    bool inSection = false;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        QString name;
        if (isSectionLine(lines[i].trimmed(), &name)) {
            if (inSection)
                break;
            inSection = sameName(name, section);
            if (inSection) {
                sectionStart = i;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
        QString k;
        if (keyOf(lines[i], &k) && sameName(k, key)) {
            lines[i] = newLine;
            done = true;
        }
    }
    if (!done) {
        if (sectionStart >= 0) {
            lines.insert(lastInSection + 1, newLine);
        } else {
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
            lines.append(newLine);
        }
    }

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

QList<QPair<QString, QString>> IniFile::readSection(const QString& section) const
{
    QList<QPair<QString, QString>> out;
    QSet<QString> seen;   // lower-case names
    QStringList lines;
    if (!loadLines(m_path, lines))
        return out;
    bool inSection = false;
    for (const QString& line : lines) {
        QString name;
        if (isSectionLine(line.trimmed(), &name)) {
            if (inSection)
                break;
            inSection = sameName(name, section);
            continue;
        }
        QString k;
        if (!inSection || !keyOf(line, &k))
            continue;
        // A repeated key: the first line holds, as for read().
        const QString lower = k.toLower();
        if (seen.contains(lower))
            continue;
        seen.insert(lower);
        out.append({k, unquote(line.mid(line.indexOf(QLatin1Char('=')) + 1))});
    }
    return out;
}

namespace {

// Sets one key of a section in the file's lines, as IniFile::write does.
void putKey(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString newLine = key.trimmed() + QLatin1Char('=') + v;

    qsizetype sectionStart = -1;
    qsizetype lastInSection = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionLine(lines[i].trimmed(), &name)) {
            if (inSection)
                break;
            inSection = sameName(name, section);
            if (inSection)
                sectionStart = lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
        QString k;
        if (keyOf(lines[i], &k) && sameName(k, key)) {
            lines[i] = newLine;
            return;
        }
    }
    if (sectionStart >= 0) {
        lines.insert(lastInSection + 1, newLine);
        return;
    }
    if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
        lines.append(QString());
    lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
    lines.append(newLine);
}

}

bool IniFile::writeKeys(const QString& section, const QList<QPair<QString, QString>>& values) const
{
    QStringList lines;
    if (!loadLines(m_path, lines))
        lines.clear();   // unreadable or garbled: replaced whole
    for (const auto& [key, value] : values)
        putKey(lines, section, key, value);

    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (out.write(bytes) != bytes.size())
        return false;
    return out.commit();
}

QString ReadINI(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    return IniFile(file).read(section, key, defaultValue);
}

bool WriteINI(const QString& file, const QString& section, const QString& key, const QString& value)
{
    return IniFile(file).write(section, key, value);
}
