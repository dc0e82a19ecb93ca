/*
 * Lets tests read a written page the way outside readers do. The file is written in the same bytes
 * Export produces, then parsed either by Python's HTML parser or by headless Chromium. Both
 * readers run as separate processes and report through their standard output. Failures surface as
 * test expectations rather than as return values.
 */
#include "htmlreaders.h"
#include "mail/htmlwriter.h"
#include "testenv.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace htmlReaders {

void write(const QString& file, const QString& page)
{
    testFile::put(file, HtmlWriter::fileBytes(page));
}

QStringList pythonTexts(const QString& file)
{
    // The file is opened as ASCII, so any byte above 127 makes Python fail. The exit-code check
    // below then reports its error text.
    const QString script = QStringLiteral(
        "import sys\n"
        "from html.parser import HTMLParser\n"
        "class P(HTMLParser):\n"
        "    def handle_data(self, d):\n"
        "        d = d.strip()\n"
        "        if d: print(d)\n"
        "p = P()\n"
        "p.feed(open(sys.argv[1], encoding='ascii').read())\n"
        "p.close()\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Resolved references may be non-ASCII; forcing UTF-8 output keeps print from failing and
    // matches the fromUtf8 decoding below.
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString chromiumDom(const QString& file, const QString& shot)
{
    // Each call gets a fresh profile, removed when the function returns, so runs share no browser
    // state.
    QTemporaryDir profile;
    const QString url = QUrl::fromLocalFile(file).toString();
    const QStringList common = {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + profile.path()};
    QProcess p;
    p.start(QStringLiteral("chromium"), common + QStringList{QStringLiteral("--dump-dom"), url});
    EXPECT_TRUE(p.waitForFinished(120000));
    const QString dom = QString::fromUtf8(p.readAllStandardOutput());
    const QString out = QStringLiteral(ZORVEL_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    // A second run serves only the screenshot. The returned DOM comes from the first run, and the
    // screenshot is checked only by its run finishing in time.
    QProcess s;
    s.start(QStringLiteral("chromium"),
            common + QStringList{QStringLiteral("--screenshot=") + out + QLatin1Char('/') + shot + QStringLiteral(".png"),
                                 QStringLiteral("--window-size=1000,900"), url});
    EXPECT_TRUE(s.waitForFinished(120000));
    return dom;
}

}
