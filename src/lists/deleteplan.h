#pragma once
#include <QList>
#include <QString>

// One look for rows that still refer to the record about to be deleted. The
// first probe of a plan that finds rows refuses the deletion with its heading
// and one entry per row: entry, number, " from: " and the date (when the
// probe reads one), " Amount: " and the amount (when it reads one), entryEnd.
struct DeleteProbe {
    QString table;      // table or view read
    QString refersBy;   // its column that holds the record's key
    QString number;     // the referring document's number
    QString date;       // "" for document lines, listed without a date
    QString amount;     // "" when no amount is listed
    QString heading;
    QString entry;
    QString entryEnd;
};

// One statement of the deletion: the rows of a table whose column equals
// the row's key, or (byNumber) the row's number without surrounding blanks.
struct DeleteStep {
    QString table;
    QString column;
    bool byNumber = false;
};

// What deleting the current row of one kind of list reads and removes,
// built from the two fixed tables of the card and document kinds.
struct DeletePlan {
    QString regim;
    QString titleColumn;   // the list column named in the confirmation's title
    QList<DeleteProbe> probes;
    QList<DeleteStep> steps;
    // Documents: the header row (the first step's) is locked before the
    // probes, so no payment comes to refer to it between probe and delete.
    bool lockFirst = false;
    // Payments: the line table whose rows name the documents it paid, whose
    // balances the deletion brings up to date; "" for the other kinds.
    QString appliedRows;

    // The plan of a kind word; nullptr for a word that has none.
    static const DeletePlan* find(const QString& regim);
};
