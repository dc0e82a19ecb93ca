#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// What the printed fixed layout of a batch shows: its texts in the order
// laid out, and the amounts among them and among a page's texts.
namespace printedTexts {
QStringList of(Database& db, const QString& kind, const QList<qint32>& keys, const QDate& from = {},
               const QDate& to = {});
// The texts in the amount form ("1,234.50", "-3.00"), in order.
QStringList amounts(const QStringList& texts);
}
