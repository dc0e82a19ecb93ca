/*
 * Tests the section-level calls of IniFile. readSection lists the keys of one section, following
 * the same matching, stripping and default rules as the single-key read. writeKeys sets several
 * keys of one section in a single replacement of the file; file helpers come from testenv.h.
 */
#include "app/settings/inifile.h"
#include "testenv.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Pairs = QList<QPair<QString, QString>>;

}

TEST(IniSectionRead, FollowsTheKeyReadsRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    testFile::put(path,
            "[Other]\nLabel0=no\n"
            "[ invoice ]\n; a note\nLabel0 = Bill to: \nlabel0=second\nLabel3=\nLogo='/a b/c.png'\n"
            "not a key\n\nFont1Size=12\n"
            "[Invoice]\nLabel9=later section\n");
    const IniFile ini(path);
    // Only the first section matching "Invoice" is listed: the later [Invoice] is ignored, the
    // first label0 wins over the second, the note, the blank line and "not a key" are skipped, and
    // values are trimmed and unquoted.
    const Pairs expected = {{"Label0", "Bill to:"}, {"Label3", ""}, {"Logo", "/a b/c.png"}, {"Font1Size", "12"}};
    EXPECT_EQ(ini.readSection("Invoice"), expected);
    // Every value the section read gives is the one the key read gives.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(ini.read("INVOICE", key, "missing"), value) << key.toStdString();
    // An absent section or an absent file gives an empty list, not an error.
    EXPECT_TRUE(ini.readSection("Order").isEmpty());
    EXPECT_TRUE(IniFile(dir.filePath("none.ini")).readSection("Invoice").isEmpty());
}

TEST(IniSectionWrite, WritesEveryKeyInOneReplace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Brelmar.ini");
    testFile::put(path, "; mine\n[invoice]\nlabel0=old\nTemplate=/t.dtm\n\n[Order]\nLabel0=x\n");
    const IniFile ini(path);

    ASSERT_TRUE(ini.writeKeys("Invoice", {{"Label0", "Bill to:"}, {"Label20", "two\r\nlines"}, {"Check0", "1"}}));
    ASSERT_TRUE(ini.writeKeys("Vendor", {{"Label6", ""}, {"Label31", "Receive #"}}));

    // label0 is replaced in place as Label0; Label20 and Check0 follow Template, before the blank
    // line, with CR LF turned into two spaces; [Vendor] is appended after a blank line with Label6
    // written empty.
    EXPECT_EQ(testFile::bytes(path),
              "; mine\n[invoice]\nLabel0=Bill to:\nTemplate=/t.dtm\nLabel20=two  lines\nCheck0=1\n\n"
              "[Order]\nLabel0=x\n\n[Vendor]\nLabel6=\nLabel31=Receive #\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Brelmar.ini"});
}

TEST(IniSectionWrite, AFailedWriteChangesNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(IniFile(dir.filePath("missing/Brelmar.ini")).writeKeys("S", {{"k", "v"}}));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/Brelmar.ini")));

    const QString path = dir.filePath("Brelmar.ini");
    ASSERT_TRUE(QDir().mkdir(path));
    // A folder at the file's path makes writeKeys fail as well.
    EXPECT_FALSE(IniFile(path).writeKeys("S", {{"k", "v"}}));
}
