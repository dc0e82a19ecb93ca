/*
 * Qt's toBase64 output cut into n-character lines joined by CR LF: 200 characters at n 76 give
 * lines of 76, 76 and 48.
 */
#include "mail/mdlbase64.h"

namespace mdlBase64 {

QByteArray Base64Encode(const QByteArray& bytes, int n)
{
    const QByteArray encoded = bytes.toBase64();
    if (n <= 0 || encoded.size() <= n)
        return encoded;
    QByteArray lines;
    lines.reserve(encoded.size() + 2 * (encoded.size() / n));
    for (qsizetype at = 0; at < encoded.size(); at += n) {
        if (at > 0)
            lines.append("\r\n");
        lines.append(encoded.mid(at, n));
    }
    return lines;
}

}
