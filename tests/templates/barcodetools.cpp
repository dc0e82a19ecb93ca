/*
 * Test helpers that run the external barcode tools and reduce module strings to comparable forms.
 * run starts a program with time limits and collects its output. zintRows turns zint's hexadecimal
 * dump into rows of '0'/'1' modules. trimRight, elements and collapseAddOnGap shape module strings
 * before they are compared.
 */
#include "barcodetools.h"
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>

namespace BarcodeTools {

bool run(const QString& program, const QStringList& arguments, QByteArray& output, QString& error)
{
    QProcess p;
    p.start(program, arguments);
    // The limits are 10 s to start and 60 s to finish. On a timeout the process is killed and then
    // waited for, so it is no longer running when p is destroyed.
    if (!p.waitForStarted(10000)) {
        error = program + QStringLiteral(" did not start");
        return false;
    }
    // Closing stdin means a tool that reads its input sees end of file rather than waiting.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        error = program + QStringLiteral(" did not finish");
        return false;
    }
    output = p.readAllStandardOutput();
    // A crash, or a non-zero exit code, counts as failure, and stderr is added to the error.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = program + QStringLiteral(" failed (%1): ").arg(p.exitCode())
            + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

QStringList zintRows(const QString& symbology, const QString& data, const QStringList& extra, QString& error)
{
    QStringList args{QStringLiteral("--barcode=") + symbology, QStringLiteral("--notext"),
                     QStringLiteral("--dump")};
    args += extra;
    args << QStringLiteral("--data=") + data;
    QByteArray out;
    if (!run(QStringLiteral("zint"), args, out, error))
        return {};
    QStringList rows;
    for (const QByteArray& line : out.split('\n')) {
        QString bits;
        for (const char c : line) {
            bool ok = false;
            // Each hexadecimal digit becomes four modules, so 'A' gives "1010". Anything else,
            // such as a space, is skipped.
            const int v = QString(QChar(c)).toInt(&ok, 16);
            if (ok)
                bits += QStringLiteral("%1").arg(v, 4, 2, QLatin1Char('0'));
        }
        if (!bits.isEmpty())
            rows << trimRight(bits);
    }
    return rows;
}

QString trimRight(const QString& modules)
{
    qsizetype n = modules.size();
    while (n > 0 && modules.at(n - 1) == u'0')
        --n;
    return modules.left(n);
}

QString elements(const QString& modules)
{
    const QString m = trimRight(modules);
    static const QRegularExpression runs(QStringLiteral("1+|0+"));
    QList<qsizetype> widths;
    for (auto it = runs.globalMatch(m); it.hasNext();)
        widths << it.next().capturedLength();
    if (widths.isEmpty())
        return {};
    // The narrowest run is 'n' and every wider run is 'w'. For example, "1101" has runs 2, 1, 1
    // and gives "wnn".
    const qsizetype narrow = *std::min_element(widths.begin(), widths.end());
    QString seq;
    for (const qsizetype w : widths)
        seq += (w == narrow) ? u'n' : u'w';
    return seq;
}

QString collapseAddOnGap(const QString& modules, int mainLength)
{
    // For example, "101" + "000" + "1011" with mainLength 3 gives "101|1011": the gap of zeros
    // before the add-on is replaced by '|'.
    QString rest = modules.mid(mainLength);
    qsizetype i = 0;
    while (i < rest.size() && rest.at(i) == u'0')
        ++i;
    return modules.left(mainLength) + u'|' + trimRight(rest.mid(i));
}

} // namespace BarcodeTools
