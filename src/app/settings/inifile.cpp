/*
 * Reads and rewrites INI-style files line by line, keeping the file's encoding, byte-order mark
 * and line endings. loadText decodes a file into a Text of lines. read and readSection find the
 * first section of a name and the first matching key, comparing both case-insensitively with
 * surrounding white space ignored. write and writeKeys edit the lines through setValue and save
 * them only when something changed, with QSaveFile replacing the file in one step.
 */
#include "app/settings/inifile.h"
#include "app/util/windows1252.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace {

bool isSectionLine(const QString& trimmed, QString* name)
{
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    // Any ']' closes the name and text after it is ignored, so "[Main] ; x" names section Main.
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
    // Lines starting with ';' are comments, and section lines are excluded so that "[a=b]" is
    // never read as a key.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return false;
    // The key is what precedes the first '=', so "k=a=b" has key k and value "a=b".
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

// Only blanks and tabs surround a value; other white space (a no-break space
// ending an enciphered password) belongs to it.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

QString unquote(QString v)
{
    v = trimBlanks(v);
    if (v.size() >= 2) {
        const QChar f = v.front();
        // Quotes are removed only when the same mark opens and closes the value: 'x' gives x,
        // while a double quote closed by a single one stays.
        if ((f == QLatin1Char('"') || f == QLatin1Char('\'')) && v.back() == f)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

QString valueOf(const QString& line)
{
    return unquote(line.mid(line.indexOf(QLatin1Char('=')) + 1));
}

QString trimTrailing(QString s)
{
    // Only defaults pass through this; a value read from the file keeps a trailing no-break space,
    // since trimBlanks strips blanks and tabs alone.
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

}

IniFile::IniFile(const QString& path)
    : m_path(path)
{
}

bool IniFile::loadText(const QString& path, Text& text)
{
    text = Text();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // A stray NUL costs that character, never the file.
    bytes.replace('\0', QByteArray());
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString decoded = decoder.decode(bytes);
    // Text that is not valid UTF-8 is taken as Windows-1252, and the encoding is recorded so that
    // save() can write it back the same way.
    if (decoder.hasError()) {
        decoded = Windows1252::decode(bytes);
        text.encoding = Encoding::Windows1252;
    }
    if (decoded.startsWith(QChar(0xFEFF))) {
        decoded.remove(0, 1);
        text.byteOrderMark = true;
    }
    // CRLF is recorded if it appears anywhere; then every CRLF, lone CR and LF becomes one break,
    // so "a\r\nb\n" loads as a, b and saves with CRLF.
    text.crlf = decoded.contains(QLatin1String("\r\n"));
    decoded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.lines = decoded.split(QLatin1Char('\n'));
    // Drops the empty piece a final newline leaves behind, so save(), which ends every line,
    // restores it rather than adding a blank line.
    if (!text.lines.isEmpty() && text.lines.back().isEmpty())
        text.lines.removeLast();
    return true;
}

bool IniFile::loadLines(const QString& path, QStringList& lines)
{
    Text text;
    const bool ok = loadText(path, text);
    lines = text.lines;
    return ok;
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
            return valueOf(line);
    }
    return trimTrailing(defaultValue);
}

QString IniFile::valueLine(const QString& key, const QString& value)
{
    // Values live on one line: line breaks would split them, a NUL would end them.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v.remove(QChar(0));
    // The reader trims a value: quote one whose own white space would be lost.
    if (!v.isEmpty() && (v.front().isSpace() || v.back().isSpace()))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    return key.trimmed() + QLatin1Char('=') + v;
}

bool IniFile::setValue(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    const QString newLine = valueLine(key, value);

    qsizetype sectionStart = -1;   // index of the section line
    qsizetype lastInSection = -1;  // last non-blank line of the section
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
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
            // Both sides are compared after unquoting, so a value that differs only by quoting is
            // no change; false lets the callers skip the save.
            if (valueOf(lines[i]) == valueOf(newLine))
                return false;
            lines[i] = newLine;
            return true;
        }
    }
    if (sectionStart >= 0) {
        // A new key goes right after the section's last non-blank line, ahead of any blank lines
        // that separate it from the next section.
        lines.insert(lastInSection + 1, newLine);
    } else {
        // A missing section goes at the end, after one blank line unless the file is empty or
        // already ends with a blank line.
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        lines.append(newLine);
    }
    return true;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) const
{
    Text text;
    // A file that does not exist yet loads as empty, and save() then creates it.
    if (!loadText(m_path, text) && QFileInfo::exists(m_path))
        return false;   // never replace what could not be read
    // No change means nothing is written, and that counts as success.
    if (!setValue(text.lines, section, key, value))
        return true;
    return save(text);
}

bool IniFile::save(const Text& text) const
{
    const QString eol = text.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString all = text.lines.join(eol) + eol;
    if (text.byteOrderMark)
        all.prepend(QChar(0xFEFF));
    // Back in the file's own encoding while it can hold every character.
    const QByteArray bytes = text.encoding == Encoding::Windows1252 && Windows1252::canEncode(all)
                                 ? Windows1252::encode(all)
                                 : all.toUtf8();

    // Checked before QSaveFile opens, so only a file that this call creates gets owner-only
    // permissions; an existing file keeps its own.
    const bool isNew = !QFileInfo::exists(m_path);
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // It may hold an enciphered server password.
    if (isNew)
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (out.write(bytes) != bytes.size())
        return false;
    // The file on disk is replaced only when commit() succeeds; a failed write leaves the old file
    // whole.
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

bool IniFile::writeKeys(const QString& section, const QList<QPair<QString, QString>>& values) const
{
    Text text;
    if (!loadText(m_path, text) && QFileInfo::exists(m_path))
        return false;   // never replace what could not be read
    bool changed = false;
    for (const auto& [key, value] : values)
        changed = setValue(text.lines, section, key, value) || changed;
    // Saved once, after all the keys are set, and only if at least one of them changed.
    return !changed || save(text);
}

QString ReadINI(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    return IniFile(file).read(section, key, defaultValue);
}

bool WriteINI(const QString& file, const QString& section, const QString& key, const QString& value)
{
    return IniFile(file).write(section, key, value);
}
