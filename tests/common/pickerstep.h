#pragma once
#include "app/dialogs/ui/calendargrid.h"
#include <QAccessible>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

// A modal handler for the date picker: reads the day to a screen reader as
// it opens (`start`), moves one day on with Right, reads it again (`picked`)
// and takes it with Return.
inline auto readPickerAndStepRight(QString& start, QString& picked)
{
    return [&start, &picked](QDialog& d) {
        auto* grid = d.findChild<CalendarGrid*>(QStringLiteral("picCalendar"));
        EXPECT_NE(grid, nullptr);
        if (!grid)
            return int(QDialog::Rejected);
        d.show();
        const auto reads = [grid] { return QAccessible::queryAccessibleInterface(grid)->text(QAccessible::Value); };
        start = reads();
        QTest::keyClick(grid, Qt::Key_Right);
        picked = reads();
        QTest::keyClick(grid, Qt::Key_Return);
        return d.result();
    };
}
