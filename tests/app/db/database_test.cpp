#include "app/db/database.h"
#include "companytable.h"
#include "testenv.h"
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString errorsOf(const Database& db)
{
    QStringList out;
    for (const DbError& e : db.errors())
        out << e.description;
    return out.join(QLatin1Char('\n'));
}

// File names that mean something in a URI or a connect string.
const char* const kNames[] = {"plain.sqlite", "with space.sqlite", "q?mode=ro#x.sqlite", "per%20cent;x=1.sqlite",
                              "Caf\u00e9.sqlite"};

TEST(DatabaseOpen, AnSQLiteFileOpensForWritingWhateverItsNameHolds)
{
    TempDataFolder folder;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const QString path = folder.file(QString::fromUtf8(name));
        ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Before"}}));
        Database db;
        DbParams p;
        p.file = path;
        ASSERT_TRUE(db.open(p)) << errorsOf(db).toStdString();
        EXPECT_TRUE(db.exec("UPDATE Company SET CompanyName = ?", {QString::fromUtf8(name)})) << errorsOf(db).toStdString();
        db.close();
        EXPECT_TRUE(bytesOf(path).contains(QByteArray(name)));
    }
}

TEST(DatabaseOpen, TheURIOfAMissingFileNeverCreatesIt)
{
    // The open itself refuses, not only the look before it: a file removed
    // between the two is never made again as an empty database.
    TempDataFolder folder;
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const QString path = folder.file(QString::fromUtf8(name));
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("uri-probe"));
            raw.setDatabaseName(Database::sqliteUri(path));
            raw.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            const bool opened = raw.open() && QSqlQuery(raw).exec(QStringLiteral("CREATE TABLE t (x integer)"));
            EXPECT_FALSE(opened);
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("uri-probe"));
        EXPECT_FALSE(QFile::exists(path));

        Database db;
        DbParams p;
        p.file = path;
        EXPECT_FALSE(db.open(p));
        EXPECT_FALSE(db.errors().isEmpty());
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(DatabaseOpen, ADamagedFileIsRefusedBeforeAnythingIsWritten)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("damaged.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Damaged"}}));
    QByteArray bytes = bytesOf(path);
    const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    ASSERT_GE(bytes.size(), 2 * pageSize);
    // The Company table's page, overwritten with what no b-tree page holds.
    bytes.replace(pageSize, pageSize, QByteArray(pageSize, '\x7f'));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    Database db;
    DbParams p;
    p.file = path;
    EXPECT_FALSE(db.open(p));
    EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("is damaged and was not opened"))) << errorsOf(db).toStdString();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(bytesOf(path), bytes);
}

} // namespace
