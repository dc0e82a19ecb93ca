#include "app/db/database.h"
#include "companytable.h"
#include "testenv.h"
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <vector>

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

// The Company table's page, overwritten with what no b-tree page holds; the
// file keeps its size. Gives the bytes now in the file.
QByteArray damage(const QString& path)
{
    QByteArray bytes = bytesOf(path);
    const int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    EXPECT_GE(bytes.size(), 2 * pageSize);
    bytes.replace(pageSize, pageSize, QByteArray(pageSize, '\x7f'));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(bytes);
    return bytes;
}

struct timespec modifiedAt(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

// Sets the modification time, as a writer at that time would leave it.
void setModifiedAt(const QString& path, struct timespec t)
{
    const struct timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

TEST(DatabaseOpen, ADamagedFileIsRefusedBeforeAnythingIsWritten)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("damaged.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Damaged"}}));
    const QByteArray bytes = damage(path);

    Database db;
    DbParams p;
    p.file = path;
    EXPECT_FALSE(db.open(p));
    EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("is damaged and was not opened"))) << errorsOf(db).toStdString();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(bytesOf(path), bytes);
}

// The full check reads the whole file; it is left out only for the file this
// user's program closed last, as long as its size and time are as it left them.
TEST(DatabaseOpen, OnlyTheFileLastClosedAndUnchangedSinceOpensWithoutTheFullCheck)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("shop.sqlite"));
    const QString other = folder.file(QStringLiteral("other.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Shop"}}));
    ASSERT_TRUE(CompanyTable::createSqliteFile(other, {{"CompanyName", "Other"}}));
    DbParams p;
    p.file = path;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool inFull;
    };
    const std::vector<Step> steps = {
        {"made and closed by this program, unchanged", [] {}, false},
        {"opened and closed again, unchanged", [] {}, false},
        {"a later modification time",
         [&] {
             struct timespec t = modifiedAt(path);
             t.tv_sec += 1;
             setModifiedAt(path, t);
         },
         true},
        {"another size, the same time",
         [&] {
             const struct timespec t = modifiedAt(path);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(4096, '\0'));
             f.close();
             setModifiedAt(path, t);
         },
         true},
        {"eight other files closed since",
         [&] {
             for (int i = 0; i < 8; ++i) {
                 const QString name = folder.file(QStringLiteral("other%1.sqlite").arg(i));
                 ASSERT_TRUE(QFile::copy(other, name));
                 DbParams o;
                 o.file = name;
                 Database db;
                 ASSERT_TRUE(db.open(o));
             }
         },
         true},
        {"closed by this program again", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Database db;
        ASSERT_TRUE(db.open(p)) << errorsOf(db).toStdString();
        EXPECT_EQ(db.checkedInFull(), step.inFull);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Shop"));
    }
}

TEST(DatabaseOpen, AFileDamagedAfterItsLastCleanCloseIsStillRefused)
{
    TempDataFolder folder;
    const QString path = folder.file(QStringLiteral("shop.sqlite"));
    ASSERT_TRUE(CompanyTable::createSqliteFile(path, {{"CompanyName", "Shop"}}));
    DbParams p;
    p.file = path;
    {
        Database db;
        ASSERT_TRUE(db.open(p));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Company SET CompanyName = ?"), {QStringLiteral("Kept")}));
    }
    // Damaged in place a moment later, the size kept.
    struct timespec t = modifiedAt(path);
    const QByteArray bytes = damage(path);
    t.tv_nsec += 1000000;
    if (t.tv_nsec >= 1000000000) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000;
    }
    setModifiedAt(path, t);

    Database db;
    EXPECT_FALSE(db.open(p));
    EXPECT_TRUE(errorsOf(db).contains(QStringLiteral("is damaged and was not opened"))) << errorsOf(db).toStdString();
    EXPECT_EQ(bytesOf(path), bytes);
}

} // namespace
