#include "app/db/booksfile.h"
#include "app/db/demodatabase.h"
#include "crashedfile.h"
#include "systemtools.h"
#include "testenv.h"
#include <QDir>
#include <QDirIterator>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

class BooksFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOL("sqlite3");
        ASSERT_EQ(DemoDatabase::createIfMissing(data.path()), DemoDatabase::Result::Created);
        books = data.file(DemoDatabase::fileName());
    }

    TempDataFolder data;
    QString books;
};

// How a file was left, from the program's own books or another program's
// database, each by a writer killed inside its commit where it is left
// unfinished; `linked`: opened through a link in another folder.
struct Left {
    const char* what;
    std::function<void(const QString& from, const QString& file)> make;
    bool unfinishedSave;
    bool linked = false;
};

void copied(const QString& from, const QString& file)
{
    ASSERT_TRUE(QFile::copy(from, file));
}

const Left kLeft[] = {
    {"as it was closed", copied, false},
    {"with the journal of a view re-creation killed at its 2nd page",
     [](const QString& from, const QString& file) {
         copied(from, file);
         CrashedFile::killViewRecreation(file, 2);
     },
     true},
    {"with the journal of a view re-creation killed at its 8th page",
     [](const QString& from, const QString& file) {
         copied(from, file);
         CrashedFile::killViewRecreation(file, 8);
     },
     true},
    {"with the journal of a table creation killed as its pages spilled",
     [](const QString& from, const QString& file) {
         copied(from, file);
         CrashedFile::killTableCreation(file, 3);
     },
     true},
    {"with its tables only in a write-ahead log without its index", CrashedFile::tablesOnlyInLog, false},
    {"with its tables only in a write-ahead log without its index, through a link", CrashedFile::tablesOnlyInLog,
     false, true},
    {"with the journal of a table creation killed as its pages spilled, through a link",
     [](const QString& from, const QString& file) {
         copied(from, file);
         CrashedFile::killTableCreation(file, 3);
     },
     true, true},
};

}

// Whether a file holds the books is read without changing the file or
// anything beside it, and without leaving anything in the temporary folder,
// in every state a crash leaves: the books are known as the books, and
// another program's database as not.
TEST_F(BooksFileTest, TellsTheBooksFromAnotherProgramsDatabaseInEveryStateACrashLeaves)
{
    const QString other = data.file("other.source");
    CrashedFile::anotherProgramsDatabaseWithViews(other);
    ASSERT_FALSE(HasFatalFailure());
    int n = 0;
    for (const Left& left : kLeft) {
        for (const bool ours : {true, false}) {
            SCOPED_TRACE(std::string(ours ? "the books " : "another program's database ") + left.what);
            const QString folder = data.file(QStringLiteral("case%1").arg(++n));
            const QString away = data.file(QStringLiteral("away%1").arg(n));
            ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(away));
            const QString made = (left.linked ? away : folder) + "/file.sqlite";
            left.make(ours ? books : other, made);
            ASSERT_FALSE(HasFatalFailure());
            const QString file = folder + "/file.sqlite";
            if (left.linked) {
                ASSERT_TRUE(QFile::link(made, file));
            }
            const QByteArray stamp = CrashedFile::stampOf(file);
            const QStringList beside = filesUnder(folder) + filesUnder(away);

            const CrashedFile::OwnTemporaryFolder temporary;
            const BooksFile::Verdict verdict = BooksFile(file).holdsBooks({});
            ASSERT_TRUE(verdict.books.has_value()) << verdict.number.toStdString() << " " << verdict.words.toStdString();
            EXPECT_EQ(*verdict.books, ours);
            EXPECT_EQ(verdict.unfinishedSave, left.unfinishedSave);
            EXPECT_EQ(CrashedFile::stampOf(file), stamp);
            EXPECT_EQ(filesUnder(folder) + filesUnder(away), beside);
            EXPECT_EQ(temporary.entries(), QStringList());
        }
    }
}

// Where no private copy can be made, nothing is decided: the file is no
// verdict's, and the words say why.
TEST_F(BooksFileTest, WithoutRoomForAPrivateCopyNothingIsDecidedAndTheWordsSayWhy)
{
    CrashedFile::killViewRecreation(books, 2);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray stamp = CrashedFile::stampOf(books);
    const CrashedFile::OwnTemporaryFolder temporary;
    const Unwritable locked(temporary.path());
    if (!locked.holds())
        GTEST_SKIP() << "nothing here stops this user writing " << temporary.path().toStdString();
    const BooksFile::Verdict verdict = BooksFile(books).holdsBooks({});
    EXPECT_FALSE(verdict.books.has_value());
    EXPECT_TRUE(verdict.words.startsWith(QStringLiteral("The file '%1' holds a save that was cut off").arg(books)))
        << verdict.words.toStdString();
    EXPECT_TRUE(verdict.words.contains(QDir::toNativeSeparators(temporary.path()))) << verdict.words.toStdString();
    EXPECT_EQ(CrashedFile::stampOf(books), stamp);
    EXPECT_EQ(temporary.entries(), QStringList());
}

// The journal is made beside the file a link points to: whether this
// program may write there is asked of that folder, not of the link's.
TEST_F(BooksFileTest, MayWriteAsksTheFolderTheLinkPointsTo)
{
    ASSERT_TRUE(QDir().mkpath(data.file("kept")));
    const QString target = data.file("kept/books.sqlite");
    ASSERT_TRUE(QFile::rename(books, target));
    const QString link = data.file("books.sqlite");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(BooksFile(link).mayWrite());
    const Unwritable locked(data.file("kept"));
    if (!locked.holds())
        GTEST_SKIP() << "nothing here stops this user writing " << target.toStdString();
    EXPECT_FALSE(BooksFile(link).mayWrite());
}
