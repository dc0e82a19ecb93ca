// A customer's statement as an HTML page: 5,003 invoices and 5,003 payments
// in the period (10,006 rows), among other customers' documents, through
// StatementToHtml against the bare side: the same queries through plain
// forward-only QSqlQuery objects, values read by column index, and the same
// two tables written into one buffer with the font tags made once, the
// values in the same forms. The bare tables must stand in the program's page
// byte for byte, so both sides do the same work. The sides alternate within
// each round; the program's median must stay within 3x of the bare median.
// With the ZORVEL_PG_* variables of scripts/pg-start set, the same again on
// PostgreSQL.
// Run: ./build-rel/bench/statementhtml_bench [rounds]
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/db/schemacatalogue.h"
#include "app/db/viewdefinitions.h"
#include "barestatement.h"
#include "benchmain.h"
#include "benchserver.h"
#include "documentbenchdata.h"
#include "mail/htmlblocks.h"
#include "mail/statementtohtml.h"
#include "printing/layouts/layouttext.h"
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kParties = 20;
constexpr int kOwnRows = 5003;    // invoices of party 1 in the period, and as many payments
constexpr int kOtherRows = 20000; // other parties' invoices, and as many payments
int g_rounds = 5;
const QDate kFrom(2026, 1, 1);
const QDate kTo(2026, 12, 31);

using benchData::counted;
using benchData::fail;

// Party 1's rows spread over the period, the others' over it and the days
// around it; every invoice but every seventh paid by the payment
// of its number. Notes and comments carry characters to escape and a
// letter above ASCII now and then.
bool fill(Database& db)
{
    // Rows 1 to 5,003 are party 1's and rows 5,004 to 25,003 the other parties', so every table
    // below is filled from the same 25,003 numbers.
    const int all = kOwnRows + kOtherRows;
    // Party 1's within the period, the others' from a little before it to after it.
    const QString offset = QStringLiteral("(case when i <= %1 then 12 + i % 365 else i % 400 end)").arg(kOwnRows);
    // The offset in days from 2025-12-20: party 1's rows take 12 to 376 days, 2026-01-01 to
    // 2026-12-31, so all of them fall in the period; the others take 0 to 399 days and straddle
    // both ends.
    const QString day = db.isPostgres() ? QStringLiteral("(date '2025-12-20' + %1)").arg(offset)
                                        : QStringLiteral("date('2025-12-20', '+' || %1 || ' days')").arg(offset);
    // Party 1 for its own rows; the others cycle through parties 2 to 20, e.g. i = 5,004 gives 2 +
    // 5,004 % 19 = 7.
    const QString party = QStringLiteral("(case when i <= %1 then 1 else 2 + i % %2 end)").arg(kOwnRows).arg(kParties - 1);
    // In the order the rows refer to each other: the company, the customers, then invoices,
    // payments and the payment rows that point at invoice i.
    const QStringList statements = {
        QStringLiteral("INSERT INTO Company (CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, Phone1) "
                       "VALUES ('Northwind & Sons', '12 Harbour Road', 'Suite 4', 'Portsmouth', '555-0100')"),
        counted(kParties, QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, CompanyName, BillingAddress1,"
                                         " Phone1) SELECT i, 'C' || i, 'Customer ' || i, i || ' Main Street', '555-1'"
                                         " FROM n")),
        counted(all, QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, Customer, Date, Total, Notes) SELECT i,"
                                    " 'IN-' || i, %1, %2, 10 + (i % 997) * 1.25, case when i % 5 = 0 then"
                                    " 'Fragile <glass> & boxed' when i % 11 = 0 then 'Z\u00fcrich order' else"
                                    " 'Order ' || i end FROM n")
                         .arg(party, day)),
        counted(all, QStringLiteral("INSERT INTO Payment (PaymentKey, PaymentNomer, Customer, Date, Total, PaidAmount,"
                                    " Deposit, Comments) SELECT i, 'PY-' || i, %1, %2, 5 + (i % 89) * 0.5,"
                                    " 5 + (i % 89) * 0.5 + (i % 3), i % 3, case when i % 4 = 0 then 'cheque & cash'"
                                    " else 'Payment ' || i end FROM n")
                         .arg(party, day)),
        counted(all, QStringLiteral("INSERT INTO PaymentDetail (PayDetKey, PaymentNomer, Payment, InvKey, PaidAmount)"
                                    " SELECT i, 'PY-' || i, 'Invoice', i, 5 + (i % 89) * 0.5 FROM n WHERE i % 7 <> 0")),
    };
    // Stops at the first statement that fails, and the database build then fails with it.
    for (const QString& sql : statements)
        if (!db.exec(sql))
            return false;
    return true;
}

// --- The bare side --------------------------------------------------------

// One reader per statement, prepared once and run like the program's.
struct Bare {
    // Holds the database by reference, so the Database must outlive this reader.
    explicit Bare(Database& db) : m_db(db) {}

    // Prepares each slot's statement on its first use only, so later rounds pay just binding and
    // execution; a slot must therefore always be given the same SQL. The returned query stays in
    // the slot and must be finished before that slot runs again.
    QSqlQuery& run(int slot, const QString& sql, const QVariantList& binds)
    {
        QSqlQuery& q = m_queries[slot];
        if (!m_prepared[slot]) {
            q = bareStatement(m_db);
            q.setForwardOnly(true);
            q.prepare(sql);
            m_prepared[slot] = true;
        }
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, m_db.toBindValue(binds[i]));
        if (!q.exec())
            fail(m_db, "a bare query");
        return q;
    }
    double sum(int slot, const QString& sql, const QDate& day)
    {
        QSqlQuery& q = run(slot, sql, {1, day});
        // A sum over no rows comes back as one row holding null, which reads as 0.
        const double v = q.next() ? q.value(0).toDouble() : 0;
        q.finish();
        return v;
    }
    void head()
    {
        const QString documents = QStringLiteral("select sum(Total) as SumTotal from Invoice where Customer = ? and Date < ?");
        const QString payments = QStringLiteral("select sum(Total) as SumTotal from Payment where Customer = ? and Date < ?");
        // Slots 0 and 1 each run twice with different dates, as the balance before the period and
        // the balance at its end are both needed.
        const double before = sum(0, documents, kFrom) - sum(1, payments, kFrom);
        const double after = sum(0, documents, kTo.addDays(1)) - sum(1, payments, kTo.addDays(1));
        benchmark::DoNotOptimize(before + after);
        for (const auto& [slot, sql] : {std::pair{2, QStringLiteral("select CompanyName, BillingAddress1, BillingAddress2,"
                                                                    " BillingAddress3, BillingAddress4, Phone1 from Company")},
                                        std::pair{3, QStringLiteral("select * from CustomerBalance where CustomerKey = ?")}}) {
            // Only the balance query, slot 3, takes a bind: customer 1.
            QSqlQuery& q = run(slot, sql, slot == 3 ? QVariantList{1} : QVariantList{});
            if (q.next())
                benchmark::DoNotOptimize(q.value(0));
            q.finish();
        }
    }

    Database& m_db;
    // Slots 0 and 1 are the two sums, 2 the company, 3 the balance, 4 the invoice list and 5 the
    // payment list.
    QSqlQuery m_queries[6];
    bool m_prepared[6] = {};
};

// Escapes as the page does and writes letters above ASCII as references.
void put(QString& out, const QString& text)
{
    // Goes through UTF-16 code units: '&', '<' and '>' become entities and any unit of 128 or more
    // becomes a decimal reference, e.g. "Zürich" becomes "Z&#252;rich".
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default:
            if (c.unicode() < 128)
                out += c;
            else
                out += QStringLiteral("&#%1;").arg(c.unicode());
        }
    }
}

QString blankToSpace(const QVariant& v)
{
    // A null or whitespace-only value becomes one space, so the cell still has content; any other
    // text is kept untrimmed.
    const QString s = v.isNull() ? QString() : v.toString();
    return s.trimmed().isEmpty() ? QStringLiteral(" ") : s;
}

// One list: its head row, rows and totals, as the page writes them with
// every column shown. `last` < 0: the last column is the total less paid.
void list(Bare& bare, int slot, const QString& sql, int firstCaption, int last, QString& out)
{
    const HtmlBlocks b(appState().iniPath(), QStringLiteral("Customer"), windowSession().formats());
    const QString crlf = HtmlBlocks::CRLF;
    // Wraps a marker character in the font tags of size n and splits at it, so each pair of tags
    // is made once per list instead of once per cell.
    const auto tags = [&](int n) {
        const QString both = b.HtmlFont(QStringLiteral("\x01"), n);
        const qsizetype at = both.indexOf(QLatin1Char('\x01'));
        return std::pair{both.left(at), both.mid(at + 1)};
    };
    const auto [headOpen, headClose] = tags(3);
    out += QLatin1String("<TR>");
    // Six head cells: only the second carries colspan=1, and the sixth also closes the row.
    for (int i = 0; i < 6; ++i) {
        out += i == 1 ? QLatin1String("<TD colspan=1 valign=middle align=center>")
                      : QLatin1String("<TD  valign=middle align=center>");
        out += headOpen;
        // Captions are numbered in sequence from the list's first, e.g. 30 to 35 for invoices and
        // 20 to 25 for payments.
        out += b.caption(firstCaption + i);
        out += headClose;
        out += i == 5 ? QLatin1String("</TD></TR>") : QLatin1String("</TD>");
        out += crlf;
    }
    out += HtmlBlocks::openDivider(6) + QLatin1String("</TR>") + crlf;
    // Invoice rows (slot 4) take font size 6, payment rows size 5.
    const auto [open, close] = tags(slot == 4 ? 6 : 5);
    const char* aligns[6] = {"<TD  align=center>", "<TD  align=left>", "<TD  align=left>",
                             "<TD  align=right>", "<TD  align=right>", "<TD  align=right>"};
    // Customer 1 from the first day up to, but not including, the day after the last, so every row
    // dated 2026-12-31 is included.
    QSqlQuery& q = bare.run(slot, sql, {1, kFrom, kTo.addDays(1)});
    double sums[3] = {};
    while (q.next()) {
        const double total = q.value(3).isNull() ? 0 : q.value(3).toDouble();
        const double paid = q.value(4).isNull() ? 0 : q.value(4).toDouble();
        // For invoices the last column is total less paid, e.g. 11.25 - 5.5 = 5.75; for payments,
        // where `last` is 5, it is column 5, the deposit.
        const double rest = last < 0 ? total - paid : (q.value(last).isNull() ? 0 : q.value(last).toDouble());
        // Amounts are rounded to four places before formatting, as the page rounds them.
        const QString cells[6] = {LayoutText::asDay(q.value(0)),
                                  blankToSpace(q.value(1)),
                                  blankToSpace(q.value(2)),
                                  b.amount(Database::round4(total)),
                                  b.amount(Database::round4(paid)),
                                  b.amount(Database::round4(rest))};
        out += QLatin1String("<TR>");
        for (int c = 0; c < 6; ++c) {
            out += QLatin1String(aligns[c]);
            out += open;
            // Every cell goes through put, amounts and days included, as on the page.
            put(out, cells[c]);
            out += close;
            out += c == 5 ? QLatin1String("</TD></TR>") : QLatin1String("</TD>");
            out += crlf;
        }
        // The totals add the unrounded values; rounding happens once, when they are written.
        sums[0] += total;
        sums[1] += paid;
        sums[2] += rest;
    }
    q.finish();
    // The totals row: "Total:" across two columns, one empty cell, then the three sums.
    out += HtmlBlocks::openDivider(6) + crlf + QLatin1String("<TR><TD colspan=2 align=right><B>Total:</B></TD><TD></TD>")
        + crlf;
    for (int i = 0; i < 3; ++i) {
        out += QLatin1String("<TD align=right><B>");
        out += b.amount(Database::round4(sums[i]));
        out += i == 2 ? QLatin1String("</B></TD></TR>") : QLatin1String("</B></TD>");
        out += crlf;
    }
}

QString bareTables(Bare& bare)
{
    // The head's queries run first, as for the page, though only their timing matters here.
    bare.head();
    QString out;
    // Room for both lists' rows plus head and total rows at about 400 characters each, so the
    // buffer does not grow while the rows are written.
    out.reserve(2 * (kOwnRows + 2) * 400);
    list(bare, 4,
         QStringLiteral("select d.Date as Date, d.InvNomer as InvNomer, d.Notes as Notes, d.Total as Total, pd.Paid as Paid"
                        " from Invoice d left join (select InvKey, sum(PaidAmount) as Paid from PaymentDetaili group by"
                        " InvKey) pd on pd.InvKey = d.InvKey where d.Customer = ? and d.Date >= ? and d.Date < ?"
                        " order by d.Date, lower(d.InvNomer), d.InvKey"),
         30, -1, out);
    // Two divider rows separate the invoice list from the payment list, as on the page.
    for (int i = 0; i < 2; ++i)
        out += HtmlBlocks::openDivider(6) + QLatin1String("</TR>") + HtmlBlocks::CRLF;
    list(bare, 5,
         QStringLiteral("select Date, PaymentNomer, Comments, Total, PaidAmount, Deposit from Payment where Customer = ?"
                        " and Date >= ? and Date < ? order by Date, lower(PaymentNomer), PaymentKey"),
         20, 5, out);
    return out;
}

// --- The rounds -----------------------------------------------------------

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // For an even count this takes the upper of the two middle values, e.g. {1, 2, 3, 4} gives 3.
    return v[v.size() / 2];
}

bool measure(const char* engine, Database& db)
{
    std::vector<double> program, bareMs;
    Bare bare(db);
    QString page, tables;
    for (int round = 0; round < g_rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            // Round 0 runs the program first and round 1 the bare side first, so neither side
            // always profits from warm caches.
            const bool programSide = (round + side) % 2 == 0;
            QElapsedTimer t;
            t.start();
            if (programSide) {
                // A new StatementToHtml each round, so its setup is timed along with the page for
                // customer 1 over the period.
                const std::optional<QString> p = StatementToHtml(db, windowSession().formats(), appState().iniPath(), QStringLiteral("Customer")).page({1}, kFrom, kTo);
                // A missing or empty page ends the run.
                if (!p || p->isEmpty())
                    fail(db, "the statement page");
                page = *p;
                program.push_back(t.nsecsElapsed() / 1e6);
            } else {
                tables = bareTables(bare);
                bareMs.push_back(t.nsecsElapsed() / 1e6);
            }
        }
    }
    // Each data row's first cell is the only one written as "<TR><TD  align=center>", so this
    // counts rows: 2 × 5,003 = 10,006 expected.
    const int rows = static_cast<int>(page.count(QStringLiteral("<TR><TD  align=center>")));
    // The bare tables must appear in the page as one unbroken run of characters.
    if (rows != 2 * kOwnRows || !page.contains(tables)) {
        std::fprintf(stderr, "%s: the program's page (%d rows) does not hold the bare tables\n", engine, rows);
        // The first line of the bare tables the page lacks.
        for (const QString& line : tables.split(HtmlBlocks::CRLF))
            if (!page.contains(line)) {
                std::fprintf(stderr, "  %s\n", qPrintable(line));
                break;
            }
        // Exit code 2 sets a content mismatch apart from a time out of bounds, which gives 1.
        std::exit(2);
    }
    // The ratio of the two medians, not the median of each round's ratio.
    const double ratio = median(program) / median(bareMs);
    std::printf("%s: statement of %d rows as HTML, median of %d alternating rounds: program %.1f ms, bare %.1f ms, "
                "ratio %.2f (bound 3): %s\n",
                engine, rows, g_rounds, median(program), median(bareMs), ratio, ratio <= 3 ? "within" : "OUT OF BOUNDS");
    return ratio <= 3;
}

}

int main(int argc, char** argv)
{
    // Set before the QApplication exists, so it takes effect for it.
    benchMain::headless();
    QApplication app(argc, argv);
    installWindowServices();
    // One fixed locale, so dates and amounts come out in one form on both sides and on every
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (argc > 1)
        g_rounds = std::max(1, std::atoi(argv[1]));
    QTemporaryDir dir;
    // The program's data folder points into the temporary directory, which is removed at exit.
    appState().DataFolder = dir.path();
    bool ok = true;
    {
        // The SQLite database is scoped so it closes before the server run.
        Database lite;
        const QString file = dir.filePath(QStringLiteral("statement.sqlite"));
        // Views are created before the rows are filled, inside the file's creation.
        if (!SchemaCatalogue::get().createSqliteDatabase(lite, file, [](Database& d) {
                return ViewDefinitions::createAll(d) && fill(d);
            }))
            fail(lite, "building the SQLite file");
        ok = measure("SQLite", lite);
    }
    // The server result is put first, so the server run happens even when SQLite failed, and `ok`
    // keeps that failure.
    ok = onBenchServer(QStringLiteral("zbench_statement"), [](const DbParams& p) {
             Database pg;
             if (!pg.open(p) || !SchemaCatalogue::get().createSchema(pg, [](Database& d) {
                     return ViewDefinitions::createAll(d) && fill(d);
                 }) || !settleOnServer(pg))
                 fail(pg, "building the PostgreSQL database");
             return measure("PostgreSQL", pg);
         })
        && ok;
    std::printf(ok ? "within bounds\n" : "OUT OF BOUNDS\n");
    // 0 only when every engine run stayed within bounds.
    return ok ? 0 : 1;
}
