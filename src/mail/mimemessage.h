#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One attachment as the message carries it: the name in its part headers
// and the file's bytes; a file the user chose to skip keeps its headers only.
struct MailAttachment {
    QString path;
    QString fileName;
    QByteArray content;
    bool skipped = false;
};

// The data of one mail after DATA: the plain message, or the multipart one
// with the body as its first part and each attachment in Base64, dot-
// stuffed, cut into the pieces the session writes, with the progress the
// window shows after each, and the end of data.
class MimeMessage {
public:
    // A piece of the data and what the window shows once it is written.
    struct Piece {
        QByteArray data;
        int barWidth = 0; // twips over the 3300-twip track
        int percent = 0;
        QString status;
    };

    static constexpr int PieceSize = 8192;
    static constexpr int LineLength = 76;
    static constexpr qint64 AskAbove = 2097152;
    static constexpr int TrackWidth = 3300;

    struct Input {
        QString from;
        QString to;
        QString subject;
        QString body;
        QList<MailAttachment> attachments;
        bool multipart = false; // the window was opened with an attachment
        QDateTime date;
        QString host; // right side of the Message-ID
    };

    explicit MimeMessage(const Input& input);

    const QList<Piece>& pieces() const { return m_pieces; }
    // Every piece in order: the whole data the server receives.
    QByteArray data() const;
    QString boundary() const { return m_boundary; }

    // Line ends of the text made CR LF; lines that begin with "." doubled.
    static QByteArray crlf(const QByteArray& text);
    static QByteArray dotStuff(const QByteArray& text);
    // A header value without CR and LF.
    static QString headerText(const QString& value);
    // RFC 2047 for a subject that is not ASCII; ASCII as it stands.
    static QByteArray encodeSubject(const QString& subject);
    static QByteArray quotedPrintable(const QByteArray& utf8);

    // The size in MB as the size question writes it: two decimals at most,
    // halves up, no trailing zeros.
    static QString sizeInMb(qint64 bytes);
    // Reads an attachment, asking before a file above 2 MiB unless the user
    // said not to ask again; nothing (and why in `error`) when it cannot be
    // read, nothing with `error` untouched when the program's ending cut the question.
    static std::optional<MailAttachment> readAttachment(const QString& path, QString* error);

private:
    void add(const QByteArray& text, int barWidth, int percent, const QString& status);
    void addInPieces(const QByteArray& text, const std::function<void(qsizetype sent, qsizetype total, Piece&)>& shown);

    QList<Piece> m_pieces;
    QString m_boundary;
};
