#include "app/dialogs/accessiblenames.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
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
    auto* print = new QToolButton(&w);
    print->setToolTip(QStringLiteral("Print"));
    auto* label = new QLabel(QStringLiteral("Shipping:"), &w);
    auto* shipping = new QLineEdit(&w);
    label->setBuddy(shipping);
    auto* named = new QLineEdit(&w);
    named->setAccessibleName(QStringLiteral("Customer number"));
    auto* nothing = new QLineEdit(&w);
    nothing->setObjectName(QStringLiteral("txtFields0"));
    for (QWidget* c : QList<QWidget*>{save, calc, print, label, shipping, named, nothing})
        top->addWidget(c);

    // A label to the left in a grid, and one above.
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("Ship to:"), &w), 0, 0);
    auto* shipTo = new QComboBox(&w);
    grid->addWidget(shipTo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Number"), &w), 1, 2);
    auto* number = new QLineEdit(&w);
    grid->addWidget(number, 2, 2);
    // A grid under its title, one in a titled group, one with neither.
    top->addWidget(new QLabel(QStringLiteral("Apply payment to invoices and orders :"), &w));
    auto* rows = new QTableView(&w);
    top->addWidget(rows);
    auto* group = new QGroupBox(QStringLiteral("Users"), &w);
    auto* inGroup = new QVBoxLayout(group);
    auto* users = new QTableView(group);
    inGroup->addWidget(users);
    top->addWidget(group);
    auto* bare = new QTableView(&w);
    top->addWidget(bare);

    AccessibleNames::apply(w);
    const struct {
        QWidget* control;
        const char* name;
    } cases[] = {
        {save, "Save"},         {calc, "Calc Tax"},          {print, "Print"},
        {shipping, "Shipping"}, {named, "Customer number"},  {nothing, "txtFields0"},
        {shipTo, "Ship to"},    {number, "Number"},          {rows, "Apply payment to invoices and orders"},
        {users, "Users"},       {bare, "Security"},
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
    AccessibleNames::applyToEveryWindow();
    QDialog w;
    auto* top = new QVBoxLayout(&w);
    w.show();
    auto* later = new QPushButton(QStringLiteral("&Refresh"), &w);
    top->addWidget(later);
    later->show();
    EXPECT_EQ(later->accessibleName(), QStringLiteral("Refresh"));
}
