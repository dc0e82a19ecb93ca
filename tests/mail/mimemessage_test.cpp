/*
 * Checks what MimeMessage builds from an Input: the plain message's header order and body
 * rewriting, the removal of line breaks from header values, the multipart layout cut into pieces
 * with progress figures, the boundary chosen when the body collides with it, the megabyte text,
 * and readAttachment's question for large files. input() gives every test the same sender,
 * subject, time and host, and writeFile() makes files of an exact size. The readAttachment test
 * queues each answer in fakeMessages() before the call that asks.
 */
#include "fakes.h"
#include "app/core/appstate.h"
#include "app/settings/settingskeys.h"
#include "mail/mdlbase64.h"
#include "mail/mimemessage.h"
#include <QFile>
#include <QSettings>
#include <QTimeZone>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
MimeMessage::Input input(const QString& body, QList<MailAttachment> attachments = {})
{
    MimeMessage::Input in;
    in.from = QStringLiteral("shop@example.com");
    in.to = QStringLiteral("buyer@example.com");
    in.subject = QStringLiteral("Invoice 1");
    in.body = body;
    // Read before the list is moved out on the next line, so a call with no attachments builds a
    // plain message.
    in.multipart = !attachments.isEmpty();
    in.attachments = std::move(attachments);
    // A UTC time gives the Date header its +0000 offset.
    in.date = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
    in.host = QStringLiteral("shop.local");
    return in;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // Growing the empty file with resize gives it the exact size in zero bytes without building
    // the content in memory.
    f.resize(size);
    return path;
}
}

// The plain message: the headers in order, one empty line, the body with
// its lines ending CR LF and leading dots doubled, then the end of data.
TEST(MimeMessageTest, APlainMessageKeepsItsBytes)
{
    // The body mixes LF and CR LF endings: both become CR LF, the lone "." and ".x" lines gain a
    // second dot, and a final CR LF plus "." line ends the data.
    const QByteArray data = MimeMessage(input(QStringLiteral("Hello\n.\n.x\r\nBye"))).data();
    const qsizetype blank = data.indexOf("\r\n\r\n");
    // left(blank) stops before the last header's CR LF, so splitting on LF leaves a trailing CR on
    // the first four headers but not on the fifth.
    const QList<QByteArray> headers = data.left(blank).split('\n');
    ASSERT_EQ(headers.size(), 5);
    EXPECT_EQ(headers[0], "From: shop@example.com\r");
    EXPECT_EQ(headers[1], "To: buyer@example.com\r");
    EXPECT_EQ(headers[2], "Subject: Invoice 1\r");
    EXPECT_EQ(headers[3], "Date: 14 Dec 2026 10:00:00 +0000\r");
    // The Message-ID's local part varies, so only its form and the Input's host are checked.
    EXPECT_TRUE(headers[4].startsWith("Message-ID: <") && headers[4].endsWith("@shop.local>"));
    EXPECT_EQ(data.mid(blank + 4), "Hello\r\n..\r\n..x\r\nBye\r\n.\r\n");
}

// CR and LF never reach a header: a subject cannot add one.
TEST(MimeMessageTest, HeadersHoldNoLineBreaks)
{
    MimeMessage::Input in = input(QStringLiteral("x"));
    in.subject = QStringLiteral("Hi\r\nBcc: spy@example.com");
    in.from = QStringLiteral("shop@example.com\nX: y");
    const QByteArray data = MimeMessage(in).data();
    EXPECT_TRUE(data.contains("Subject: HiBcc: spy@example.com\r\n"));
    EXPECT_TRUE(data.contains("From: shop@example.comX: y\r\n"));
}

// 10,000 bytes: 13336 Base64 characters in 176 lines, 13686 characters
// sent in two pieces, with the progress of each.
TEST(MimeMessageTest, AnAttachmentGoesInPiecesOf8192)
{
    MailAttachment a;
    a.fileName = QStringLiteral("Invoice.htm");
    a.content = QByteArray(10000, 'h');
    const MimeMessage m(input(QStringLiteral("See the invoice."), {a}));
    // Encoded separately to get the expected stream: 10000 bytes make 3334 groups of four
    // characters, 13336 in all; at 76 per line that is 175 full lines and one of 36, and the 175
    // CR LF pairs add 350 to reach 13686.
    const QByteArray encoded = mdlBase64::Base64Encode(a.content, 76);
    EXPECT_EQ(encoded.size() - 2 * encoded.count("\r\n"), 13336);
    EXPECT_EQ(encoded.count("\r\n") + 1, 176);
    EXPECT_EQ(encoded.size(), 13686);
    const auto& pieces = m.pieces();
    // Headers and text, the part's headers, two pieces, the closing delimiter, the end.
    ASSERT_EQ(pieces.size(), 6);
    EXPECT_TRUE(pieces[0].data.startsWith("From: "));
    EXPECT_TRUE(pieces[0].data.contains("Content-Type: multipart/mixed; boundary=\"NextMimePart\"\r\n"
                                        "Content-Transfer-Encoding: 7bit\r\n\r\n"
                                        "This is a multi-part message in MIME format.\r\n--NextMimePart\r\n\r\n"
                                        "See the invoice."));
    EXPECT_EQ(pieces[0].status, QStringLiteral("Sending message body... %1 Bytes from %1").arg(pieces[0].data.size()));
    EXPECT_EQ(pieces[0].barWidth, 2400);
    EXPECT_EQ(pieces[1].data, "\r\n--NextMimePart\r\nContent-Type: application/octet-stream; name=\"Invoice.htm\"\r\n"
                              "Content-Transfer-Encoding: base64\r\n"
                              "Content-Disposition: attachment; filename=\"Invoice.htm\"\r\n\r\n");
    EXPECT_EQ(pieces[2].data.size(), 8192);
    EXPECT_EQ(pieces[3].data.size(), 13686 - 8192);
    EXPECT_EQ(pieces[2].data + pieces[3].data, encoded);
    EXPECT_EQ(pieces[2].status, "Sending Invoice.htm... 8192 Bytes from 13686");
    // In integer arithmetic 33*50*8192/13686 is 987, so the width is 2637, and the percent is
    // 29+50 = 79; the attachment's share runs from 50 at its start to 100 at its end.
    EXPECT_EQ(pieces[2].barWidth, 1650 + 33 * 50 * 8192 / 13686);
    EXPECT_EQ(pieces[2].percent, 50 * 8192 / 13686 + 50);
    EXPECT_EQ(pieces[3].percent, 100);
    EXPECT_EQ(pieces[4].data, "\r\n--NextMimePart--\r\n");
    EXPECT_EQ(pieces[5].data, "\r\n.\r\n");
}

// A body line that reads like the delimiter would end the text part: the
// boundary then gets a random suffix.
TEST(MimeMessageTest, ABodyHoldingTheDelimiterGetsAnotherBoundary)
{
    MailAttachment a;
    a.fileName = QStringLiteral("a.txt");
    a.content = "x";
    const MimeMessage plain(input(QStringLiteral("Body"), {a}));
    EXPECT_EQ(plain.boundary(), "NextMimePart");
    const MimeMessage tricky(input(QStringLiteral("Body\n--NextMimePart\nmore"), {a}));
    // The suffix is random, so only the prefix is checked, then that the header carries the same
    // boundary.
    EXPECT_TRUE(tricky.boundary().startsWith(QStringLiteral("NextMimePart_")));
    EXPECT_TRUE(tricky.data().contains("boundary=\"" + tricky.boundary().toLatin1() + "\""));
}

TEST(MimeMessageTest, SizesInMegabytes)
{
    // Sizes are divided by 1048576 and shown with at most one decimal: 2621440 is 2.5, 2097153,
    // only just over 2, shows as 2, and 2726297 (2.59999...) rounds to 2.6.
    EXPECT_EQ(MimeMessage::sizeInMb(3145728), "3");
    EXPECT_EQ(MimeMessage::sizeInMb(2621440), "2.5");
    EXPECT_EQ(MimeMessage::sizeInMb(2097153), "2");
    EXPECT_EQ(MimeMessage::sizeInMb(2726297), "2.6");
}

// Up to 2 MiB nothing is asked; above, the size question; Cancel sends and
// stores "True", after which nothing is asked again, also in a new process.
TEST(MimeMessageTest, TheSizeQuestionAbove2MiB)
{
    QTemporaryDir dir;
    // 2097152 is exactly 2 MiB and asks nothing; one byte more is the smallest size that asks.
    const QString fits = writeFile(dir, QStringLiteral("fits.bin"), 2097152);
    const QString large = writeFile(dir, QStringLiteral("large.bin"), 2097153);
    QString error;
    ASSERT_TRUE(MimeMessage::readAttachment(fits, &error).has_value()) << error.toStdString();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());

    // No skips the file: the result still has a value, marked skipped, with no content.
    fakeMessages().answers = {MsgResult::No};
    auto skipped = MimeMessage::readAttachment(large, &error);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].text,
              "The current file is 2 MB of size, extracting from it could take a few minutes, Click Yes to go "
              "ahead, No to skip it or Cancel if you don't want to get this message again");
    EXPECT_EQ(fakeMessages().shown[0].buttons, MsgButtons::YesNoCancel);
    ASSERT_TRUE(skipped.has_value());
    EXPECT_TRUE(skipped->skipped);
    EXPECT_TRUE(skipped->content.isEmpty());

    fakeMessages().answers = {MsgResult::Cancel};
    auto sent = MimeMessage::readAttachment(large, &error);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->content.size(), 2097153);
    EXPECT_EQ(Reg::TooBig().read(), "True");
    EXPECT_EQ(fakeMessages().shown.size(), 2);
    ASSERT_TRUE(MimeMessage::readAttachment(large, &error).has_value());
    EXPECT_EQ(fakeMessages().shown.size(), 2);
    // What a new process reads: the store on disk.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, appState().AppTitle, appState().AppTitle);
    EXPECT_EQ(store.value(QStringLiteral("Settings/Too big")).toString(), "True");

    // A file that cannot be opened gives no value at all, unlike a skipped one.
    EXPECT_FALSE(MimeMessage::readAttachment(dir.filePath(QStringLiteral("missing.bin")), &error).has_value());
}
