#pragma once
#include <QString>

// The reversible cipher of the server password kept in the settings file.
// Enciphered texts are characters of codes 100 to 199 of the Windows code
// page, two decimal digits of a digit stream each; the form must not change,
// or passwords stored by earlier installations no longer decipher.
namespace Encryption {

// Empty text on any failure (a character outside the code page, a key that
// pushes a code out of 10..999).
QString EncryptText(const QString& text, const QString& key);
// Empty text on any failure, and for a ciphered character below code 100.
QString DecryptText(const QString& text, const QString& key);

// The characters at even positions (2, 4, ...) followed by those at odd ones.
QString SplitOddEven(const QString& text);
// The inverse of SplitOddEven.
QString JoinOddEven(const QString& text);
QString RemoveSpaces(const QString& text);

// The numeric value of a key text; -1 when the key holds a character outside
// the code page.
int KeyValue(const QString& key);

// The key used when a caller passes an empty one: the setting
// "DefaultCipherKey" of section "InventoryMain" of the program's settings
// file, else the built-in key. Read there because every empty key of any
// caller falls back to it.
QString DefaultKey();
// The installation's key of the stored server password: the setting
// "StoredPasswordKey" of section "InventoryMain" of the settings file at
// iniPath, else the built-in key.
QString StoredPasswordKey(const QString& iniPath);

}
