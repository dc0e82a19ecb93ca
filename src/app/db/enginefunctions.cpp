/*
 * Registers a Unicode case-folding collation and a fold() SQL function on an SQLite connection,
 * and supplies PostgreSQL's round4 definition. Both SQLite additions fold UTF-8 input through Qt's
 * case folding, and the collation compares pure-ASCII pairs byte by byte first.
 */
#include "app/db/enginefunctions.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <sqlite3.h>

namespace {

bool isAscii(const char* p, int n)
{
    for (int i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    }
    return true;
}

QString folded(const char* p, int n)
{
    return QString::fromUtf8(p, n).toCaseFolded();
}

// Lower-case ASCII first, as SQLite's own NOCASE orders, so codes written in
// plain letters compare alike under both.
int foldCompare(void*, int n1, const void* v1, int n2, const void* v2)
{
    const auto* a = static_cast<const char*>(v1);
    const auto* b = static_cast<const char*>(v2);
    // When both sides are pure ASCII, A-Z fold by adding 32 and bytes compare as codes, so "Ab"
    // equals "aB", and "a" sorts before "ab" by length.
    if (isAscii(a, n1) && isAscii(b, n2)) {
        const int n = n1 < n2 ? n1 : n2;
        for (int i = 0; i < n; ++i) {
            int ca = static_cast<unsigned char>(a[i]);
            int cb = static_cast<unsigned char>(b[i]);
            ca += (ca >= 'A' && ca <= 'Z') ? 32 : 0;
            cb += (cb >= 'A' && cb <= 'Z') ? 32 : 0;
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
    }
    // Otherwise both sides are fully folded and compared as UTF-16.
    const int c = folded(a, n1).compare(folded(b, n2));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A NULL argument gives a NULL result.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const QByteArray out = folded(text, n).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since out is freed on return.
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

} // namespace

bool EngineFunctions::installOnSqlite(const QSqlDatabase& db, QString* error)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's handle must be an sqlite3* for the cast below to hold.
    if (!h.isValid() || std::strcmp(h.typeName(), "sqlite3*") != 0) {
        *error = QStringLiteral("The connection is no SQLite connection.");
        return false;
    }
    sqlite3* s = *static_cast<sqlite3* const*>(h.constData());
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_collation(s, FoldCollation, SQLITE_UTF8, nullptr, foldCompare) != SQLITE_OK
        || sqlite3_create_function(s, "fold", 1, flags, nullptr, foldFunction, nullptr, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(s));
        return false;
    }
    return true;
}

// Halves round away from zero. For -0.00004, abs gives 0.4, adding 0.5 floors to 0, sign gives -0,
// and + 0.0 yields 0.
QString EngineFunctions::postgresRound4()
{
    // The arithmetic of Database::round4, step by step in float8; "+ 0.0"
    // turns a negative zero into 0.
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION round4(double precision) RETURNS double precision "
        "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
        "'SELECT sign($1) * floor(abs($1) * 10000 + 0.5) / 10000 + 0.0'");
}
