#pragma once
#include <QByteArray>

// Base64 of the mail session: attachment content and the AUTH LOGIN texts.
namespace mdlBase64 {

// RFC 4648 Base64 of the bytes, with CR LF after every n characters and
// none after the last; n of 0 or below gives one line.
QByteArray Base64Encode(const QByteArray& bytes, int n);

}
