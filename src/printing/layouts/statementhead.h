#pragma once

class LayoutContext;
class StatementDataSource;
struct StatementPeriod;

// The first page of an account statement above its tables: logo, title, the
// party, the period, the beginning and current balances, the own company,
// the rules and the documents head row.
class StatementHead {
public:
    // Sets CursorY to 3800; false when a balance cannot be read (nothing
    // is laid out then).
    static bool addStatementHeader(const LayoutContext& layout, StatementDataSource& source,
                                   const StatementPeriod& period);
};
