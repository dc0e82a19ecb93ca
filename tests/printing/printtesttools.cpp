/*
 * Helpers for the page drawing tests, each independent of the others. textsOf flattens a display
 * list's text runs into one comparable byte string. run starts an outside program and captures its
 * standard output. boundsOf and the colour tests find where pixels of a colour landed.
 * writtenValue reads one raw value back from the settings file at appState().iniPath(), so it sees
 * whatever was last written to disk there.
 */
#include "printtesttools.h"
#include "app/core/appstate.h"
#include "printing/displaylist.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace printTest {

// Each run becomes one line: page, left and top joined by a comma, align, font name, size, then
// "b" glued to the size when bold, then the text. For example, a bold 14-point run on page 1 ends
// "14b Statement", and a plain one ends "14 Statement".
QByteArray textsOf(const DisplayList& list)
{
    QByteArray out;
    for (const TextItem& t : list.texts())
        out += QStringLiteral("%1 %2,%3 %4 %5 %6%7 %8\n")
                   .arg(t.Page)
                   .arg(double(t.Left))
                   .arg(double(t.Top))
                   .arg(t.Align)
                   .arg(t.FontName)
                   .arg(double(t.FontSize))
                   .arg(t.Bold ? QStringLiteral("b") : QString())
                   .arg(t.Text)
                   .toUtf8();
    return out;
}

QByteArray run(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 60000 ms. Standard output is read after the wait, whether or not the process
    // has ended.
    p.waitForFinished(60000);
    // A crash reports -1, so a nonzero exit code and an abnormal end can be told apart.
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// Tests every pixel and unites a 1×1 rectangle for each hit. The default QRect is null, and
// uniting with a null rectangle yields the other one, so the first hit starts the bounds. The cost
// is width × height calls to test.
QRect boundsOf(const QImage& image, const std::function<bool(QRgb)>& test)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// A colour counts as red, blue or green when its own channel is above 200 and both other channels
// are below 60. isDark uses Qt's gray value below 128.
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }
bool isGreen(QRgb c) { return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60; }
bool isDark(QRgb c) { return qGray(c) < 128; }
}

// Keys are compared case-insensitively after trimming. Lines before the first section header never
// match, and only the first section with a matching name is searched.
std::optional<QString> printTest::writtenValue(const QString& section, const QString& key)
{
    QFile f(appState().iniPath());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inSection = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // Reaching the next header after the wanted section ends the search there.
            if (inSection)
                break;
            // For "[Layout]" this takes "Layout". When "]" is missing, indexOf gives -1, so the
            // length is negative and mid returns the rest of the line.
            inSection = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed()
                            .compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The "=" is located in the untrimmed line, so the value keeps any blanks that follow it.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1);
        // Splitting on '\n' leaves the '\r' of CRLF files at the end of each line.
        if (value.endsWith(QLatin1Char('\r')))
            value.chop(1);
        // Only a matching pair is removed: 'a' and "a" both give a, while "a' stays as written. A
        // single quote character on its own is kept because of the size check.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    // Reached when the file cannot be read or the section or key is absent.
    return std::nullopt;
}
