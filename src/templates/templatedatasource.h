#pragma once
#include "printing/layouts/layoutqueries.h"
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

class Database;

// The records a template's field tokens bind to, besides the header and paid
// rows the preview opens: the own company (b), the document's party (c) and
// its detail lines (d). Statements are prepared once per batch and bound for
// each document; the company is read once.
class TemplateDataSource {
public:
    explicit TemplateDataSource(Database& db) : m_queries(db) {}

    // The first Company row; the label kinds read it without Phone2.
    std::optional<QSqlRecord> company(bool labelKind);
    // The customer or vendor the header names; an empty record when none.
    std::optional<QSqlRecord> party(const QString& kind, const QSqlRecord& header);
    // The lines of a document number in print order; nothing on failure.
    std::optional<std::vector<QSqlRecord>> details(const QString& kind, const QString& number);

    // The header column that holds the document's number; empty for labels.
    static QString numberColumn(const QString& kind);

private:
    LayoutQueries m_queries;
    std::optional<QSqlRecord> m_company;
};
