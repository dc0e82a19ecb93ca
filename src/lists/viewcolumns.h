#pragma once
#include "app/db/schemacatalogue.h"
#include <QList>
#include <QString>

// One column of a list view: its name as the program spells it and its class.
struct ViewColumn {
    QString name;
    ColumnClass cls = ColumnClass::Text;
    QString source;    // "Table.Column" it is read from; "" for a computed column

    bool isText() const { return cls == ColumnClass::Text || cls == ColumnClass::Memo; }
    // Every computed column of the list views is a sum of other rows (a
    // paid sum, a balance, a stock figure).
    bool isSum() const { return source.isEmpty(); }
};

// The columns of the nine list views in the order the views deliver them,
// known before any row is read: the sort column is chosen by position, the
// captions take this spelling (PostgreSQL returns names in lower case), and
// the class tells how a column sorts and shows. Columns read from a table
// take its class from the schema catalogue; computed ones state theirs.
class ViewColumns {
public:
    // The columns of a list view; empty for a view that is no list's.
    static const QList<ViewColumn>& of(const QString& view);
    // Position of a column by name without regard to case; -1 when missing.
    static int indexOf(const QList<ViewColumn>& columns, const QString& name);
    static QStringList views();
};
