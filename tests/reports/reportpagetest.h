#pragma once
#include "fakes.h"
#include "reports/ui/reportlistdin.h"
#include "testenv.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

// Drives the report page's controls as a user does.
namespace ReportUi {

// Chooses an entry of a drop-down list with the keys (Home, then Down).
inline void choose(QComboBox* box, const QString& text)
{
    const int target = box->findText(text, Qt::MatchExactly);
    ASSERT_GE(target, 0) << text.toStdString();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), target);
}

// Clicks a kind in the list.
inline void chooseKind(ReportListDin& page, const QString& kind)
{
    const QList<QListWidgetItem*> items = page.ListReports->findItems(kind, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << kind.toStdString();
    page.ListReports->scrollToItem(items.front());
    QTest::mouseClick(page.ListReports->viewport(), Qt::LeftButton, {},
                      page.ListReports->visualItemRect(items.front()).center());
    ASSERT_EQ(page.pbCurrent_Form(), kind);
}

inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

// Replaces a value box's text by typing it.
inline void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

}
