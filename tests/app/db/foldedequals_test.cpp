#include "enginefixture.h"
#include "queryplan.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {

class CodeLookup : public ViewsEngineTest {
protected:
    // The rows of `table` whose `column` the program's lookup finds equal to `value`.
    QSet<QString> found(const QString& table, const QString& column, const QString& value)
    {
        QVariantList binds;
        const QString sql =
            QStringLiteral("SELECT %2 FROM %1 WHERE %3").arg(table, column, db().ciEquals(column, value, binds));
        QSet<QString> out;
        auto q = db().query(sql, binds);
        EXPECT_TRUE(q) << errorText();
        while (q && q->next())
            out.insert(q->value(0).toString());
        return out;
    }

    // How the engine would run the lookup, one line per step: SQLite's query
    // plan, or PostgreSQL's with table scans priced out, so a plan that
    // still scans shows no index serves the condition.
    QStringList plan(const QString& table, const QString& column, const QString& value)
    {
        QVariantList binds;
        const QString select =
            QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, db().ciEquals(column, value, binds));
        return isPg() ? postgresPlan(db(), select, binds) : sqlitePlan(db(), select, binds);
    }
};

TEST_P(CodeLookup, ATypedCodeFindsEverySpellingOfItsLettersAndNothingElse)
{
    const char* const stored[] = {"Ab-1",   "Ab-10",  "Éclair",        "éclair-2", "Straße",   "STRASSE",
                                  "Ωmega",  "Åland",  "Crème-Brûlée",  "x%_y",     "Zz-Ä",     "ẞ-1",
                                  "Σοφία",  "№ 5",    "Ab-1 "};
    for (const char* code : stored)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Product (ProductCode) VALUES (?)"), {QString::fromUtf8(code)}))
            << errorText();
    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        {"Ab-1", {"Ab-1"}},
        {"aB-1", {"Ab-1"}},                 // not Ab-10, not "Ab-1 "
        {"AB-10", {"Ab-10"}},
        {"éCLAIR", {"Éclair"}},
        {"ÉCLAIR-2", {"éclair-2"}},
        {"Éclai", {}},
        {"éclairs", {}},
        {"straße", {"Straße"}},             // ß is no "ss"
        {"strasse", {"STRASSE"}},
        {"ωMEGA", {"Ωmega"}},
        {"ΩMEGA", {"Ωmega"}},
        {"ÅLAND", {"Åland"}},
        {"äland", {}},                      // Ä and Å lie in one range of the index
        {"crème-brûlée", {"Crème-Brûlée"}},
        {"CRÈME-BRÛLÉE", {"Crème-Brûlée"}},
        {"x%_y", {"x%_y"}},
        {"x__y", {}},
        {"zz-ä", {"Zz-Ä"}},
        {"ZZ-A", {}},
        {"ß-1", {"ẞ-1"}},
        {"ΣΟΦΊΑ", {"Σοφία"}},
        {"σοφία", {"Σοφία"}},
        {"№ 5", {"№ 5"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QSet<QString> expected;
        for (const QString& e : c.expected)
            expected.insert(e);
        EXPECT_EQ(found(QStringLiteral("Product"), QStringLiteral("ProductCode"), QString::fromUtf8(c.typed)), expected);
    }
}

TEST_P(CodeLookup, EveryLookupByATypedCodeOrNumberReadsAnIndex)
{
    // Product by code and the stock check (through its view), a number
    // already taken, a party by its number, the import's look for a card.
    const char* const lookups[][2] = {
        {"Product", "ProductCode"},   {"Stock", "CustomNomer"},      {"Invoice", "InvNomer"},
        {"SOrder", "InvNomer"},       {"POrder", "POrdNomer"},       {"Receiver", "ReceiverNomer"},
        {"Payment", "PaymentNomer"},  {"PaymentVen", "PaymentNomer"}, {"Customer", "CustomNomer"},
        {"Vendor", "VendorNomer"},
    };
    for (const auto& l : lookups) {
        for (const char* typed : {"ab-12", "Äb-12", "ab-Ä", "Ω"}) {
            SCOPED_TRACE(std::string(l[0]) + " " + typed);
            const QStringList steps = plan(QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromUtf8(typed));
            ASSERT_FALSE(steps.isEmpty());
            const QString all = steps.join(QLatin1Char('\n'));
            EXPECT_FALSE(all.contains(isPg() ? QStringLiteral("Seq Scan") : QStringLiteral("SCAN "))) << all.toStdString();
            EXPECT_TRUE(all.contains(isPg() ? QStringLiteral("Index") : QStringLiteral("USING INDEX"))
                        || all.contains(QStringLiteral("USING COVERING INDEX")))
                << all.toStdString();
        }
    }
}

INSTANTIATE_ON_BOTH_ENGINES(CodeLookup);

} // namespace
