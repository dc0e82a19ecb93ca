/*
 * Tests ReadINI and WriteINI against real files in a fresh temporary folder. The read table pins
 * down how section and key names are matched, how blanks and one pair of quotes are stripped, when
 * the caller's default comes back, and how NUL bytes, CR LF, a byte-order mark and non-UTF-8 text
 * are decoded. The write tests check that each value reads back and that an existing file is
 * edited in place: other lines, line ends, encoding and unchanged values are kept. They also check
 * that new files are private and that failed writes leave nothing behind.
 */
#include "app/settings/inifile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// Builds n letters cycling a to z, so n = 28 gives "abcdefghijklmnopqrstuvwxyzab"; kLong uses 250
// of them to show a long value is not cut short.
QString longText(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

// Writes the bytes exactly as given, truncating any old file; a failed ASSERT_TRUE here returns
// only from this helper, not from the calling test.
void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An unreadable or missing file gives an empty array, so its contents compare equal to "".
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One read case: raw file bytes, the section and key as the caller spells them, the default
// passed, and what ReadINI must return.
struct ReadCase {
    const char* name;
    std::optional<QByteArray> file;   // nullopt: no file
    const char* section;
    const char* key;
    const char* defaultValue;
    QString expected;
};
// gtest prints a failing case through this, so the report shows the case name rather than the
// struct's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const QString kLong = longText(250);

// Rows that need care: the NUL case gives QByteArray an explicit length of 13, otherwise the bytes
// would stop at the NUL; in the Windows-1252 case 0xE9, 0x80, 0x93 and 0x94 decode to é, €, and
// the two curly quotes; an unquoted value loses ordinary blanks but keeps a trailing no-break
// space.
const ReadCase kReadCases[] = {
    {"names ignore case", "[inventorymain]\nTYPE=2\n", "InventoryMain", "Type", "0", "2"},
    {"blanks around names in the file", "[ InventoryMain ]\n  Type  =  2  \n", "InventoryMain", "Type", "0", "2"},
    {"blanks around the caller's names", "[Fonts]\nFont1Strikethru=1\n", " Fonts ", "Font1Strikethru ", "0", "1"},
    {"apostrophes removed", "[S]\nDatabase='/home/a b/x.sqlite'\n", "S", "Database", "", "/home/a b/x.sqlite"},
    {"double quotes removed", "[S]\nk=\"quoted value\"\n", "S", "k", "", "quoted value"},
    {"only one pair of quotes removed", "[S]\nk=''x''\n", "S", "k", "", "'x'"},
    {"unmatched quotes kept", "[S]\nk='abc\"\n", "S", "k", "", "'abc\""},
    {"apostrophe inside a quoted path kept", "[S]\nk='/home/o'brien/db'\n", "S", "k", "", "/home/o'brien/db"},
    {"missing key gives the default", "[S]\nother=1\n", "S", "k", "dflt", "dflt"},
    {"missing section gives the default", "[T]\nk=1\n", "S", "k", "dflt", "dflt"},
    {"missing file gives the default", std::nullopt, "S", "k", "dflt", "dflt"},
    {"default loses its trailing blanks", std::nullopt, "S", "k", "Ship to: ", "Ship to:"},
    {"default keeps its leading blanks", std::nullopt, "S", "k", " to:", " to:"},
    {"empty value is not the default", "[S]\nk=\n", "S", "k", "0", ""},
    {"value holding '='", "[S]\nk=a=b==c\n", "S", "k", "", "a=b==c"},
    {"value holding ';'", "[S]\nk=a;b ; c\n", "S", "k", "", "a;b ; c"},
    {"commented key ignored", "[S]\n;k=1\n", "S", "k", "d", "d"},
    {"key of another section not taken", "[T]\nk=1\n[S]\nj=2\n", "S", "k", "d", "d"},
    {"key after its section ended not taken", "[S]\nj=2\n[T]\nk=1\n", "S", "k", "d", "d"},
    {"line ends CR LF and byte-order mark", "\xEF\xBB\xBF[S]\r\nk=v\r\nj=w\r\n", "S", "k", "", "v"},
    {"non-ASCII text", "[S]\nk=Gr\xC3\xBC\xC3\x9F" "e\n", "S", "k", "", QString::fromUtf8("Grüße")},
    {"a NUL byte costs only itself", QByteArray("[S]\nk=v\0w\nj=1\n", 13), "S", "k", "d", "vw"},
    {"a file that is not UTF-8 reads as Windows-1252", "[S]\nk=Caf\xe9 \x80 \x93x\x94\n", "S", "k", "d",
     QString::fromUtf8("Café € “x”")},
    {"no-break space ends an unquoted value", "[S]\nk=ab\xC2\xA0\n", "S", "k", "", QString::fromUtf8("ab\u00a0")},
    {"what stands inside quotes is kept", "[S]\nk=\" ab\xC2\xA0 \"\n", "S", "k", "", QString::fromUtf8(" ab\u00a0 ")},
};

}

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

// Each case gets its own temporary folder, so no file from another case can be read.
TEST_P(IniReadTest, ReadsAsTheProfileRulesSay)
{
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    // When file is nullopt nothing is created, which exercises the missing-file path.
    if (c.file)
        putFile(path, *c.file);
    EXPECT_EQ(ReadINI(path, c.section, c.key, c.defaultValue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadTest, ::testing::ValuesIn(kReadCases));

TEST(IniRead, LongValueComesBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    putFile(path, ("[S]\nk=" + kLong + "\n").toUtf8());
    EXPECT_EQ(ReadINI(path, "S", "k", ""), kLong);
}

// A folder where the file should be: reading gives the default, writing reports failure, and the
// folder is not replaced by a file.
TEST(IniRead, AFolderInPlaceOfTheFileGivesTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_EQ(ReadINI(path, "S", "k", "d"), "d");
    EXPECT_FALSE(WriteINI(path, "S", "k", "v"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// One write case: the value written, the default used when reading it back, and the text that read
// must give.
struct WriteCase {
    const char* name;
    QString value;
    const char* defaultValue;
    QString readBack;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// "line breaks" shows each CR and each LF becoming one space, so CR LF turns into two spaces; the
// apostrophe case reads back without its pair because the reader strips one pair of quotes; the
// NUL is dropped and the letters around it kept.
const WriteCase kWriteCases[] = {
    {"plain", "abc", "d", "abc"},
    {"empty value reads as empty, not the default", "", "d", ""},
    {"value with '=' and ';'", "x=1;y=2", "d", "x=1;y=2"},
    {"long value kept whole", kLong, "d", kLong},
    {"path between apostrophes comes back without them", "'/data/Stolvar11.sqlite'", "", "/data/Stolvar11.sqlite"},
    {"blanks around the value kept", "  padded  ", "", "  padded  "},
    {"enciphered text ending in a no-break space", QString::fromUtf8("\u00e3b\u00a0"), "", QString::fromUtf8("\u00e3b\u00a0")},
    {"a NUL costs only itself", QString::fromUtf8("a") + QChar(0) + "b", "", "ab"},
    {"line breaks stay inside the one key", "one\r\ntwo\nthree", "", "one  two three"},
    {"non-ASCII text", QString::fromUtf8("Grüße €"), "", QString::fromUtf8("Grüße €")},
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, WrittenValueReadsBack)
{
    const WriteCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    // Writing under "InventoryMain"/"Key" and reading under "inventorymain"/"KEY" also checks, in
    // every case, that names match without regard to case.
    ASSERT_TRUE(WriteINI(path, "InventoryMain", "Key", c.value));
    EXPECT_EQ(ReadINI(path, "inventorymain", "KEY", c.defaultValue), c.readBack);
    // A line break in the value must not have made a key of its own.
    EXPECT_EQ(ReadINI(path, "InventoryMain", "two", "none"), "none");
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWriteTest, ::testing::ValuesIn(kWriteCases));

TEST(IniWrite, ReplacesTheKeyInPlaceAndKeepsEverythingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    putFile(path, "; my notes\n[inventorymain]\nTYPE=1\nServer=host\n\n[Invoice]\nLabel0=Bill to:\n");

    ASSERT_TRUE(WriteINI(path, "InventoryMain", "Type", "2"));
    ASSERT_TRUE(WriteINI(path, "InventoryMain", "CalcCost", "0"));
    ASSERT_TRUE(WriteINI(path, "Order", "SortKey", "3"));

    // TYPE=1 is replaced on its own line and takes the caller's spelling Type; CalcCost goes after
    // the section's last key, before the blank line that ends it; the new [Order] section is
    // appended at the end after a blank line; the leading comment is kept.
    EXPECT_EQ(fileBytes(path),
              "; my notes\n[inventorymain]\nType=2\nServer=host\nCalcCost=0\n\n[Invoice]\nLabel0=Bill to:\n"
              "\n[Order]\nSortKey=3\n");
    EXPECT_EQ(ReadINI(path, "InventoryMain", "Type", ""), "2");
    EXPECT_EQ(ReadINI(path, "Invoice", "Label0", ""), "Bill to:");
}

TEST(IniWrite, AWindowsFileKeepsEveryLineAndItsEncoding)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    // The file is Windows-1252 with CR LF line ends: 0xE9 is é and 0x80 is €.
    const QByteArray original("; notes\r\n[InventoryMain]\r\nDatabase='C:\\Donn\xe9" "es\\x.sqlite'\r\n"
                              "junk line \x80\r\n");
    putFile(path, original);

    // A value the code page holds: written back as Windows-1252, CR LF and all.
    ASSERT_TRUE(WriteINI(path, "InventoryMain", "Type", QString::fromUtf8("Caf\u00e9")));
    // Café fits the code page, so the new line is appended as byte 0xE9 with CR LF and every
    // earlier byte is unchanged.
    EXPECT_EQ(fileBytes(path), original + "Type=Caf\xe9\r\n");

    // One it cannot hold turns the whole file to UTF-8; nothing else is lost.
    ASSERT_TRUE(WriteINI(path, "InventoryMain", "Type", QString::fromUtf8("\u0141\u00f3d\u017a")));
    // Łódź does not fit, so every line is re-encoded: é becomes C3 A9, € becomes E2 82 AC, and the
    // Type line is replaced where it stood.
    EXPECT_EQ(fileBytes(path), "; notes\r\n[InventoryMain]\r\nDatabase='C:\\Donn\xC3\xA9"
                               "es\\x.sqlite'\r\njunk line \xE2\x82\xAC\r\nType=\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n");
    EXPECT_EQ(ReadINI(path, "InventoryMain", "Database", ""), QString::fromUtf8("C:\\Donn\u00e9es\\x.sqlite"));
}

TEST(IniWrite, AFileWithNulBytesKeepsItsSettings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    const char raw[] = "[S]\nk=old\0\nm=\xff\n";
    putFile(path, QByteArray(raw, sizeof raw - 1));
    ASSERT_TRUE(WriteINI(path, "S", "j", "new"));
    // The NUL after "old" is dropped when the file is rewritten, while 0xFF stays a single byte
    // because the file keeps its single-byte encoding.
    EXPECT_EQ(fileBytes(path), "[S]\nk=old\nm=\xff\nj=new\n");
    EXPECT_EQ(ReadINI(path, "S", "k", "d"), "old");
}

TEST(IniWrite, AnUnchangedValueLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    // Each value below equals what the reader gives after stripping: the blanks around "TYPE = 2",
    // the apostrophes and the double quotes.
    putFile(path, "[InventoryMain]\nTYPE = 2\nDatabase='/d/x.sqlite'\nPad=\"  p \"\n");
    ASSERT_TRUE(WriteINI(path, "InventoryMain", "Type", "2"));
    ASSERT_TRUE(WriteINI(path, "InventoryMain", "Database", "'/d/x.sqlite'"));
    ASSERT_TRUE(WriteINI(path, "InventoryMain", "Pad", "  p "));
    // Since nothing changed, the file keeps its original spelling and spacing byte for byte.
    EXPECT_EQ(fileBytes(path), "[InventoryMain]\nTYPE = 2\nDatabase='/d/x.sqlite'\nPad=\"  p \"\n");
}

TEST(IniWrite, ANewFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    ASSERT_TRUE(WriteINI(path, "S", "k", "v"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // None of the group or other permission bits may be set on a file WriteINI creates.
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

TEST(IniWrite, AFileThatCannotBeReadIsNeverOverwritten)
{
    // Root can read a file with no read permission, so this case cannot fail as intended under
    // root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    putFile(path, "[S]\nk=mine\n");
    // Write-only: WriteINI cannot read the old settings and must fail rather than replace them.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_FALSE(WriteINI(path, "S", "j", "v"));
    // Read permission is restored before the contents are checked, since fileBytes cannot open a
    // write-only file.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(fileBytes(path), "[S]\nk=mine\n");
}

TEST(IniWrite, CreatesTheFileAndLeavesNoTemporaryFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    ASSERT_TRUE(WriteINI(path, "S", "a", "1"));
    ASSERT_TRUE(WriteINI(path, "S", "b", "2"));
    // QDir::Hidden also lists dot-named files, so any temporary file left by either write would
    // show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brelmar.ini"});
    EXPECT_EQ(fileBytes(path), "[S]\na=1\nb=2\n");
}

TEST(IniWrite, AFailedWriteSaysSoAndCreatesNothing)
{
    QTemporaryDir dir;
    // The parent folder does not exist, so the write cannot create the file.
    const QString path = dir.filePath("missing-folder/Brelmar.ini");
    EXPECT_FALSE(WriteINI(path, "S", "k", "v"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadINI(path, "S", "k", "d"), "d");
}
