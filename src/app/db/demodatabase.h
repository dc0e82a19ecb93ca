#pragma once
#include <QDate>
#include <QString>
#include <functional>

class Database;

// The database of a user's first start: when the default file
// "Stolvar11.sqlite" is missing from the data folder, a new database is
// built from the schema catalogue (the 50-character description form) in a
// temporary file, filled with a small set of demonstration records — the own
// company, nine customers, nine vendors, nine products and one purchase
// order, receiving list, invoice and customer payment that belong together —
// and renamed into place. LastNum is set to match the records, so the first
// new card or document of each kind gets a free number. A failure leaves no
// file behind, so the next start tries again.
class DemoDatabase {
public:
    enum class Result { Present, Created, Failed };

    static QString fileName();

    explicit DemoDatabase(const QString& dataFolder);
    QString filePath() const;

    // Builds the file when it is missing; Present (nothing written) when it
    // exists; Failed after a message saying what failed.
    Result createIfMissing();
    // The same for the data folder of the application state.
    static Result createIfMissing(const QString& dataFolder) { return DemoDatabase(dataFolder).createIfMissing(); }

    // Writes the demonstration records into a new, empty database (schema,
    // views and the all-Null LastNum row in place), inside the caller's
    // transaction; dated `today`. False (errors kept in db) on failure.
    bool fill(Database& db, const QDate& today) const;

    // Called after each record is written with its table and the count so
    // far; false makes the build fail there (lets tests break it half-way).
    std::function<bool(const QString& table, int written)> afterRecord;

private:
    QString m_folder;
};
