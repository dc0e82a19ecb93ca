#pragma once
#include "app/db/dbparams.h"
#include "lists/listfilter.h"
#include "lists/viewcolumns.h"
#include <QString>
#include <QVariantList>

struct ListKind;

// The statements of one list: its view's columns, the filter or the party
// restriction, ordered by the sort column and then the key so every page
// query sees the same order. Names come from the kind and column tables
// only; every value is bound.
class ListQuery {
public:
    ListQuery(const ListKind& kind, DbEngine engine);

    const ListKind& kind() const { return *m_kind; }
    const QList<ViewColumn>& columns() const { return m_columns; }
    int keyIndex() const { return m_keyIndex; }

    void setFilter(const ListFilter& filter) { m_filter = filter; }
    // A party key of 1 or more lists only that party's rows (and the filter is left out).
    void setParty(qint32 party) { m_party = party; }
    // Sort by a column of the view (position); -1 orders by the key alone.
    void setSort(int column, bool descending);
    int sortColumn() const { return m_sort; }
    bool descending() const { return m_descending; }

    // False, with the reason, when a filter term names a column the view lacks.
    bool isValid(QString* why = nullptr) const;

    // Sorted by a sum: the list then reads its rows in order (first screen,
    // keys, printout) from the view's grouped form, which takes every row it
    // sums once; every other read, and the rows read by key, from the view.
    bool sortsByFigure() const;
    // The first screen of an order that no index serves (a column of another
    // table) is read as its keys (firstKeysSql), then those rows by key: the
    // view's figures are then taken for those rows alone, not for every
    // record before the sort.
    bool firstScreenByKeys() const;

    // The first rows in list order.
    QString pageSql(int limit) const;
    // The keys of the first rows in list order.
    QString firstKeysSql(int limit) const;
    // Every row in list order (the printout reads them once, from the database).
    QString allRowsSql() const;
    // The keys of every row in list order.
    QString keysSql() const;
    // The binds of pageSql and keysSql.
    QVariantList binds() const;
    // The rows of the given number of keys, in no order (one "?" per key).
    QString rowsByKeysSql(int count) const;
    QString orderBy() const;

private:
    QString selectList() const;
    // What the rows in list order are read from: the view, or its grouped form.
    QString source() const;
    QString where(QVariantList* binds) const;
    QString textExpr(const QString& column) const;

    const ListKind* m_kind;
    DbEngine m_engine;
    QList<ViewColumn> m_columns;
    int m_keyIndex = 0;
    ListFilter m_filter;
    qint32 m_party = -1;
    int m_sort = -1;
    bool m_descending = false;
};
