#include "app/settings/inifile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString longText(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + i % 26);
    return s;
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ReadCase {
    const char* name;
    std::optional<QByteArray> file;   // nullopt: no file
    const char* section;
    const char* key;
    const char* defaultValue;
    QString expected;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const QString kLong = longText(250);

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
    {"garbled bytes give the default", QByteArray("[S]\nk=v\0\xff\xfe", 11), "S", "k", "d", "d"},
    {"invalid UTF-8 gives the default", "[S]\nk=\xff\xfe\xfd\n", "S", "k", "d", "d"},
};

}

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsAsTheProfileRulesSay)
{
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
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

TEST(IniRead, AFolderInPlaceOfTheFileGivesTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_EQ(ReadINI(path, "S", "k", "d"), "d");
    EXPECT_FALSE(WriteINI(path, "S", "k", "v"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

struct WriteCase {
    const char* name;
    QString value;
    const char* defaultValue;
    QString readBack;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

const WriteCase kWriteCases[] = {
    {"plain", "abc", "d", "abc"},
    {"empty value reads as empty, not the default", "", "d", ""},
    {"value with '=' and ';'", "x=1;y=2", "d", "x=1;y=2"},
    {"long value kept whole", kLong, "d", kLong},
    {"path between apostrophes comes back without them", "'/data/Stolvar11.sqlite'", "", "/data/Stolvar11.sqlite"},
    {"blanks around the value dropped", "  padded  ", "", "padded"},
    {"line breaks stay inside the one key", "one\r\ntwo\nthree", "", "one  two three"},
    {"non-ASCII text", QString::fromUtf8("Grüße €"), "", QString::fromUtf8("Grüße €")},
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, WrittenValueReadsBack)
{
    const WriteCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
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

    EXPECT_EQ(fileBytes(path),
              "; my notes\n[inventorymain]\nType=2\nServer=host\nCalcCost=0\n\n[Invoice]\nLabel0=Bill to:\n"
              "\n[Order]\nSortKey=3\n");
    EXPECT_EQ(ReadINI(path, "InventoryMain", "Type", ""), "2");
    EXPECT_EQ(ReadINI(path, "Invoice", "Label0", ""), "Bill to:");
}

TEST(IniWrite, GarbledFileIsReplacedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    putFile(path, QByteArray("[S]\nk=old\n\0\x01\x02\xff garbage", 21));
    EXPECT_EQ(ReadINI(path, "S", "k", "d"), "d");

    ASSERT_TRUE(WriteINI(path, "S", "j", "new"));
    EXPECT_EQ(fileBytes(path), "[S]\nj=new\n");
    EXPECT_EQ(ReadINI(path, "S", "k", "d"), "d");
}

TEST(IniWrite, CreatesTheFileAndLeavesNoTemporaryFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    ASSERT_TRUE(WriteINI(path, "S", "a", "1"));
    ASSERT_TRUE(WriteINI(path, "S", "b", "2"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brelmar.ini"});
    EXPECT_EQ(fileBytes(path), "[S]\na=1\nb=2\n");
}

TEST(IniWrite, AFailedWriteSaysSoAndCreatesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing-folder/Brelmar.ini");
    EXPECT_FALSE(WriteINI(path, "S", "k", "v"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadINI(path, "S", "k", "d"), "d");
}
