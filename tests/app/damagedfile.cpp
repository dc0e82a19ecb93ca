/*
 * Looks up a table's root page number in sqlite_master through a read-only connection. It then
 * overwrites that whole page in the file's bytes with a filler, so the file keeps its length.
 */
#include "damagedfile.h"
#include "testenv.h"
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace DamagedFile {

QByteArray damageTable(const QString& path, const char* table)
{
    int root = 0;
    sqlite3* raw = nullptr;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &q, nullptr) == SQLITE_OK
        && sqlite3_bind_text(q, 1, table, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        root = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(raw);
    // Root 0 means the table was not found. Page 1 holds sqlite_master itself, so any real table's
    // root is above 1.
    EXPECT_GT(root, 1) << table;
    QByteArray bytes = testFile::bytes(path);
    // The page size is the big-endian 16-bit value at header offset 16: bytes 0x10, 0x00 give
    // 4096. Page N starts at (N-1) times that size.
    const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    EXPECT_GE(bytes.size(), root * pageSize);
    if (root > 1 && bytes.size() >= root * pageSize)
        bytes.replace((root - 1) * pageSize, pageSize, QByteArray(pageSize, '\x7f'));
    testFile::put(path, bytes);
    return bytes;
}

}
