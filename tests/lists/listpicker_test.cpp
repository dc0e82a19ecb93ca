#include "app/core/appstate.h"
#include "app/core/mainpages.h"
#include "app/settings/settingskeys.h"
#include "documents/editor/ui/editorservices.h"
#include "hostedlists.h"
#include "lists/ui/filter.h"
#include "lists/listkind.h"
#include "lists/listmodel.h"
#include "lists/ui/listpage.h"
#include "lists/ui/listpicker.h"
#include "lists/ui/listpickerservices.h"
#include "lists/ui/pickermenu.h"
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using K = FilterLogic::Key;

// The registry store's picker keys of a list.
QStringList storedPickerKeys(const QString& section)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, appState().AppTitle, appState().AppTitle);
    s.beginGroup(QStringLiteral("Settings"));
    QStringList keys;
    for (const QString& k : s.childKeys())
        if (k.startsWith(section, Qt::CaseInsensitive))
            keys << k;
    return keys;
}

void clearPickerKeys(const QString& section)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, appState().AppTitle, appState().AppTitle);
    s.beginGroup(QStringLiteral("Settings"));
    for (const QString& k : s.childKeys())
        if (k.startsWith(section, Qt::CaseInsensitive))
            s.remove(k);
}

}

// The pickers over the small shop, reached through the editors' services as
// an editor window reaches them; keys and clicks are synthetic and every
// modal show goes through the fake runner.
class PickerTest : public HostedListTest {
protected:
    void SetUp() override
    {
        HostedListTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        owner = std::make_unique<QWidget>();
        for (const char* s : {"CustomerList", "VendorList", "ProductList", "InvoiceList", "OrderList"})
            clearPickerKeys(QString::fromLatin1(s));
    }
    void TearDown() override
    {
        owner.reset();
        HostedListTest::TearDown();
    }

    DocumentServices& services() { return EditorServices::get(); }
    PickerPlace place() { return PickerPlace{owner.get(), std::nullopt}; }

    // The next picker shown runs `drive`; the current row's key the handler saw is kept.
    void onPicker(std::function<void(ListPicker&)> drive)
    {
        fakeModal().handlers.push_back([this, drive](QDialog& d) {
            auto* picker = dynamic_cast<ListPicker*>(&d);
            EXPECT_NE(picker, nullptr) << d.metaObject()->className();
            if (!picker)
                return 0;
            shown = picker;
            picker->show();
            drive(*picker);
            return d.result();
        });
    }
    static qint64 currentKey(ListPicker& p)
    {
        const int row = p.pane().currentRow();
        return row >= 0 ? p.pane().logic().model()->key(row) : -1;
    }
    static QStringList column(ListPicker& p, const char* name)
    {
        ListModel* m = p.pane().logic().model();
        m->fetchAllKeys();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->value(r, QString::fromLatin1(name)).toString().trimmed();
        return out;
    }
    static void press(ListPicker& p, Qt::Key key) { QTest::keyClick(p.pane().grid(), key); }
    static void savedName(const char* section, const char* like)
    {
        setting(QString::fromLatin1(section), "chkName", "1");
        setting(QString::fromLatin1(section), "cmbName", "Like");
        setting(QString::fromLatin1(section), "txtName", QString::fromLatin1(like));
    }
    qint32 key(const char* table, const char* keyColumn, const char* numberColumn, const char* number)
    {
        return shop()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(keyColumn, table, numberColumn),
                    {QString::fromLatin1(number)})
            .toInt();
    }

    std::unique_ptr<QWidget> owner;
    ListPicker* shown = nullptr;
};

TEST_P(PickerTest, CardPickerChoosesAsOneTable)
{
    // Customers whose name holds a "b": B store (2) and b shop (3); Cherry (4) is filtered out.
    savedName("CustomerList", "b");
    struct Case {
        const char* what;
        qint32 given;
        std::function<void(ListPicker&)> act;
        qint64 standsOn;   // the row current when the picker came up
        qint32 chosen;
    };
    // In order on one picker: each show starts where the one before left it.
    const QList<Case> cases = {
        {"Esc gives none", -1, [](ListPicker& p) { press(p, Qt::Key_Escape); }, 2, -1},
        {"Enter gives the current row's key", -1, [](ListPicker& p) { press(p, Qt::Key_Return); }, 2, 2},
        {"a second show stands on the key given", 3, [](ListPicker& p) { press(p, Qt::Key_Enter); }, 3, 3},
        {"a key filtered out keeps the row that stood", 4,
         [](ListPicker& p) { p.pane().button("cmdSelect")->click(); }, 3, 3},
        {"Close after moving gives none", 2,
         [](ListPicker& p) {
             p.pane().button("cmdNext")->click();
             p.pane().button("cmdClose")->click();
         },
         2, -1},
    };
    ListPicker* first = nullptr;
    for (const Case& c : cases) {
        qint64 stood = -1;
        onPicker([&](ListPicker& p) {
            stood = currentKey(p);
            c.act(p);
        });
        EXPECT_EQ(services().pickCardAt("Customer", c.given, place()), c.chosen) << c.what;
        EXPECT_EQ(stood, c.standsOn) << c.what;
        // One picker for the editor and kind, hidden after each choice and shown again.
        if (!first)
            first = shown;
        EXPECT_EQ(shown, first) << c.what;
        EXPECT_EQ(ListPickerServices::keptPicker(*owner, "Customer"), first) << c.what;
        EXPECT_FALSE(shown->isVisible()) << c.what;
    }
    EXPECT_TRUE(fakeModal().handlers.empty());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Customers"));
    EXPECT_EQ(first->objectName(), QStringLiteral("CustomerListN"));
    // The filtered picker's Filter button: green, its own menu item checked.
    EXPECT_EQ(first->pane().button("cmdFilter")->palette().color(QPalette::Button), QColor(0, 0xC0, 0));
    EXPECT_TRUE(first->sortMenu().isChecked("mnuFilter"));

    // A list with no row: Enter and a double click on the grid choose nothing.
    savedName("VendorList", "nobody");
    for (const bool doubleClick : {false, true}) {
        onPicker([&](ListPicker& p) {
            EXPECT_EQ(p.pane().logic().model()->rowCount(), 0);
            EXPECT_EQ(p.pane().button("cmdFilter")->palette().color(QPalette::Button), QColor(0, 0xC0, 0));
            if (doubleClick)
                QTest::mouseDClick(p.pane().grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            else
                press(p, Qt::Key_Return);
        });
        EXPECT_EQ(services().pickCardAt("Vendor", 1, place()), -1) << doubleClick;
    }
}

TEST_P(PickerTest, AProductMadeThroughThePickersNewOpensNoSecondCard)
{
    FakeWindows cards;
    int cardsShown = 0;
    onPicker([&](ListPicker& p) {
        fakeModal().handlers.push_front([&](QDialog& d) {
            ++cardsShown;
            EXPECT_TRUE(shop().exec("INSERT INTO Product (ProductCode, InvDescription, NonStock, NonDepleting, TaxInv) "
                                    "VALUES ('P-9', 'Sprocket', 0, 0, 0)"))
                << shopErrors();
            // The card asks for another new card at once, as its Repeat box makes it.
            d.setProperty("pbNeedSave", true);
            d.setProperty("pbInvNomer", QStringLiteral("P-9"));
            d.setProperty("pbRepeat", true);
            return 1;
        });
        p.pane().button("cmdNew")->click();
        press(p, Qt::Key_Return);
    });
    const qint32 chosen = services().pickCardAt("Product", -1, place());
    EXPECT_EQ(cardsShown, 1);
    EXPECT_EQ(chosen, key("Product", "ProductKey", "ProductCode", "P-9"));
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Products"));

    // A card the list does not show from the current row on leaves no row current.
    savedName("ProductList", "widget");
    owner = std::make_unique<QWidget>();
    onPicker([&](ListPicker& p) {
        fakeModal().handlers.push_front([&](QDialog& d) {
            EXPECT_TRUE(shop().exec("INSERT INTO Product (ProductCode, InvDescription, NonStock, NonDepleting, TaxInv) "
                                    "VALUES ('P-10', 'Gear', 0, 0, 0)"))
                << shopErrors();
            d.setProperty("pbNeedSave", true);
            d.setProperty("pbInvNomer", QStringLiteral("P-10"));
            return 1;
        });
        p.pane().button("cmdNew")->click();
        EXPECT_EQ(p.pane().currentRow(), -1);
        press(p, Qt::Key_Return);
    });
    EXPECT_EQ(services().pickCardAt("Product", 1, place()), -1);
}

TEST_P(PickerTest, SortAndFilterAreSharedWithTheHostedListOfTheKind)
{
    // The customer picker's "By Description" item: sort number 2, stored for the hosted list.
    onPicker([](ListPicker& p) {
        QAction* item = p.sortMenu().item("mnuByDate");
        EXPECT_EQ(item->text(), QStringLiteral("By &Description"));
        item->trigger();
        EXPECT_TRUE(p.sortMenu().isChecked("mnuByDate"));
        EXPECT_EQ(column(p, "CompanyName"), (QStringList{"apple", "b shop", "B store", "Cherry"}));
        // Its own sort order item turns the order round.
        p.sortMenu().item("mnuSorting")->trigger();
        EXPECT_EQ(p.sortMenu().item("mnuSorting")->text(), QStringLiteral("Sort Descending"));
        EXPECT_EQ(column(p, "CompanyName").first(), QStringLiteral("Cherry"));
        press(p, Qt::Key_Escape);
    });
    services().pickCardAt("Customer", -1, place());
    EXPECT_EQ(Ini::SortKey("CustomerList").read(appState().iniPath()), QStringLiteral("2"));
    EXPECT_EQ(Ini::SortOrder("CustomerList").read(appState().iniPath()), QStringLiteral("Des"));
    w->ChangeTab(6);
    ListPage* hosted = hostedList(*w);
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->logic().sortField(), QStringLiteral("CompanyName Desc"));

    // And the other way round: the hosted list's header click and filter reach a new picker.
    hosted->DataGrid1_HeadClick(3);
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& f = static_cast<Filter&>(d);
        f.check(FilterLogic::Row::Name)->setChecked(true);
        f.operatorBox(K::cmbName)->setCurrentText(QStringLiteral("Like"));
        f.box(K::txtName)->setText(QStringLiteral("b"));
        f.accept();
        return 1;
    });
    hosted->cmdFilter_Click();
    owner = std::make_unique<QWidget>();
    onPicker([](ListPicker& p) {
        EXPECT_TRUE(p.sortMenu().isChecked("mnuByCustomer"));
        EXPECT_EQ(p.sortMenu().item("mnuByCustomer")->text(), QStringLiteral("By &Phone"));
        EXPECT_EQ(column(p, "CompanyName"), (QStringList{"b shop", "B store"}));   // Phone1 descending
        EXPECT_TRUE(p.sortMenu().isChecked("mnuFilter"));
        press(p, Qt::Key_Escape);
    });
    services().pickCardAt("Customer", -1, place());

    // A filter chosen in the picker is the hosted list's at its next load.
    onPicker([](ListPicker& p) {
        fakeModal().handlers.push_front([](QDialog& d) {
            auto& f = static_cast<Filter&>(d);
            f.box(K::txtName)->setText(QStringLiteral("apple"));
            f.accept();
            return 1;
        });
        p.sortMenu().item("mnuFilter")->trigger();
        EXPECT_EQ(column(p, "CompanyName"), (QStringList{"apple"}));
        press(p, Qt::Key_Escape);
    });
    services().pickCardAt("Customer", -1, place());
    w->ChangeTab(MainPages::MainTab);
    w->ChangeTab(6);
    ListPage* again = hostedList(*w);
    ASSERT_NE(again, nullptr);
    again->logic().model()->fetchAllKeys();
    ASSERT_EQ(again->logic().model()->rowCount(), 1);
    EXPECT_EQ(again->logic().model()->value(0, QStringLiteral("CompanyName")).toString(), QStringLiteral("apple"));
}

TEST_P(PickerTest, DocumentPickerListsThePartysDocumentsOrAllUnderTheSavedCriteria)
{
    for (const char* n : {"C-5", "C-6", "C-7"})
        ASSERT_TRUE(shop().exec("INSERT INTO Customer (CustomNomer, CompanyName) VALUES (?, 'Seventh')",
                                {QString::fromLatin1(n)}))
            << shopErrors();
    ASSERT_EQ(key("Customer", "CustomerKey", "CustomNomer", "C-7"), 7);
    for (const char* n : {"7A", "7B"})
        ASSERT_TRUE(shop().exec("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES (?, ?, 7, 9)",
                                {QString::fromLatin1(n), QDate(2026, 3, 5)}))
            << shopErrors();
    // Saved criteria that no invoice of customer 7 meets.
    savedName("InvoiceList", "apple");

    // Party 7: its two invoices whatever was saved, the Filter button off; Esc after moving gives none.
    onPicker([](ListPicker& p) {
        EXPECT_EQ(p.objectName(), QStringLiteral("InvoiceList"));
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Invoices"));
        EXPECT_EQ(column(p, "Customer"), (QStringList{"7", "7"}));
        EXPECT_FALSE(p.pane().button("cmdFilter")->isEnabled());
        p.pane().button("cmdLast")->click();
        EXPECT_EQ(p.pane().currentRow(), 1);
        press(p, Qt::Key_Escape);
    });
    EXPECT_EQ(services().pickDocumentAt("Invoice", 7, place()), -1);

    // Party 0 or -1: every invoice under the saved criteria; Enter chooses the current one.
    for (const qint32 party : {0, -1}) {
        onPicker([](ListPicker& p) {
            EXPECT_EQ(column(p, "InvNomer"), (QStringList{"IN-1"}));
            EXPECT_TRUE(p.pane().button("cmdFilter")->isEnabled());
            EXPECT_TRUE(p.sortMenu().isChecked("mnuFilter"));
            press(p, Qt::Key_Return);
        });
        EXPECT_EQ(services().pickDocumentAt("Invoice", party, place()), key("Invoice", "InvKey", "InvNomer", "IN-1"))
            << party;
    }

    // A double click on an empty list: customer 7 has no sale orders.
    onPicker([](ListPicker& p) {
        EXPECT_EQ(p.pane().logic().model()->rowCount(), 0);
        QTest::mouseDClick(p.pane().grid()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    });
    EXPECT_EQ(services().pickDocumentAt("Order", 7, place()), -1);

    // New inside the picker: the document saved as 1010 is found, so Select returns it.
    FakeWindows editors;
    onPicker([&](ListPicker& p) {
        fakeModal().handlers.push_front([&](QDialog& d) {
            EXPECT_TRUE(shop().exec("INSERT INTO Invoice (InvNomer, Date, Customer, Total) VALUES ('1010', ?, 1, 3)",
                                    {QDate(2026, 3, 6)}))
                << shopErrors();
            d.setProperty("pbNeedSave", true);
            d.setProperty("pbInvNomer", QStringLiteral("1010"));
            return 1;
        });
        p.pane().button("cmdNew")->click();
        p.pane().button("cmdSelect")->click();
    });
    const qint32 chosen = services().pickDocumentAt("Invoice", -1, place());
    EXPECT_EQ(chosen, key("Invoice", "InvKey", "InvNomer", "1010"));
    EXPECT_EQ(editors.requests.size(), 1);
    // A picker is made for each choice and gone after it.
    EXPECT_EQ(owner->findChildren<ListPicker*>().size(), 0);
}

TEST_P(PickerTest, DocumentPickerSortsByTheColumnItsItemNames)
{
    onPicker([](ListPicker& p) {
        EXPECT_FALSE(p.sortMenu().item("mnuBySold")->isVisible());
        p.sortMenu().item("mnuByCustomer")->trigger();   // "By &Name": the customer's name
        EXPECT_EQ(column(p, "CompanyName"), (QStringList{"apple", "b shop", "B store"}));
        p.pane().button("cmdLast")->click();
        // Refresh reloads without going back to the row.
        p.pane().button("cmdRefresh")->click();
        EXPECT_EQ(p.pane().currentRow(), 0);
        press(p, Qt::Key_Escape);
    });
    services().pickDocumentAt("Invoice", -1, place());
    EXPECT_EQ(Ini::SortKey("InvoiceList").read(appState().iniPath()), QStringLiteral("4"));
}

TEST_P(PickerTest, SizesAreStoredPerKindAndPositionsNot)
{
    // A card picker: the stored size at load, its own size stored when its editor goes.
    ASSERT_TRUE(Reg::PickerWidth("ProductList", Reg::Picker::Card).write(QStringLiteral("9000")));
    const double dpi = owner->logicalDpiX();
    onPicker([&](ListPicker& p) {
        EXPECT_EQ(p.width(), qRound(9000 * dpi / 1440.0));
        EXPECT_EQ(p.height(), qRound(4500 * dpi / 1440.0));
        // A reload takes the stored size again, undoing a resize since.
        p.resize(qRound(6000 * dpi / 1440.0), qRound(3000 * dpi / 1440.0));
        p.pane().button("cmdRefresh")->click();
        EXPECT_EQ(p.width(), qRound(9000 * dpi / 1440.0));
        p.resize(qRound(6000 * dpi / 1440.0), qRound(3000 * dpi / 1440.0));
        press(p, Qt::Key_Escape);
    });
    services().pickCardAt("Product", -1, place());
    EXPECT_EQ(Reg::PickerWidth("ProductList", Reg::Picker::Card).read(), QStringLiteral("9000"));
    owner.reset();
    EXPECT_EQ(Reg::PickerWidth("ProductList", Reg::Picker::Card).read(), QStringLiteral("6000"));
    EXPECT_EQ(Reg::PickerHeight("ProductList", Reg::Picker::Card).read(), QStringLiteral("3000"));
    owner = std::make_unique<QWidget>();

    // Document pickers: a size per kind, defaults 7800 x 4500; the position is the caller's.
    onPicker([&](ListPicker& p) {
        EXPECT_EQ(p.width(), qRound(7800 * dpi / 1440.0));
        EXPECT_EQ(p.pos(), QPoint(30, 40));
        p.resize(qRound(8400 * dpi / 1440.0), qRound(5100 * dpi / 1440.0));
        p.move(200, 300);
        press(p, Qt::Key_Escape);
    });
    services().pickDocumentAt("Order", -1, PickerPlace{owner.get(), QPoint(30, 40)});
    onPicker([&](ListPicker& p) {
        EXPECT_EQ(p.width(), qRound(8400 * dpi / 1440.0));
        EXPECT_EQ(p.height(), qRound(5100 * dpi / 1440.0));
        EXPECT_EQ(p.pos(), QPoint(50, 60));
        press(p, Qt::Key_Escape);
    });
    services().pickDocumentAt("Order", -1, PickerPlace{owner.get(), QPoint(50, 60)});
    onPicker([&](ListPicker& p) {
        EXPECT_EQ(p.width(), qRound(7800 * dpi / 1440.0));
        press(p, Qt::Key_Escape);
    });
    services().pickDocumentAt("Invoice", -1, place());
    EXPECT_EQ(storedPickerKeys("OrderList"), (QStringList{"OrderListnHeight", "OrderListnWidth"}));
}

INSTANTIATE_ON_BOTH_ENGINES(PickerTest);

// The sort items of every picker, as data.
TEST(PickerMenuItems, EachKindsItemsSortWhatTheirCaptionsName)
{
    struct Case {
        const char* kind;
        const char* item;
        const char* caption;
        bool visible;
        int sortBy;   // sort number (cards) or view column (documents)
    };
    const Case cases[] = {
        {"Customer", "mnuByNumber", "B&y  Number", true, 1},
        {"Customer", "mnuByCustomer", "By &Phone", true, 3},
        {"Vendor", "mnuBySaleOrder", "By &Email", true, 8},
        {"Vendor", "mnuBySold", "By &Sold", false, 9},
        {"Product", "mnuByCustomer", "By &Sales Price", true, 3},
        {"Product", "mnuBySumbuying", "By Sum buyin&g", true, 10},
        {"Product", "mnuByGroup2", "By &Group", true, 12},
        {"Invoice", "mnuByCustomer", "By &Name", true, 4},
        {"Invoice", "mnuBySold", "By &Sold", false, -1},
        {"Order", "mnuBySaleOrder", "By &Group", true, 9},
        {"Order", "mnuBySold", "By C&ustomer number", true, 10},
        {"POrder", "mnuByCustomer", "By Date Re&q", true, 3},
        {"POrder", "mnuBySumbuying", "By &Group", true, 10},
        {"Receiver", "mnuByGroup", "By Vendor &invoice", true, 8},
        {"Receiver", "mnuBySold", "By &Balance", true, 10},
        {"Receiver", "mnuBySumSale", "By Sum Sal&e", false, -1},
        {"Payment", "mnuByDate", "By Invoice &Date", true, 2},
        {"PaymentVen", "mnuByCustomer", "By &Customer", false, -1},
    };
    for (const Case& c : cases) {
        const ListKind* kind = ListKind::find(QString::fromLatin1(c.kind));
        ASSERT_NE(kind, nullptr) << c.kind;
        const QList<PickerMenu::SortItem> items = PickerMenu::sortItems(*kind);
        EXPECT_EQ(items.size(), 12) << c.kind;
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const PickerMenu::SortItem& i) { return i.name == QLatin1String(c.item); });
        ASSERT_NE(it, items.end()) << c.kind << " " << c.item;
        EXPECT_EQ(it->caption, QString::fromLatin1(c.caption)) << c.kind << " " << c.item;
        EXPECT_EQ(it->visible, c.visible) << c.kind << " " << c.item;
        EXPECT_EQ(it->sortBy, c.sortBy) << c.kind << " " << c.item;
        // A document item sorts the view column its caption names.
        if (!kind->isCard() && it->sortBy >= 0 && QLatin1String(c.item) == QLatin1String("mnuByGroup")) {
            EXPECT_EQ(ViewColumns::of(kind->view).at(it->sortBy).name, QStringLiteral("VendorInv"));
        }
    }
}
