#include "csv/importrun.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "csv/cardtable.h"
#include "csv/importstaging.h"
#include <QLocale>
#include <QSqlQuery>
#include <cmath>
#include <vector>

namespace {

// A number written with "." whatever the user's locale; nullopt otherwise.
std::optional<double> number(const QString& text)
{
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    const double v = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isImported(const QString& title)
{
    return !title.contains(QLatin1String("Nothing"));
}

}

QVariant ImportRun::convert(const ColumnDef& column, const QString& staged)
{
    switch (column.cls) {
    case ColumnClass::Int:
        return qint64(std::llround(number(staged).value_or(0)));
    case ColumnClass::Dbl:
        return Database::round4(number(staged).value_or(0));
    case ColumnClass::YesNo: {
        // Files written by other programs say True/False or Yes/No; -1 is
        // how older ones wrote true.
        const QString word = staged.trimmed();
        if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return 1;
        return number(staged).value_or(0) != 0 ? 1 : 0;
    }
    default:
        if (staged.isNull())
            return QVariant(QMetaType::fromType<QString>());
        return column.size > 0 ? staged.left(column.size) : staged;
    }
}

ImportRun::Outcome ImportRun::run(Database& db, const CardTable& target, ImportStaging& staging,
                                  const QString& keyField)
{
    Outcome out;
    const int keyColumn = int(staging.titles().indexOf(keyField));
    if (keyColumn < 0) {
        out.status = Status::NoKeyColumn;
        return out;
    }

    // The columns that feed a field, named as the catalogue spells them.
    struct Feed {
        int staged;
        const ColumnDef* column;
    };
    std::vector<Feed> feeds;
    QStringList names;
    for (int c = 0; c < staging.columnCount(); ++c) {
        const QString title = staging.title(c);
        if (!isImported(title) || !target.columns.contains(title))
            continue;
        const ColumnDef* column = target.def->column(title);
        feeds.push_back({c, column});
        names << column->name;
    }

    db.clearErrors();
    // Run through the database's cache of prepared statements, as the
    // lookup is: a statement kept here across the transaction's BEGIN would
    // belong to the connection that BEGIN may have replaced after a loss.
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(target.table, names.join(QStringLiteral(", ")),
                                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // The provider's errors are kept in db.
    const auto failed = [&] {
        out.status = Status::Failed;
        out.appended = 0;
        out.skippedNumbers = false;
        return out;
    };

    Transaction transaction(db);
    if (!transaction.started()) {
        out.status = Status::Failed;
        return out;
    }
    std::vector<int> appended;
    for (int r = 0; r < staging.rowCount(); ++r) {
        // Stored and looked up without the spaces around it, so "C001 " is
        // the C001 the table already has.
        const QString nomer = staging.cell(r, keyColumn).trimmed();
        if (nomer.isEmpty())
            continue;
        // Rows appended earlier in this run are in the table already, within
        // the transaction: a number twice in the file is appended once. The
        // lookup's form follows the number (see Database::ciEquals), so it
        // runs through the database's cache of prepared statements.
        QVariantList binds;
        auto seek = db.query(target.seekSql(db, nomer, binds), binds);
        if (!seek)
            return failed();
        const bool exists = seek->next();
        seek.reset();
        if (exists) {
            out.skippedNumbers = true;
            continue;
        }
        QVariantList values;
        for (const Feed& feed : feeds) {
            const QString staged = feed.staged == keyColumn ? nomer : staging.cell(r, feed.staged);
            values << convert(*feed.column, staged);
        }
        if (!db.query(insertSql, values))
            return failed();
        appended.push_back(r);
    }
    if (!transaction.commit()) {
        out.status = Status::Failed;
        out.skippedNumbers = false;
        return out;
    }
    out.appended = int(appended.size());
    staging.removeRowsAt(std::move(appended));
    return out;
}
