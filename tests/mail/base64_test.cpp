/*
 * Checks the mail base64 encoder against hand-worked padding cases and, when the coreutils base64
 * tool is present, against that tool's output for seeded random inputs, with the tool's output
 * rewritten to the mail's line breaks.
 */
#include "mail/mdlbase64.h"
#include "testenv.h"
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// coreutils base64 of the bytes, lines of `wrap` (0: one line), made as the
// mail wants it: CR LF between lines, none at the end.
QByteArray coreutils(const QByteArray& bytes, int wrap)
{
    QProcess p;
    p.start(QStringLiteral("base64"), {QStringLiteral("-w"), QString::number(wrap)});
    p.write(bytes);
    p.closeWriteChannel();
    // The wait is capped at ten seconds; a hung tool leaves short output and fails the comparison.
    p.waitForFinished(10000);
    QByteArray out = p.readAllStandardOutput();
    if (out.endsWith('\n'))
        out.chop(1);
    // Only inner breaks are left once the trailing newline is chopped, so each becomes CR LF.
    out.replace("\n", "\r\n");
    return out;
}
}

TEST(Base64Test, ShortInputsPadAsTheStandardSays)
{
    // One byte gives two characters plus "==", two bytes give three plus "=", and three bytes fill
    // four with no padding.
    EXPECT_EQ(mdlBase64::Base64Encode("M", 76), "TQ==");
    EXPECT_EQ(mdlBase64::Base64Encode("Ma", 76), "TWE=");
    EXPECT_EQ(mdlBase64::Base64Encode("Man", 76), "TWFu");
    EXPECT_EQ(mdlBase64::Base64Encode(QByteArray(1, '\0'), 0), "AA==");
    EXPECT_EQ(mdlBase64::Base64Encode(QByteArray(), 76), "");
    // 114 bytes: 152 characters, two lines of 76 and one CR LF.
    const QByteArray two = mdlBase64::Base64Encode(QByteArray(114, 'x'), 76);
    EXPECT_EQ(two.size(), 154);
    EXPECT_EQ(two.count("\r\n"), 1);
    EXPECT_EQ(two.indexOf("\r\n"), 76);
    // 57 bytes give exactly 76 characters, one full line with no break after it.
    EXPECT_EQ(mdlBase64::Base64Encode(QByteArray(57, 'x'), 76).count('\n'), 0);
}

TEST(Base64Test, RandomBytesEncodeAsCoreutilsDoes)
{
    REQUIRE_TOOL(QStringLiteral("base64"));
    // The fixed seed makes the random inputs the same on every run.
    QRandomGenerator random(4648);
    QList<QByteArray> inputs;
    // Sizes step by 7 from 0 to 294, cycling through every remainder modulo 3, so each padding
    // case recurs.
    for (int size = 0; size <= 300; size += 7)
        inputs << QByteArray(size, '\0');
    inputs << QByteArray(10000, '\0');
    for (QByteArray& bytes : inputs)
        for (char& c : bytes)
            c = char(random.bounded(256));
    for (const QByteArray& bytes : inputs) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(mdlBase64::Base64Encode(bytes, 76), coreutils(bytes, 76));
        const QByteArray one = mdlBase64::Base64Encode(bytes, 0);
        EXPECT_EQ(one, coreutils(bytes, 0));
        EXPECT_FALSE(one.contains('\n'));
    }
}
