/*
 * Builds the bytes an SMTP session sends after DATA, cut into pieces that each carry the bar
 * width, percent and status shown once they are written. The constructor writes the headers and
 * text, dot-stuffs that block and cuts it into 8192-byte pieces. For multipart it then adds each
 * attachment's part headers and Base64 lines and the closing delimiter, and it always ends with
 * the end-of-data line. The static helpers are the encodings it uses; readAttachment loads a file
 * into the MailAttachment form the constructor reads, asking first about a large one.
 */
#include "mail/mimemessage.h"
#include "app/core/appcontext.h"
#include "app/settings/settingskeys.h"
#include "mail/mdlbase64.h"
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUuid>
#include <cmath>

namespace {
// The delimiter used unless the body already has a line starting with it; the constructor then
// adds a random hex suffix.
const QString kBoundary = QStringLiteral("NextMimePart");

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

// A file name fit for a quoted header parameter.
QString parameterText(const QString& name)
{
    // Quotes and backslashes go too, so the name cannot close or escape the quoted name= and
    // filename= values.
    QString s = MimeMessage::headerText(name);
    s.remove(QLatin1Char('"'));
    s.remove(QLatin1Char('\\'));
    return s;
}
}

QString MimeMessage::headerText(const QString& value)
{
    QString s = value;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

QByteArray MimeMessage::crlf(const QByteArray& text)
{
    QByteArray out;
    // Lone CR, lone LF and the pair CR LF each become one CR LF, so a, CR, b, LF, c, CR, LF gives
    // a, b and c, each ended by CR LF.
    out.reserve(text.size() + text.size() / 40);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r') {
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
            out.append("\r\n");
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.append(c);
        }
    }
    return out;
}

QByteArray MimeMessage::dotStuff(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    // A line starts at the beginning and after each LF; a dot there is doubled so the server never
    // reads a lone "." line as the end of data: ".x" LF "." gives "..x" LF "..".
    bool lineStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (lineStart && c == '.')
            out.append('.');
        out.append(c);
        lineStart = c == '\n';
    }
    return out;
}

QByteArray MimeMessage::encodeSubject(const QString& subject)
{
    // 45 UTF-8 bytes make 60 Base64 characters, so with "=?UTF-8?B?" and "?=" each encoded word is
    // 72 characters, within RFC 2047's 75.
    if (isAscii(subject))
        return subject.toLatin1();
    // Encoded words of at most 45 bytes, never splitting a character.
    QByteArray out;
    QByteArray word;
    const auto flush = [&] {
        if (word.isEmpty())
            return;
        if (!out.isEmpty())
            out.append("\r\n ");
        out.append("=?UTF-8?B?").append(word.toBase64()).append("?=");
        word.clear();
    };
    for (qsizetype i = 0; i < subject.size(); ++i) {
        // A surrogate pair is converted as one unit so its four UTF-8 bytes stay in one word; a
        // lone high surrogate at the end is taken alone.
        qsizetype len = subject.at(i).isHighSurrogate() && i + 1 < subject.size() ? 2 : 1;
        const QByteArray ch = subject.mid(i, len).toUtf8();
        if (word.size() + ch.size() > 45)
            flush();
        word.append(ch);
        i += len - 1;
    }
    flush();
    return out;
}

QByteArray MimeMessage::quotedPrintable(const QByteArray& utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    // After crlf every line ends in LF; splitting there and chopping the CR leaves the bare line,
    // and CR LF is put back between lines, not after the last.
    const QList<QByteArray> lines = crlf(utf8).split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QByteArray line = lines[l];
        if (line.endsWith('\r'))
            line.chop(1);
        int column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line.at(i));
            const bool last = i + 1 == line.size();
            QByteArray piece;
            // Printable ASCII except "=" stays; a blank or tab stays unless it ends the line,
            // where it becomes =20 or =09; any other byte is =XX, so é's UTF-8 gives =C3=A9.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece.append(char(c));
            else
                piece.append('=').append(hex[c >> 4]).append(hex[c & 15]);
            // A soft break comes before a piece that would pass column 75, so no line with its "="
            // exceeds 76 and no =XX is split.
            if (column + piece.size() > 75) {
                out.append("=\r\n");
                column = 0;
            }
            out.append(piece);
            column += int(piece.size());
        }
        if (l + 1 < lines.size())
            out.append("\r\n");
    }
    return out;
}

QString MimeMessage::sizeInMb(qint64 bytes)
{
    // Rounds to hundredths, halves up: 3,000,000 bytes is 2.861 MiB, giving "2.86"; 3,145,728
    // bytes gives "3.00", trimmed to "3".
    const double mb = std::floor(double(bytes) / 1048576.0 * 100.0 + 0.5) / 100.0;
    QString s = QString::number(mb, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

std::optional<MailAttachment> MimeMessage::readAttachment(const QString& path, QString* error)
{
    MailAttachment a;
    a.path = path;
    a.fileName = QFileInfo(path).fileName().trimmed();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const qint64 size = file.size();
    if (size > AskAbove && Reg::TooBig().read() != QLatin1String("True")) {
        MessageRequest q;
        q.text = QStringLiteral("The current file is %1 MB of size, extracting from it could take a few minutes, "
                                "Click Yes to go ahead, No to skip it or Cancel if you don't want to get this "
                                "message again")
                     .arg(sizeInMb(size));
        q.buttons = MsgButtons::YesNoCancel;
        q.defaultButton = MsgResult::Yes;
        const MsgResult answer = messages().show(q);
        // Cut by the program's ending: nobody said Yes, so nothing is read or sent.
        if (answer == MsgResult::Ended)
            return std::nullopt;
        // No keeps the attachment with its part headers but no content.
        if (answer == MsgResult::No) {
            a.skipped = true;
            return a;
        }
        // Cancel stores "True" so later files are not asked about, then reads this one as Yes
        // would.
        if (answer == MsgResult::Cancel)
            Reg::TooBig().write(QStringLiteral("True"));
    }
    a.content = file.readAll();
    // A short read or a device error fails the attachment with the file's error text.
    if (a.content.size() != size || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return a;
}

MimeMessage::MimeMessage(const Input& in)
{
    const QByteArray body = crlf(in.body.toUtf8());
    const bool asciiBody = isAscii(in.body);
    m_boundary = kBoundary;
    // A body line that starts like the delimiter would cut the text part short.
    if (in.multipart && (body.startsWith("--" + kBoundary.toLatin1()) || body.contains("\n--" + kBoundary.toLatin1())))
        m_boundary += QLatin1Char('_') + QString::number(QRandomGenerator::global()->generate64(), 16);

    QByteArray head;
    head.append("From: ").append(headerText(in.from).toUtf8()).append("\r\n");
    head.append("To: ").append(headerText(in.to).toUtf8()).append("\r\n");
    head.append("Subject: ").append(encodeSubject(headerText(in.subject))).append("\r\n");
    head.append("Date: ").append(in.date.toString(Qt::RFC2822Date).toLatin1()).append("\r\n");
    head.append("Message-ID: <")
        .append(QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1())
        .append('@')
        .append(headerText(in.host).toLatin1())
        .append(">\r\n");
    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8\r\n"
                                   "Content-Transfer-Encoding: quoted-printable\r\n";
    const QByteArray text = asciiBody ? body : quotedPrintable(body);

    QByteArray message = head;
    // A plain ASCII message gets no MIME headers at all; a non-ASCII one declares UTF-8
    // quoted-printable on the message itself.
    if (!in.multipart) {
        if (!asciiBody)
            message.append("Mime-Version: 1.0\r\n").append(textHeaders);
        message.append("\r\n").append(text);
    } else {
        const QByteArray b = m_boundary.toLatin1();
        message.append("Mime-Version: 1.0\r\n")
            .append("Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n")
            .append("Content-Transfer-Encoding: 7bit\r\n")
            .append("\r\n")
            .append("This is a multi-part message in MIME format.\r\n")
            .append("--" + b + "\r\n");
        if (!asciiBody)
            message.append(textHeaders);
        message.append("\r\n").append(text);
    }
    // Only head and text are dot-stuffed: Base64 lines hold no dot and delimiter lines start with
    // "--".
    addInPieces(dotStuff(message), [](qsizetype sent, qsizetype total, Piece& p) {
        // Body pieces take the bar to 2400 of 3300 twips and the percent to 100: a 16384-byte
        // block gives 1200 and 50, then 2400 and 100.
        p.barWidth = int(24 * 100 * sent / total);
        p.percent = int(100 * sent / total);
        p.status = QStringLiteral("Sending message body... %1 Bytes from %2").arg(sent).arg(total);
    });
    if (in.multipart) {
        const QByteArray b = m_boundary.toLatin1();
        for (const MailAttachment& a : in.attachments) {
            const QByteArray name = parameterText(a.fileName).toUtf8();
            // addInPieces always leaves at least one piece, so last() is valid; part headers
            // repeat its progress, holding the bar still.
            const Piece& last = m_pieces.last();
            add("\r\n--" + b + "\r\nContent-Type: application/octet-stream; name=\"" + name
                    + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + name
                    + "\"\r\n\r\n",
                last.barWidth, last.percent, last.status);
            if (a.skipped || a.content.isEmpty())
                continue;
            const QString shownName = a.fileName;
            addInPieces(mdlBase64::Base64Encode(a.content, LineLength),
                        [shownName](qsizetype sent, qsizetype total, Piece& p) {
                            // Each attachment moves the bar from 1650 to 3300 twips and the
                            // percent from 50 to 100, starting afresh for the next one.
                            p.barWidth = int(1650 + 33 * 50 * sent / total);
                            p.percent = int(50 * sent / total) + 50;
                            p.status = QStringLiteral("Sending %1... %2 Bytes from %3").arg(shownName).arg(sent).arg(total);
                        });
        }
        const Piece& last = m_pieces.last();
        add("\r\n--" + b + "--\r\n", last.barWidth, last.percent, last.status);
    }
    const Piece& last = m_pieces.last();
    // The leading CR LF puts the end-of-data dot on a line of its own whatever the data ended
    // with.
    add("\r\n.\r\n", last.barWidth, last.percent, last.status);
}

void MimeMessage::add(const QByteArray& text, int barWidth, int percent, const QString& status)
{
    m_pieces.append(Piece{text, barWidth, percent, status});
}

void MimeMessage::addInPieces(const QByteArray& text,
                              const std::function<void(qsizetype sent, qsizetype total, Piece&)>& shown)
{
    const qsizetype total = text.size();
    // Each piece is told the bytes sent once it is written: 20000 bytes give pieces of 8192, 8192
    // and 3616 at 8192, 16384 and 20000.
    for (qsizetype start = 0; start < total; start += PieceSize) {
        Piece p;
        p.data = text.mid(start, PieceSize);
        shown(start + p.data.size(), total, p);
        m_pieces.append(p);
    }
    // Empty text still yields one empty piece at zero progress, so callers may read
    // m_pieces.last().
    if (total == 0)
        add(QByteArray(), 0, 0, QString());
}

QByteArray MimeMessage::data() const
{
    QByteArray all;
    for (const Piece& p : m_pieces)
        all.append(p.data);
    return all;
}
