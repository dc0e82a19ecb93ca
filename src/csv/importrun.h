#pragma once
#include <QString>
#include <QVariant>

class Database;
class ImportStaging;
struct CardTable;
struct ColumnDef;

// The run behind the import window's Import button: appends every staged
// row whose number is new to the target table, in one transaction, and
// takes the appended rows out of the staging. It shows nothing itself.
class ImportRun {
public:
    enum class Status {
        NoKeyColumn,   // no column is titled with the number field; nothing changed
        Done,
        Failed,        // rolled back, the staging as it was; errors kept in the database
    };
    struct Outcome {
        Status status = Status::Done;
        int appended = 0;
        // A row with a number was left staged (the number was in the table
        // already, or on an earlier line of the file).
        bool skippedNumbers = false;
    };

    static Outcome run(Database& db, const CardTable& target, ImportStaging& staging, const QString& keyField);

    // A staged value as the column stores it: numbers and yes/no take a
    // number written with "." (yes/no also True/Yes and False/No, any case;
    // anything else 0), other columns the text cut to the column's size. A
    // cell without a value gives 0 for numbers and Null for texts.
    static QVariant convert(const ColumnDef& column, const QString& staged);
};
