/*
 * Tests for AccessibleNames: each test builds a dialog, names its controls either with a direct
 * call to apply or with applyToEveryWindow installed beforehand, then reads the result from
 * accessibleName or from Qt's accessibility interfaces. The expected names come from what a
 * control shows: its text without the mnemonic ampersand, its tool tip, its buddy label, a label
 * beside or above it in a grid, the title label before a table, a group box title, or else the
 * window title. Window titles and menu captions are expected with blanks trimmed and collapsed for
 * the reader, while the widgets keep their text as set.
 */
#include "app/dialogs/ui/accessiblenames.h"
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(AccessibleNamesTest, EveryControlIsNamedByWhatItShows)
{
    QDialog w;
    w.setWindowTitle(QStringLiteral("Security"));
    auto* top = new QVBoxLayout(&w);
    auto* save = new QPushButton(QStringLiteral("&Save"), &w);
    auto* calc = new QCheckBox(QStringLiteral("Calc Tax"), &w);
    // This button has no text, so its tool tip is the only source for the expected name "Print".
    auto* print = new QToolButton(&w);
    print->setToolTip(QStringLiteral("Print"));
    auto* label = new QLabel(QStringLiteral("Shipping:"), &w);
    auto* shipping = new QLineEdit(&w);
    // The buddy link ties the label to shipping; the expected name drops the trailing colon.
    label->setBuddy(shipping);
    auto* named = new QLineEdit(&w);
    // A name set by hand is expected to survive apply unchanged.
    named->setAccessibleName(QStringLiteral("Customer number"));
    auto* nothing = new QLineEdit(&w);
    // Only an object name is set, so the expected name is empty and isNamed is false further down.
    nothing->setObjectName(QStringLiteral("txtFields0"));
    for (QWidget* c : QList<QWidget*>{save, calc, print, label, shipping, named, nothing})
        top->addWidget(c);

    // A label to the left in a grid, and one above.
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("Ship to:"), &w), 0, 0);
    auto* shipTo = new QComboBox(&w);
    grid->addWidget(shipTo, 0, 1);
    // The label sits at row 1, column 2 and number at row 2 in the same column, so this is the
    // label-above case.
    grid->addWidget(new QLabel(QStringLiteral("Number"), &w), 1, 2);
    auto* number = new QLineEdit(&w);
    grid->addWidget(number, 2, 2);
    // A box that opens a row of its own, beside the row's label.
    grid->addWidget(new QLabel(QStringLiteral("Look in:"), &w), 3, 0);
    auto* row = new QHBoxLayout;
    auto* lookIn = new QComboBox(&w);
    lookIn->setObjectName(QStringLiteral("lookInCombo"));
    row->addWidget(lookIn);
    auto* back = new QToolButton(&w);
    back->setToolTip(QStringLiteral("Back"));
    row->addWidget(back);
    // The row layout in cell (3,1) holds lookIn first, so the label at (3,0) is expected to name
    // lookIn, while back keeps its tool tip "Back".
    grid->addLayout(row, 3, 1);
    // A grid under its title, one in a titled group, one with neither.
    top->addWidget(new QLabel(QStringLiteral("Apply payment to invoices and orders :"), &w));
    // rows comes straight after the title label; its expected name loses the trailing " :".
    auto* rows = new QTableView(&w);
    top->addWidget(rows);
    auto* group = new QGroupBox(QStringLiteral("Users"), &w);
    auto* inGroup = new QVBoxLayout(group);
    auto* users = new QTableView(group);
    inGroup->addWidget(users);
    top->addWidget(group);
    // bare has no title label and no group, so the expected name falls back to the window title
    // "Security".
    auto* bare = new QTableView(&w);
    top->addWidget(bare);

    // apply runs only after every control sits in its layout, because the expected names depend on
    // grid cells and order.
    AccessibleNames::apply(w);
    const struct {
        QWidget* control;
        const char* name;
    } cases[] = {
        {save, "Save"},         {calc, "Calc Tax"},          {print, "Print"},
        {shipping, "Shipping"}, {named, "Customer number"},  {nothing, ""},
        {shipTo, "Ship to"},    {number, "Number"},          {rows, "Apply payment to invoices and orders"},
        {users, "Users"},       {bare, "Security"},          {lookIn, "Look in"},
        {back, "Back"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.control->accessibleName(), QString::fromUtf8(c.name)) << c.name;
    w.show();
    EXPECT_FALSE(AccessibleNames::isNamed(*nothing)) << "an object name is no name a user reads";
    EXPECT_TRUE(AccessibleNames::isNamed(*shipTo));
    EXPECT_TRUE(AccessibleNames::isReachable(*shipTo));
}

TEST(AccessibleNamesTest, ControlsAWindowAddsAfterItIsShownAreNamedToo)
{
    // No apply call follows: the button added and shown after the window is shown must be named by
    // the hook installed here.
    AccessibleNames::applyToEveryWindow();
    QDialog w;
    auto* top = new QVBoxLayout(&w);
    w.show();
    auto* later = new QPushButton(QStringLiteral("&Refresh"), &w);
    top->addWidget(later);
    later->show();
    EXPECT_EQ(later->accessibleName(), QStringLiteral("Refresh"));
}

// A window's title and a menu item's caption are read as a caption is: no
// blanks around them, one between words; the screen shows them as they stand.
// A window named by its title follows each new title.
TEST(AccessibleNamesTest, TitlesAndMenuItemsAreReadWithoutStrayBlanks)
{
    AccessibleNames::applyToEveryWindow();
    // The name is read through QAccessible, which is what the accessibility bridge passes on, not
    // through accessibleName.
    const auto nameOf = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); };
    const struct {
        const char* title;
        const char* heard;
    } titles[] = {
        {"                  Calendar", "Calendar"},
        {"Restore  database from backup file", "Restore database from backup file"},
        {"Close without save ", "Close without save"},
        {"Invoice # 7", "Invoice # 7"},
    };
    QDialog w;
    w.setWindowTitle(QStringLiteral("Yes or No"));
    w.show();
    for (const auto& t : titles) {
        SCOPED_TRACE(t.title);
        // Every title goes to the same window that is already shown, so a name fixed at the first
        // title would fail from the second case on.
        w.setWindowTitle(QString::fromLatin1(t.title));
        EXPECT_EQ(nameOf(&w), QString::fromLatin1(t.heard));
        // Only the heard name is trimmed; the title shown on screen keeps its blanks.
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(t.title));
    }
    // This title is set before show, so the name must already be right when the window first
    // appears.
    QDialog box;
    box.setWindowTitle(QStringLiteral("Close without save "));
    box.show();
    EXPECT_EQ(nameOf(&box), QStringLiteral("Close without save"));

    QMenuBar bar(&w);
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    // The trailing blank and the ampersand both go: expected "Product".
    QAction* product = file->addAction(QStringLiteral("Pro&duct "));
    QAction* options = file->addAction(QStringLiteral(" &Page  Options"));
    file->addAction(QStringLiteral("&Save"));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    ASSERT_NE(menu, nullptr);
    QStringList heard;
    for (int i = 0; i < menu->childCount(); ++i)
        heard << menu->child(i)->text(QAccessible::Name);
    EXPECT_EQ(heard, (QStringList{QStringLiteral("Product"), QStringLiteral("Page Options"), QStringLiteral("Save")}));
    EXPECT_EQ(menu->child(0)->object(), product);
    EXPECT_EQ(menu->child(0)->role(), QAccessible::MenuItem);
    EXPECT_EQ(menu->child(0)->parent()->object(), file);
    // The action keeps its caption as written, with the ampersand and the double blank.
    EXPECT_EQ(options->text(), QStringLiteral(" &Page  Options"));
    // The item runs by the bridge's press as by Qt's own account.
    bool ran = false;
    QObject::connect(product, &QAction::triggered, [&] { ran = true; });
    // Pressing through the accessible action interface must fire triggered, as a click would.
    menu->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(ran);
}

// The accessibility bridge passes on a combo box's own name, not its value,
// and its value as its text; its list, text box and open action stay as Qt
// gives them. (The AtSpiWalk test reads both over the bus, with the changes.)
TEST(AccessibleNamesTest, AComboBoxReachesTheBridgeByItsOwnNameWithItsValueAsText)
{
    AccessibleNames::applyToEveryWindow();
    QDialog w;
    auto* top = new QVBoxLayout(&w);
    auto* column = new QComboBox(&w);
    column->addItems({QStringLiteral("All"), QStringLiteral("Location")});
    // The name is set by hand, and the value is expected to remain the current item, "All".
    column->setAccessibleName(QStringLiteral("Row 1 column"));
    auto* comparison = new QComboBox(&w);
    comparison->setEditable(true);
    comparison->addItems({QStringLiteral(">"), QStringLiteral("Like")});
    comparison->setAccessibleName(QStringLiteral("Total comparison"));
    auto* unnamed = new QComboBox(&w);
    unnamed->addItem(QStringLiteral("Cash"));
    for (QWidget* c : {static_cast<QWidget*>(column), static_cast<QWidget*>(comparison), static_cast<QWidget*>(unnamed)})
        top->addWidget(c);
    AccessibleNames::apply(w);
    w.show();

    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(column);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::ComboBox);
    EXPECT_EQ(first->text(QAccessible::Name), "Row 1 column");
    EXPECT_EQ(first->text(QAccessible::Value), "All");
    // In the tree, with its list below it.
    ASSERT_NE(first->parent(), nullptr);
    EXPECT_GE(first->parent()->indexOfChild(first), 0);
    // A non-editable combo is expected to have its list view as its single child.
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_EQ(first->child(0)->object(), column->view());
    EXPECT_EQ(first->indexOfChild(first->child(0)), 0);
    ASSERT_NE(first->actionInterface(), nullptr);
    first->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(first->state().expanded);
    column->hidePopup();

    QAccessibleInterface* typed = QAccessible::queryAccessibleInterface(comparison);
    EXPECT_EQ(typed->text(QAccessible::Name), "Total comparison");
    EXPECT_EQ(typed->text(QAccessible::Value), ">");
    // An editable combo has two children; the second, its line edit, carries the combo's own name.
    ASSERT_EQ(typed->childCount(), 2);
    EXPECT_EQ(typed->child(1)->object(), comparison->lineEdit());
    EXPECT_EQ(typed->child(1)->text(QAccessible::Name), "Total comparison");
    EXPECT_TRUE(typed->state().editable);

    // A combo given no name is known by its value, as Qt has it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(unnamed)->text(QAccessible::Name), "Cash");

    // The value read as text, typed or chosen by a key.
    auto textOf = [](QComboBox* combo) {
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(combo)->textInterface();
        return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text>");
    };
    EXPECT_EQ(textOf(column), "All");
    EXPECT_EQ(textOf(comparison), ">");
    column->setFocus();
    // Key_Down moves the current item from "All" to "Location"; the name checked afterwards must
    // not follow the value.
    QTest::keyClick(column, Qt::Key_Down);
    // selectAll first, so the typed "<=" replaces ">" instead of being appended to it.
    comparison->lineEdit()->selectAll();
    QTest::keyClicks(comparison->lineEdit(), QStringLiteral("<="));
    EXPECT_EQ(textOf(column), "Location");
    EXPECT_EQ(first->text(QAccessible::Name), "Row 1 column");
    EXPECT_EQ(textOf(comparison), "<=");
}
