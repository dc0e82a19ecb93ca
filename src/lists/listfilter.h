#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// One criterion of a list's filter: a column of the list's view, an operator
// from a fixed set and a value that is always bound, never pasted into SQL.
// Text columns compare without regard to case.
struct ListFilterTerm {
    enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like };
    QString column;
    Op op = Op::Equal;
    QVariant value;     // for Like: the pattern (see Database::likePattern)

    bool operator==(const ListFilterTerm&) const = default;
};

// The criteria in force on a list, all of which a row must meet; empty: no filter.
struct ListFilter {
    QList<ListFilterTerm> terms;

    bool isEmpty() const { return terms.isEmpty(); }
    bool operator==(const ListFilter&) const = default;
};
