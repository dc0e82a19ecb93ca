#pragma once

class LayoutContext;
class StatementModel;

// The first page of an account statement above its tables: logo, title, the
// party, the period, the beginning and current balances, the own company,
// the rules and the documents head row.
class StatementHead {
public:
    // Sets CursorY to 3800.
    static void addStatementHeader(const LayoutContext& layout, const StatementModel& model);
};
