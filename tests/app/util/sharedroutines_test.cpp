/*
 * Tests shared helpers against fakes for message boxes and the desktop and against real databases:
 * the close-without-save question, CSV export and column sums over a query, the document partner
 * lookup on SQLite and PostgreSQL, the blocking pause, path splitting, the temporary folder,
 * mailto links and pictures kept in a BLOB column. The database tests put a new Database into
 * windowSession().DbConnection, open it on a file in the fixture's temporary folder, and reset it
 * in TearDown, so db() refers to that connection only while the test runs. Queued fake answers and
 * the recorded message requests let a test check both what a helper returns and what it showed.
 */
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/db/documentpartner.h"
#include "app/util/closequestion.h"
#include "app/util/recordfields.h"
#include "app/util/pause.h"
#include "app/util/pathnames.h"
#include "app/util/mailto.h"
#include "csv/csvtext.h"
#include "fakes.h"
#include "testenv.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ConfirmCloseWithoutSave, AsksWithNoAsTheDefaultAndTrueOnlyForYes)
{
    // Each call takes the next queued answer, so the answers must be queued in the order the calls
    // are made.
    fakeMessages().answers = {MsgResult::Yes, MsgResult::No};
    EXPECT_TRUE(CloseQuestion::ConfirmCloseWithoutSave());
    EXPECT_FALSE(CloseQuestion::ConfirmCloseWithoutSave());
    EXPECT_FALSE(CloseQuestion::ConfirmCloseWithoutSave());   // unanswered: the default button

    // Every call shows a box, three in all; the first request is checked in full.
    ASSERT_EQ(fakeMessages().shown.size(), 3);
    const MessageRequest& r = fakeMessages().shown[0];
    EXPECT_EQ(r.text, "Are you sure you want to close the form without save?");
    EXPECT_EQ(r.title, "Close without save ");
    EXPECT_EQ(r.buttons, MsgButtons::YesNo);
    EXPECT_EQ(r.icon, MsgIcon::Question);
    EXPECT_EQ(r.defaultButton, MsgResult::No);
    EXPECT_EQ(r.helpContext, 1000);
}

// A small SQLite table of three rows, the last with a Null in its second
// column, on the shared connection.
class RowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The new Database goes on the shared session before it is opened, so that db() refers to
        // it.
        windowSession().DbConnection = std::make_unique<Database>();
        DbParams p;
        p.file = tempSqlitePath(m_dir);
        ASSERT_TRUE(db().open(p));
        ASSERT_TRUE(db().exec("CREATE TABLE T (Name VARCHAR(20), Amount DOUBLE PRECISION, Id INTEGER)"));
        // The values are bound rather than written into the SQL, so the comma in "b, c" and the
        // apostrophe in "it's" reach the table unchanged for the CSV quoting tests.
        ASSERT_TRUE(db().exec("INSERT INTO T VALUES (?, ?, 1), (?, ?, 2), (?, NULL, 3)",
                              {"a", 1.5, "b, c", 2.25, "it's"}));
    }
    void TearDown() override { windowSession().DbConnection.reset(); }

    // where is appended straight after the table name, so a condition must begin with a blank. If
    // the query fails, the expectation records it and an empty QSqlQuery comes back, so the test
    // goes on with no rows instead of crashing.
    QSqlQuery rows(bool forwardOnly = false, const QString& where = QString())
    {
        auto q = db().query("SELECT Name, Amount FROM T" + where + " ORDER BY Id", {}, forwardOnly);
        EXPECT_TRUE(q.has_value());
        if (!q)
            return QSqlQuery();
        return std::move(*q);
    }

    QTemporaryDir m_dir;
};

TEST_F(RowsTest, CsvOfEveryRowFromTheFirst)
{
    QSqlQuery q = rows();
    // Rows end with CR LF, the field holding a comma is quoted, the apostrophe needs no quotes,
    // and the Null amount is an empty field after the comma. Export reads the query through to its
    // end, which is why the second call gives nothing.
    EXPECT_EQ(CsvText::RecordsetToCsv(&q), "a,1.5\r\n\"b, c\",2.25\r\nit's,\r\n");
    EXPECT_EQ(q.at(), QSql::AfterLastRow);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(CsvText::RecordsetToCsv(&q), "");   // at its end
}

TEST_F(RowsTest, CsvStartsAtTheCurrentRow)
{
    QSqlQuery q = rows();
    // Two next() calls leave the query on its second row, so the export starts there and the first
    // row is left out.
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(CsvText::RecordsetToCsv(&q), "\"b, c\",2.25\r\nit's,\r\n");
}

TEST(CsvRow, QuotesOnlyWhatWouldBreakTheColumns)
{
    const struct {
        QVariant value;
        const char* field;
    } cases[] = {
        {QStringLiteral("plain text"), "plain text"},
        {QStringLiteral("it's"), "it's"},
        {QStringLiteral("Smith, Inc."), "\"Smith, Inc.\""},
        {QStringLiteral("12\" pipe"), "\"12\"\" pipe\""},
        {QStringLiteral("two\r\nlines"), "\"two\r\nlines\""},
        {QStringLiteral("one\nline"), "\"one\nline\""},
        {QVariant(), ""},
        {2.5, "2.5"},
    };
    // A field is quoted only for a comma, a double quote or a line break (CR LF or a lone LF), and
    // a double quote inside it is doubled. An invalid variant gives an empty field, and the int 7
    // is added as a second column to show the separator.
    for (const auto& c : cases)
        EXPECT_EQ(CsvText::CsvRow({c.value, 7}), QString::fromUtf8(c.field) + ",7") << c.field;
}

TEST_F(RowsTest, CsvOfNothing)
{
    // A query with no rows gives an empty text and shows nothing; only a null pointer brings up
    // the "Report is empty" message with an OK button.
    QSqlQuery empty = rows(false, " WHERE Id > 10");
    EXPECT_EQ(CsvText::RecordsetToCsv(&empty), "");
    EXPECT_TRUE(fakeMessages().shown.isEmpty());

    EXPECT_EQ(CsvText::RecordsetToCsv(nullptr), "");
    ASSERT_EQ(fakeMessages().texts(), QStringList{"Report is empty"});
    EXPECT_EQ(fakeMessages().shown[0].buttons, MsgButtons::Ok);
}

TEST_F(RowsTest, SumCountsNullAsZeroAndKeepsThePosition)
{
    // Started on the second row, SumColumn still adds all three rows (1.5 + 2.25 + 0 for the Null
    // = 3.75) and leaves the query on row 1. A query before its first row ends on row 0, one past
    // its last ends on row 2, and a forward-only query still gives the full sum.
    QSqlQuery q = rows();
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(RecordFields::SumColumn(&q, 1), 3.75);
    EXPECT_EQ(q.at(), 1);
    EXPECT_EQ(q.value(0).toString(), "b, c");

    QSqlQuery fresh = rows();
    EXPECT_DOUBLE_EQ(RecordFields::SumColumn(&fresh, 1), 3.75);
    EXPECT_EQ(fresh.at(), 0);   // moved onto its first row

    QSqlQuery past = rows();
    while (past.next()) {
    }
    EXPECT_DOUBLE_EQ(RecordFields::SumColumn(&past, 1), 3.75);
    EXPECT_EQ(past.at(), 2);    // moved onto its last row

    QSqlQuery forward = rows(true);
    EXPECT_DOUBLE_EQ(RecordFields::SumColumn(&forward, 1), 3.75);
}

TEST_F(RowsTest, SumOfNothingIsZero)
{
    QSqlQuery empty = rows(false, " WHERE Id > 10");
    EXPECT_EQ(RecordFields::SumColumn(&empty, 1), 0);
    EXPECT_EQ(RecordFields::SumColumn(nullptr, 0), 0);
    QSqlQuery q = rows();
    // A column past the end of the record gives 0, as an empty query and a null pointer do.
    EXPECT_EQ(RecordFields::SumColumn(&q, 7), 0);   // no such column
}

// The partner lookup on both engines, over the six document tables.
class DocumentPartnerTest : public ::testing::TestWithParam<DbEngine> {
protected:
    void SetUp() override
    {
        // The PostgreSQL run gets a new database from the test server after REQUIRE_PG; the SQLite
        // run uses a file in the fixture's temporary folder.
        DbParams p;
        if (GetParam() == DbEngine::Postgres) {
            REQUIRE_PG();
            p = PgTestServer::createDatabase();
        } else {
            p.file = tempSqlitePath(m_dir);
        }
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(db().open(p));
        const struct {
            const char* table;
            const char* key;
            const char* party;
            int partner;
        } tables[] = {
            {"Invoice", "InvKey", "Customer", 11},        {"SOrder", "InvKey", "Customer", 21},
            {"POrder", "POrdKey", "Vendor", 31},          {"Receiver", "ReceiverKey", "Vendor", 41},
            {"Payment", "PaymentKey", "Customer", 51},    {"PaymentVen", "PaymentKey", "Customer", 61},
        };
        // Each table gets key 5 with its own partner number and key 6 with a Null partner.
        for (const auto& t : tables) {
            ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER, %3 INTEGER)").arg(t.table, t.key, t.party)));
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 VALUES (5, ?), (6, NULL)").arg(t.table),
                                  {t.partner}));
        }
    }
    void TearDown() override { windowSession().DbConnection.reset(); }
    QTemporaryDir m_dir;
};

TEST_P(DocumentPartnerTest, FindsThePartyByKindAndKey)
{
    const struct {
        const char* kind;
        qint32 key;
        qint32 partner;
    } cases[] = {
        {"Invoice", 5, 11}, {"SOrder", 5, 21},      {"POrder", 5, 31},  {"Receiver", 5, 41},
        {"Payment", 5, 51}, {"PaymentVen", 5, 61},  {"Order", 5, -1},   {"invoice", 5, -1},
        {"Invoice", 99, -1}, {"Invoice", 6, -1},    {"", 5, -1},
    };
    // The kind must match a table name exactly, case included ("invoice" fails). An unknown or
    // empty kind, a missing key and a Null partner all give -1.
    for (const auto& c : cases)
        EXPECT_EQ(DocumentPartner::GetDocumentPartner(db(), c.kind, c.key), c.partner) << c.kind << ' ' << c.key;

    // With the table dropped, the lookup gives -1 and shows no message; a Database that was never
    // opened also gives -1.
    ASSERT_TRUE(db().exec("DROP TABLE PaymentVen"));
    EXPECT_EQ(DocumentPartner::GetDocumentPartner(db(), "PaymentVen", 5), -1);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());

    windowSession().DbConnection.reset();
    Database none;
    EXPECT_EQ(DocumentPartner::GetDocumentPartner(none, "Invoice", 5), -1);
}

// Names the two instances Sqlite and Postgres in the test output.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentPartnerTest, ::testing::Values(DbEngine::Sqlite, DbEngine::Postgres),
                         [](const auto& info) { return info.param == DbEngine::Sqlite ? "Sqlite" : "Postgres"; });

TEST(Pause, WaitsTheTimeWithoutRunningEvents)
{
    bool fired = false;
    // A zero-delay timer is queued first. It has still not fired after a pause of at least a
    // second, or after pauses of zero and minus three, so Pause runs no events; it fires once
    // events are processed.
    QTimer::singleShot(0, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    Pause(1);
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_FALSE(fired);
    Pause(0);
    Pause(-3);
    EXPECT_FALSE(fired);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

TEST(PathSplitting, FolderAndFileName)
{
    const struct {
        const char* path;
        const char* folder;
        const char* file;
    } cases[] = {
        {"C:\\Data\\Invoice.dtm", "C:\\Data", "Invoice.dtm"},
        {"/home/u/Zorvel/Invoice.dtm", "/home/u/Zorvel", "Invoice.dtm"},
        {"mixed/sub\\name.txt", "mixed/sub", "name.txt"},
        {"back\\slash/last", "back\\slash", "last"},
        {"Invoice.dtm", "", "Invoice.dtm"},
        {"", "", ""},
        {"/top", "", "top"},
        {"folder/", "folder", ""},
    };
    // Either slash counts, and the split is at the last one of either kind: "mixed/sub\name.txt"
    // splits at the backslash. A path with no separator is all file name, a lone leading slash
    // leaves an empty folder, and a trailing slash leaves an empty file name.
    for (const auto& c : cases) {
        EXPECT_EQ(PathNames::ExtractFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(PathNames::ExtractFileName(c.path), c.file) << c.path;
    }
}

TEST(TempFolder, TheSystemsFolderWithATrailingSlash)
{
    // TMPDIR is pointed at a new folder and set back right after the call, before the check, so a
    // failed expectation leaves the environment as it was; the folder is compared in canonical
    // form.
    const QByteArray saved = qgetenv("TMPDIR");
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString folder = PathNames::GetTempFolder();
    qputenv("TMPDIR", saved);
    EXPECT_EQ(folder, QDir(dir.path()).canonicalPath() + "/");
}

TEST(SendMailTo, OpensAPercentEncodedMailtoLink)
{
    const struct {
        QString address;
        QString subject;
        QString body;
        const char* link;
    } cases[] = {
        {"sales@example.com", "", "", "mailto:sales@example.com"},
        {"MailTo:sales@example.com", "", "Hi there", "mailto:sales@example.com?body=Hi%20there"},
        {"sales@example.com", "Invoice 5 & more", "",
         "mailto:sales@example.com?subject=Invoice%205%20%26%20more"},
        {"sales@example.com", "S", "Line 1\r\nx=y?&z",
         "mailto:sales@example.com?subject=S&body=Line%201%0D%0Ax%3Dy%3F%26z"},
        {"a@example.com?bcc=evil@example.org", "", "",
         "mailto:a@example.com%3Fbcc%3Devil@example.org"},
        {"a@example.com", QString::fromUtf8("Grüße 100%"), "", "mailto:a@example.com?subject=Gr%C3%BC%C3%9Fe%20100%25"},
    };
    // A "MailTo:" prefix in any case is dropped, and subject and body are added only when they are
    // not empty. Spaces, CR LF, "&", "=", "?", "%" and non-ASCII letters are percent-encoded, the
    // letters as UTF-8. A "?" inside the address is encoded too, so it stays part of the address
    // and starts no query.
    for (const auto& c : cases) {
        fakeDesktop().opened.clear();
        MailTo::SendMailTo(c.address, c.subject, c.body);
        ASSERT_EQ(fakeDesktop().opened.size(), 1) << c.link;
        EXPECT_EQ(fakeDesktop().opened[0].toEncoded(), QByteArray(c.link));
        EXPECT_EQ(fakeDesktop().opened[0].scheme(), "mailto");
    }
}

namespace {
// A record with the columns of a product row; the picture helpers find the column in it by name.
QSqlRecord pictureRow()
{
    QSqlRecord r;
    r.append(QSqlField("ProductKey", QMetaType(QMetaType::Int)));
    r.append(QSqlField("Picture", QMetaType(QMetaType::QByteArray)));
    return r;
}
}

TEST(PictureField, FileToColumnToDatabaseAndBackToAPicture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("logo.png");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testFile::png());
    }
    QSqlRecord row = pictureRow();
    // The column is named in lower case here and is still found.
    ASSERT_TRUE(RecordFields::SaveFileToField(file, &row, "picture"));
    EXPECT_EQ(row.value("Picture").toByteArray(), testFile::png());

    // Through a real BLOB column and back.
    windowSession().DbConnection = std::make_unique<Database>();
    DbParams p;
    p.file = tempSqlitePath(dir);
    ASSERT_TRUE(db().open(p));
    ASSERT_TRUE(db().exec("CREATE TABLE Pic (ProductKey INTEGER, Picture BLOB)"));
    // The bytes go through a real BLOB column, so the checks below show that the value read back
    // still decodes as the 3 by 2 test picture with a red pixel at (1, 1).
    ASSERT_TRUE(db().exec("INSERT INTO Pic VALUES (1, ?)", {row.value("Picture")}));
    auto q = db().query("SELECT ProductKey, Picture FROM Pic");
    ASSERT_TRUE(q && q->next());
    const QSqlRecord stored = q->record();

    QImage picture;
    ASSERT_TRUE(RecordFields::LoadPictureFromField(picture, &stored, "Picture"));
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::red));
    windowSession().DbConnection.reset();

    // Nothing of a fixed name was left in the temporary folder or the data folder.
    EXPECT_FALSE(QFile::exists(PathNames::GetTempFolder() + "0X2341KLZX.dat"));
}

TEST(PictureField, SaveRefusesWhatItCannotStore)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("x.bin");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    QSqlRecord row = pictureRow();
    // Each refusal leaves the column Null: a missing file, a folder, no record, and a column the
    // record lacks.
    EXPECT_FALSE(RecordFields::SaveFileToField(dir.filePath("missing.png"), &row, "Picture"));
    EXPECT_FALSE(RecordFields::SaveFileToField(dir.path(), &row, "Picture"));   // a folder
    EXPECT_FALSE(RecordFields::SaveFileToField(file, nullptr, "Picture"));
    EXPECT_FALSE(RecordFields::SaveFileToField(file, &row, "NoSuchColumn"));
    EXPECT_TRUE(row.isNull("Picture"));
}

TEST(PictureField, LoadClearsOnTinyValuesAndKeepsThePictureOnFailures)
{
    const QImage before = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.fill(Qt::blue);
        return i;
    }();
    // A Null value and bytes that are no picture return false and leave the old picture alone. A
    // two-byte or an empty value returns false and clears it, and only a real PNG loads.
    const struct {
        const char* name;
        QVariant value;
        bool loaded;
        bool cleared;
    } cases[] = {
        {"Null", QVariant(QMetaType(QMetaType::QByteArray)), false, false},
        {"two bytes", QByteArray("ab"), false, true},
        {"empty", QByteArray(""), false, true},
        {"bytes that are no picture", QByteArray("not a picture at all"), false, false},
        {"a picture", testFile::png(), true, false},
    };
    for (const auto& c : cases) {
        QSqlRecord row = pictureRow();
        row.setValue("Picture", c.value);
        QImage picture = before;
        EXPECT_EQ(RecordFields::LoadPictureFromField(picture, &row, "Picture"), c.loaded) << c.name;
        if (c.cleared)
            EXPECT_TRUE(picture.isNull()) << c.name;
        else if (!c.loaded)
            EXPECT_EQ(picture, before) << c.name;
        else
            EXPECT_EQ(picture.size(), QSize(3, 2)) << c.name;
    }
    // No record, or a column the record lacks, also returns false and keeps the picture.
    QImage picture = before;
    EXPECT_FALSE(RecordFields::LoadPictureFromField(picture, nullptr, "Picture"));
    QSqlRecord row = pictureRow();
    row.setValue("Picture", testFile::png());
    EXPECT_FALSE(RecordFields::LoadPictureFromField(picture, &row, "Photo"));
    EXPECT_EQ(picture, before);
}
