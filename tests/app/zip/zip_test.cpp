/*
 * Tests cZip and cUnzip against the system's zip, zipinfo and unzip and against Python's zipfile,
 * so archives made by either side are read by the other. cUnzip takes an archive through
 * setZipFile, and Directory() then fills a list of entries numbered from 1. Unzip() writes the
 * selected entries under their base names into UnzipFolder. cZip rebuilds ZipFile from its file
 * specs on each Zip(). A failed Zip() keeps the previous archive and reports its reason through
 * lastError().
 */
#include "app/zip/cunzip.h"
#include "app/zip/czip.h"
#include "systemtools.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory, removed when the fixture ends; path() resolves names
// inside it.
class ZipTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

}

TEST_F(ZipTest, DirectoryListsWhatTheZipToolWrote)
{
    // 5000 repeated bytes compress to almost nothing, which lets the checks below demand a packed
    // size under 5000 and a ratio over 90.
    writeFile(path("src/Stolvar11.sqlite"), QByteArray(5000, 'x'));
    // -j stores the entry without its folders, so its directory is expected to be empty.
    tool(QStringLiteral("zip"), {QStringLiteral("-j"), path("a.zip"), path("src/Stolvar11.sqlite")});
    cUnzip u;
    u.setZipFile(path("a.zip"));
    ASSERT_TRUE(u.Directory());
    ASSERT_EQ(u.FileCount(), 1);
    EXPECT_EQ(u.Filename(1), "Stolvar11.sqlite");
    EXPECT_EQ(u.FileDirectory(1), "");
    EXPECT_EQ(u.FileSize(1), 5000);
    // The packed size must stay below the unpacked size, which would not hold if the two were read
    // from each other's fields.
    EXPECT_LT(u.FilePackedSize(1), 5000) << "sizes not swapped";
    EXPECT_GT(u.FileCompressionRatio(1), 90);
    EXPECT_EQ(u.FileCompressionMethod(1), "Deflated");
    EXPECT_FALSE(u.FileEncrypted(1));
    EXPECT_TRUE(u.FileSelected(1));
    EXPECT_TRUE(u.FileDate(1).isValid());
    EXPECT_NE(u.FileCRC(1), 0u);

    // Setting the archive again empties the list.
    u.setZipFile(path("a.zip"));
    // The list stays empty until Directory() runs again.
    EXPECT_EQ(u.FileCount(), 0);
}

TEST_F(ZipTest, EntryNamesSplitIntoFolderAndName)
{
    // Each name is split at its last slash; a leading slash stays in the folder ("/abs"), and a
    // name without a slash has an empty folder.
    pythonZip(path("n.zip"), {{"data/a.txt", "A"}, {"/abs/b.txt", "B"}, {"top.txt", "T"}});
    cUnzip u;
    u.setZipFile(path("n.zip"));
    ASSERT_TRUE(u.Directory());
    ASSERT_EQ(u.FileCount(), 3);
    const QList<QPair<QString, QString>> expected = {{"data", "a.txt"}, {"/abs", "b.txt"}, {"", "top.txt"}};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(u.FileDirectory(i), expected[i - 1].first) << i;
        EXPECT_EQ(u.Filename(i), expected[i - 1].second) << i;
    }
}

// By default cZip stores base names only, so the nested file is listed as plain "nested.txt".
TEST_F(ZipTest, OurArchiveIsReadByTheStandardTools)
{
    writeFile(path("deep/er/nested.txt"), "nested text\n");
    writeFile(path("other.txt"), "other\n");
    cZip z;
    z.ZipFile = path("ours.zip");
    z.ClearFileSpecs();
    z.AddFileSpec(path("deep/er/nested.txt"));
    z.AddFileSpec(path("other.txt"));
    ASSERT_TRUE(z.Zip()) << z.lastError().toStdString();
    // zipinfo -1 prints one name per line, here in the order the specs were added.
    EXPECT_EQ(tool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), path("ours.zip")}), "nested.txt\nother.txt\n");
    EXPECT_TRUE(tool(QStringLiteral("unzip"), {QStringLiteral("-t"), path("ours.zip")}).contains("No errors detected"));
    // Python's testzip returns None when every entry's CRC matches, so the expected output begins
    // with "None".
    const QString py = tool(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                                            "print(z.testzip(), z.read('nested.txt').decode(), end='')"),
                             path("ours.zip")});
    EXPECT_EQ(py, "None nested text\n");

    // Folder names kept when asked for.
    z.StoreFolderNames = true;
    // The old specs are cleared first; otherwise other.txt would be stored again.
    z.ClearFileSpecs();
    z.AddFileSpec(path("deep/er/nested.txt"));
    ASSERT_TRUE(z.Zip());
    cUnzip u;
    u.setZipFile(path("ours.zip"));
    ASSERT_TRUE(u.Directory());
    ASSERT_EQ(u.FileCount(), 1);
    // The stored folder is the absolute folder with its leading slash dropped; for example,
    // /tmp/x/deep/er is stored as tmp/x/deep/er.
    EXPECT_EQ(u.FileDirectory(1), QDir::cleanPath(path("deep/er")).mid(1));
}

// b.zip already holds stale.txt, so the final listing shows that Zip() replaces the archive
// instead of adding to it.
TEST_F(ZipTest, ZippingTwiceWritesTheArchiveAnew)
{
    writeFile(path("db.sqlite"), "first");
    writeFile(path("stale.txt"), "old entry");
    tool(QStringLiteral("zip"), {QStringLiteral("-j"), path("b.zip"), path("stale.txt")});
    cZip z;
    z.ZipFile = path("b.zip");
    z.AddFileSpec(path("db.sqlite"));
    ASSERT_TRUE(z.Zip());
    writeFile(path("db.sqlite"), "second");
    // The second Zip() reads the file again, so the archive holds "second".
    ASSERT_TRUE(z.Zip());
    EXPECT_EQ(tool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), path("b.zip")}), "db.sqlite\n");
    EXPECT_EQ(tool(QStringLiteral("unzip"), {QStringLiteral("-p"), path("b.zip"), QStringLiteral("db.sqlite")}), "second");
}

TEST_F(ZipTest, AFailedZipLeavesTheOldArchive)
{
    writeFile(path("db.sqlite"), "kept");
    cZip z;
    z.ZipFile = path("c.zip");
    z.AddFileSpec(path("db.sqlite"));
    ASSERT_TRUE(z.Zip());
    const QByteArray before = readFile(path("c.zip"));
    // db.sqlite stays in the specs; the extra missing file alone makes the run fail, and the error
    // names it.
    z.AddFileSpec(path("missing.sqlite"));
    EXPECT_FALSE(z.Zip());
    EXPECT_TRUE(z.lastError().contains("missing.sqlite"));
    EXPECT_EQ(readFile(path("c.zip")), before);

    // With no spec at all, Zip() also fails and leaves c.zip untouched.
    cZip nothing;
    nothing.ZipFile = path("c.zip");
    EXPECT_FALSE(nothing.Zip()) << "no file to store";
    EXPECT_EQ(readFile(path("c.zip")), before);
}

TEST_F(ZipTest, WildcardsAndSubfolders)
{
    writeFile(path("w/a.txt"), "a");
    writeFile(path("w/b.dat"), "b");
    writeFile(path("w/sub/c.txt"), "c");
    cZip z;
    z.ZipFile = path("w.zip");
    // The wildcard applies to base names in w only: b.dat does not match and sub is not entered.
    z.AddFileSpec(path("w/*.txt"));
    ASSERT_TRUE(z.Zip());
    EXPECT_EQ(tool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), path("w.zip")}), "a.txt\n");
    // With recursion, sub/c.txt joins, stored under its base name.
    z.RecurseSubDirs = true;
    ASSERT_TRUE(z.Zip());
    QStringList names = tool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), path("w.zip")}).split('\n', Qt::SkipEmptyParts);
    // Sorted because the order of the recursive walk is not part of the check.
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.txt", "c.txt"}));
}

TEST_F(ZipTest, UnzipWritesTheSelectedEntriesUnderBaseNamesOnly)
{
    // "../e" points outside the output folder; it must be written as plain "e" inside it.
    pythonZip(path("s.zip"), {{"one/first.txt", "1"}, {"../e", "evil"}, {"third.txt", "3"}});
    const QString out = path("out");

    // Before a Directory(): everything, each under its base name.
    cUnzip all;
    all.setZipFile(path("s.zip"));
    all.UnzipFolder = out;
    ASSERT_TRUE(all.Unzip()) << all.lastError().toStdString();
    QStringList files = QDir(out).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{"e", "first.txt", "third.txt"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("e"))) << "nothing outside the folder";
    // Folders in entry names are not created.
    EXPECT_FALSE(QDir(out).exists("one"));

    // Entry 1 deselected: only the others.
    QDir(out).removeRecursively();
    cUnzip some;
    some.setZipFile(path("s.zip"));
    ASSERT_TRUE(some.Directory());
    // Entries 1 and 2 are "one/first.txt" and "../e", which leaves only third.txt selected.
    some.setFileSelected(1, false);
    some.setFileSelected(2, false);
    some.UnzipFolder = out;
    ASSERT_TRUE(some.Unzip());
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"third.txt"});
}

TEST_F(ZipTest, ExistingFilesAreOverwrittenOnlyWhenAsked)
{
    pythonZip(path("o.zip"), {{"x.txt", "new"}});
    writeFile(path("out/x.txt"), "old");
    cUnzip u;
    u.setZipFile(path("o.zip"));
    u.UnzipFolder = path("out");
    // Without OverwriteExisting, the existing file blocks the unzip and keeps its old bytes.
    EXPECT_FALSE(u.Unzip());
    EXPECT_EQ(readFile(path("out/x.txt")), "old");
    u.OverwriteExisting = true;
    EXPECT_TRUE(u.Unzip());
    EXPECT_EQ(readFile(path("out/x.txt")), "new");
}

TEST_F(ZipTest, UnzipFailsOnBadArchives)
{
    // A stored entry whose bytes are changed after writing: the CRC no longer matches.
    writeFile(path("plain.txt"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // -j0 stores without compression, so the plain bytes can be found in the archive and altered.
    // They sit after a local header, hence an offset above zero.
    tool(QStringLiteral("zip"), {QStringLiteral("-j0"), path("crc.zip"), path("plain.txt")});
    QByteArray bytes = readFile(path("crc.zip"));
    const qsizetype at = bytes.indexOf("ABCDEF");
    ASSERT_GT(at, 0);
    // Changing one byte keeps the size but breaks the stored CRC.
    bytes[at] = 'Z';
    writeFile(path("crc.zip"), bytes);

    tool(QStringLiteral("zip"), {QStringLiteral("-j"), QStringLiteral("-P"), QStringLiteral("secret"), path("enc.zip"),
                                 path("plain.txt")});
    // Cutting the archive to its first 40 bytes removes the listing at its end.
    writeFile(path("truncated.zip"), readFile(path("enc.zip")).left(40));

    // Each archive pairs with a word its error must contain; missing.zip is never written.
    const std::pair<const char*, const char*> archives[] = {
        {"crc.zip", "CRC"}, {"enc.zip", "encrypted"}, {"missing.zip", "cannot be read"}, {"truncated.zip", "cannot be read"}};
    for (const auto& [name, why] : archives) {
        cUnzip u;
        u.setZipFile(path(QString::fromLatin1(name)));
        u.UnzipFolder = path(QStringLiteral("out-") + QString::fromLatin1(name));
        EXPECT_FALSE(u.Unzip()) << name;
        EXPECT_TRUE(u.lastError().contains(QLatin1String(why))) << name << ": " << u.lastError().toStdString();
        EXPECT_TRUE(QDir(u.UnzipFolder).entryList(QDir::Files).isEmpty()) << name << ": no file left";
    }
    // Directory() still lists an encrypted archive and flags the entry; only extraction refuses
    // it.
    cUnzip listed;
    listed.setZipFile(path("enc.zip"));
    ASSERT_TRUE(listed.Directory());
    EXPECT_TRUE(listed.FileEncrypted(1));
    // An unzip with no archive set fails.
    EXPECT_FALSE(cUnzip().Unzip()) << "no archive named";
}
