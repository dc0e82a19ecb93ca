/*
 * Tests the setting entries of Ini and Reg: each entry carries its store, section, key and
 * default, and reads or writes through the INI file or the per-user store. The INI tests run in a
 * temporary data folder, so defaults built from the folder's path can be checked. Each registry
 * test gets its own application title, so it starts from an empty store. The last test checks
 * ReadRegistryString on values of several types written through native QSettings.
 */
#include "app/core/appstate.h"
#include "app/settings/inifile.h"
#include "app/settings/userstore.h"
#include "app/settings/settingskeys.h"
#include "testenv.h"
#include <QFile>
#include <QSettings>
#include <QUuid>
#include <gtest/gtest.h>

TEST(SettingsKeys, InventoryMainDefaultsFollowTheDataFolder)
{
    // Defaults that name files are the data folder's path plus a file name, as the cases below
    // show.
    TempDataFolder data;
    const QString d = data.path();
    const struct {
        SettingEntry entry;
        QString expected;
    } cases[] = {
        {Ini::Type(), "0"},
        {Ini::Database(), d + "/Stolvar11.sqlite"},
        {Ini::DatabaseC(), d + "/C_Stolvar.zip"},
        {Ini::DatabaseSQL(), "inventory"},
        {Ini::Server(), "127.0.0.1"},
        {Ini::UserID(), "postgres"},
        {Ini::Password(), ""},
        {Ini::DatabaseCSQL(), d + "/SQL_Inv.zip"},
        {Ini::CalcCost(), "1"},
        {Ini::HidePayment(), "0"},
        {Ini::Template("Invoice"), d + "/Invoice.dtm"},
        {Ini::Template("CustomerLabel"), d + "/CustomerLabel.dtm"},
        {Ini::optTemplate("Order"), "False"},
        {Ini::Label6Probe("Customer"), "nnnema"},
        {Ini::Label("Invoice", 2, "Ship to: "), "Ship to:"},
        {Ini::Tax("POrder", Ini::TaxKey::TaxRate, "8.25"), "8.25"},
        {Ini::Tax("POrder", Ini::TaxKey::Tax2Tax1), ""},
        {Ini::SortKey("InvoiceList"), "0"},
        {Ini::SortOrder("InvoiceList"), "Asc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entry.read(), c.expected) << c.entry.section.toStdString() << '/' << c.entry.key.toStdString();
        EXPECT_EQ(c.entry.store, SettingEntry::Store::IniFile);
    }
    // Ten entries make up InventoryMain, and every one of them must be in that section.
    EXPECT_EQ(Ini::InventoryMainKeys().size(), 10);
    for (const SettingEntry& e : Ini::InventoryMainKeys())
        EXPECT_EQ(e.section, "InventoryMain");
    // Reading every entry with its default must not create the INI file.
    EXPECT_FALSE(QFile::exists(appState().iniPath()));   // reading writes nothing
}

TEST(SettingsKeys, PathsAreStoredBetweenApostrophesAndReadWithout)
{
    TempDataFolder data;
    const QString path = "/srv/books/o'neil shop.sqlite";
    ASSERT_TRUE(Ini::Database().write(path));
    ASSERT_TRUE(Ini::Type().write("1"));
    EXPECT_EQ(Ini::Database().read(), path);
    EXPECT_EQ(ReadINI(appState().iniPath(), "InventoryMain", "Type", ""), "1");

    QFile f(appState().iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The stored value sits between apostrophes, and the apostrophe inside the name stays; reading
    // strips only the outer pair, so the path comes back whole.
    EXPECT_TRUE(text.contains("Database='/srv/books/o'neil shop.sqlite'\n")) << text.constData();
    EXPECT_TRUE(text.contains("Type=1\n")) << text.constData();
}

TEST(SettingsKeys, ReadingSitesWithTheirOwnDefaultAndEmptyTemplates)
{
    TempDataFolder data;
    // The connect command reads the database with the data folder as default.
    EXPECT_EQ(Ini::Database().read(appState().DataFolder), appState().DataFolder);
    // The server backup reads the database name with an empty default.
    EXPECT_EQ(Ini::DatabaseSQL().read(""), "");

    // A Template written empty reads back as its data-folder default, unlike the Label below,
    // which stays empty.
    ASSERT_TRUE(Ini::Template("Invoice").write(""));
    EXPECT_EQ(Ini::Template("Invoice").read(), data.path() + "/Invoice.dtm");
    ASSERT_TRUE(Ini::Template("Invoice").write("/t/own.dtm"));
    EXPECT_EQ(Ini::Template("Invoice").read(), "/t/own.dtm");

    // Any other key written empty stays empty.
    ASSERT_TRUE(Ini::Label("Invoice", 0, "Bill to:").write(""));
    EXPECT_EQ(Ini::Label("Invoice", 0, "Bill to:").read(), "");
    // The probe finds a Label6 once an editor has written one.
    ASSERT_TRUE(Ini::Label("Customer", 6, "Notes").write("Notes"));
    // Label6Probe reads the section's Label6, so it sees the value once Label is written with
    // index 6.
    EXPECT_EQ(Ini::Label6Probe("Customer").read(), "Notes");
}

// Each registry test works under an application title of its own, so the
// store starts empty.
class RegistryStoreTest : public ::testing::Test {
protected:
    // A new UUID in the title gives each test a store of its own, untouched by earlier runs.
    void SetUp() override { appState().AppTitle = "Zorvel Test " + QUuid::createUuid().toString(QUuid::Id128); }
};

TEST_F(RegistryStoreTest, PlacementDefaultsAndRoundTrip)
{
    const struct {
        SettingEntry entry;
        const char* key;
        qint32 expected;
    } cases[] = {
        {Reg::MainLeft(), "MainLeft", 1000},
        {Reg::MainTop(), "MainTop", 1000},
        {Reg::MainWidth(), "MainWidth", 10500},
        {Reg::MainHeight(), "MainHeight", 6500},
        {Reg::PickerWidth("CustomerList", Reg::Picker::Card), "CustomerListnWidth", 7500},
        {Reg::PickerHeight("CustomerList", Reg::Picker::Card), "CustomerListnHeight", 4500},
        {Reg::PickerWidth("InvoiceList", Reg::Picker::Document), "InvoiceListnWidth", 7800},
        {Reg::PickerHeight("InvoiceList", Reg::Picker::Document), "InvoiceListnHeight", 4500},
        {Reg::ProductDetLeft(), "ProductDetLeft", 2000},
        {Reg::ProductDetTop(), "ProductDetTop", 2000},
        {Reg::ProductImageLeft(), "ProductImageLeft", 2000},
        {Reg::ProductImageTop(), "ProductImageTop", 2000},
        {Reg::ProductImageWidth(), "ProductImageWidth", 6500},
        {Reg::ProductImageHeight(), "ProductImageHeight", 5500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entry.store, SettingEntry::Store::Registry);
        EXPECT_EQ(c.entry.section, "Settings");
        EXPECT_EQ(c.entry.key, c.key);
        EXPECT_EQ(c.entry.readNumber(), c.expected) << c.key;
    }
    ASSERT_TRUE(Reg::MainWidth().write(123456));
    EXPECT_EQ(Reg::MainWidth().readNumber(), 123456);
    // The number is stored as its decimal text "123456".
    EXPECT_EQ(UserStore::GetSetting(appState().AppTitle, "Settings", "MainWidth", "x"), "123456");
}

TEST_F(RegistryStoreTest, AValueThatHoldsNoNumberGivesNone)
{
    // Text with no number gives nullopt, while blanks around a signed number are allowed, as "
    // -250 " reads as -250.
    UserStore::SaveSetting(appState().AppTitle, "Settings", "MainLeft", "left");
    EXPECT_EQ(Reg::MainLeft().readNumber(), std::nullopt);
    UserStore::SaveSetting(appState().AppTitle, "Settings", "MainLeft", " -250 ");
    EXPECT_EQ(Reg::MainLeft().readNumber(), -250);
}

TEST(ReadRegistryString, OnlyPlainStringValues)
{
    const QString root = "HKEY_CURRENT_USER";
    const QString sub = "Software\\Microsoft\\Internet Account Manager\\Accounts\\" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Zorvel Inventory System", "Registry");
        // Backslashes in the subkey become slashes to form the QSettings group path.
        s.beginGroup(root + "/" + QString(sub).replace('\\', '/'));
        s.setValue("SMTP Server", "mail.example.com");
        s.setValue("SMTP Email Address", QString("me@example.com") + QChar(0) + "rest");
        s.setValue("Binary", QByteArray("\x01\x02", 2));
        s.setValue("Multi", QStringList{"a", "b"});
        s.endGroup();
        s.sync();
    }
    EXPECT_EQ(UserStore::ReadRegistryString(root, sub, "SMTP Server"), "mail.example.com");
    // A string value is returned only up to its embedded NUL.
    EXPECT_EQ(UserStore::ReadRegistryString(root, sub, "SMTP Email Address"), "me@example.com");
    // Byte arrays, string lists, a missing value and a missing subkey all give nullopt rather than
    // text.
    EXPECT_EQ(UserStore::ReadRegistryString(root, sub, "Binary"), std::nullopt);
    EXPECT_EQ(UserStore::ReadRegistryString(root, sub, "Multi"), std::nullopt);
    EXPECT_EQ(UserStore::ReadRegistryString(root, sub, "Missing"), std::nullopt);
    EXPECT_EQ(UserStore::ReadRegistryString(root, sub + "\\Other", "SMTP Server"), std::nullopt);
}
