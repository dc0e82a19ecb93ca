#include "app/db/foldedequals.h"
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
        // "ÄBC-ü12" by the keys of its spellings, "ÄBC-ü-kskskssk" (more
        // spellings than that reads) by the ranges.
        for (const char* typed : {"ab-12", "Äb-12", "ab-Ä", "Ω", "ÄBC-ü12", "ÄBC-ü-kskskssk"}) {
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

// SQLite's folded lookup of codes whose letters beyond ASCII stand anywhere,
// in both of its forms: the spellings read as keys and the ranges.
class FoldedCodes : public CodeLookup {
protected:
    void SetUp() override
    {
        if (isPg())
            GTEST_SKIP() << "PostgreSQL compares lower() on both sides";
        CodeLookup::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* code : kStored)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Product (ProductCode) VALUES (?)"),
                                  {QString::fromUtf8(code)}))
                << errorText();
    }

    // The codes found for `typed`, by the form the lookup picks for at most
    // `most` spellings (0: the ranges).
    QSet<QString> lookUp(const QString& typed, qsizetype most, bool* byKeys = nullptr)
    {
        QVariantList binds;
        const QString where = FoldedEquals::sqlite(QStringLiteral("ProductCode"), typed, binds, most);
        if (byKeys)
            *byKeys = where.contains(QStringLiteral(" IN ("));
        QSet<QString> out;
        auto q = db().query(QStringLiteral("SELECT ProductCode FROM Product WHERE ") + where, binds);
        EXPECT_TRUE(q) << errorText();
        while (q && q->next())
            out.insert(q->value(0).toString());
        return out;
    }

    // Case spellings beyond ASCII in later places, letters whose other
    // spelling is another length elsewhere (ß and ss, ﬁ and fi, İ and i̇),
    // characters that fold onto ASCII (the Kelvin sign, the long s), three
    // spellings of one letter (σ ς Σ, ǆ ǅ Ǆ, å Å Å) and letters beyond the
    // BMP (Deseret).
    static constexpr const char* kStored[] = {
        "ÄBC-ü1", "äbc-Ü1", "ÄBC-Ü1", "äBC-ü10", "ÄBC-ü1 ", "ÅBC-ü1",
        "Ä-ß1", "Ä-ẞ1", "Ä-ss1", "Ä-SS1", "ä-ſs1", "Ä-ß",
        "Ä-k", "Ä-\u212A", "\u212A-Ä", "k-Ä", "K-ä", "Ä-ü-\u212A", "ä-Ü-k", "Ä-ü-\u017Fs", "ä-Ü-ss",
        "Ä-σς", "Ä-ΣΣ", "Ä-ςσ", "Ä-σσσ",
        "Ä-İ", "Ä-i\u0307", "Ä-ı", "Ä-I",
        "Ä-ﬁ", "Ä-fi", "Ä-FI",
        "Ä-ǅ", "Ä-Ǆ", "Ä-ǆ", "Ä-\u212B", "Ä-å", "Ä-Å",
        "Ä-\U00010400", "Ä-\U00010428",
        "ÄBC-kssk", "äbc-\u212As\u017Fk", "ÄBC-ü-kskskssk", "äbc-Ü-\u212Asksks\u017Fk", "ÄBC-Ü-KSKSKSSK",
        "Straße-Ü", "STRASSE-ü",
    };
};

TEST_P(FoldedCodes, ACodeIsFoundInEverySpellingOfItsLettersWhereverTheyStand)
{
    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        {"äbc-ü1", {"ÄBC-ü1", "äbc-Ü1", "ÄBC-Ü1"}},   // not äBC-ü10, "ÄBC-ü1 " or ÅBC-ü1
        {"ÄBC-Ü10", {"äBC-ü10"}},
        {"Ä-SS1", {"Ä-ss1", "Ä-SS1"}},                  // ß is no ss; the run after Ä as typed
        {"ä-ẞ1", {"Ä-ß1", "Ä-ẞ1"}},
        {"ä-ß", {"Ä-ß"}},
        {"Ä-K", {"Ä-k"}},
        {"Ä-Ü-K", {"Ä-ü-\u212A", "ä-Ü-k"}},            // beyond it, every spelling
        {"Ä-Ü-SS", {"Ä-ü-\u017Fs", "ä-Ü-ss"}},
        {"k-ä", {"k-Ä", "K-ä"}},                        // the ASCII start counts as typed
        {"ä-ΣΣ", {"Ä-σς", "Ä-ΣΣ", "Ä-ςσ"}},
        {"Ä-İ", {"Ä-İ"}},                               // İ folds to none of i̇, ı, I
        {"Ä-i\u0307", {"Ä-i\u0307"}},
        {"ä-FI", {"Ä-fi", "Ä-FI"}},
        {"ä-ﬁ", {"Ä-ﬁ"}},
        {"ä-ǆ", {"Ä-ǅ", "Ä-Ǆ", "Ä-ǆ"}},
        {"ä-å", {"Ä-\u212B", "Ä-å", "Ä-Å"}},
        {"ä-\U00010400", {"Ä-\U00010400", "Ä-\U00010428"}},
        {"äbc-KSSK", {"ÄBC-kssk"}},                     // the ASCII run after Ä too
        {"äbc-ü-KSKSKSSK", {"ÄBC-ü-kskskssk", "äbc-Ü-\u212Asksks\u017Fk", "ÄBC-Ü-KSKSKSSK"}},   // by the ranges
        {"straße-ü", {"Straße-Ü"}},
        {"Ä-", {}},
        {"Ä-\uFFFD", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QSet<QString> expected;
        for (const QString& e : c.expected)
            expected.insert(e);
        EXPECT_EQ(lookUp(QString::fromUtf8(c.typed), FoldedEquals::MostSpellings), expected);
    }
}

TEST_P(FoldedCodes, TheSpellingsReadAsKeysFindWhatTheRangesFind)
{
    // Every stored code as typed, in upper and lower case and folded, and
    // a few the shop never stored.
    QStringList typed;
    for (const char* code : kStored) {
        const QString c = QString::fromUtf8(code);
        typed << c << c.toUpper() << c.toLower() << c.toCaseFolded();
    }
    const QChar loneSurrogate(0xD800);
    typed << QStringLiteral("ÄBC-ü") << QStringLiteral("Ä") << QStringLiteral("ä-") + loneSurrogate + QStringLiteral("x")
          << QStringLiteral("ABC-Ü1") << QString::fromUtf8("ÄBC-ü1\u0308");
    int byKeysCount = 0;
    for (const QString& t : std::as_const(typed)) {
        SCOPED_TRACE(t.toStdString());
        bool byKeys = false;
        const QSet<QString> keys = lookUp(t, FoldedEquals::MostSpellings, &byKeys);
        byKeysCount += byKeys;
        EXPECT_EQ(keys, lookUp(t, 0));
        // Whatever the form, only texts that fold alike.
        for (const QString& k : keys)
            EXPECT_EQ(k.toCaseFolded(), t.toCaseFolded());
    }
    EXPECT_GT(byKeysCount, typed.size() / 2);
}

TEST(FoldedCodeForms, FoldingKeepsEveryCharacterOneCharacter)
{
    // The keys spell a code one character for one: that holds while the
    // folding of a text is the folding of each of its characters.
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const char32_t one = QChar::toCaseFolded(c);
        ASSERT_EQ(QString::fromUcs4(&c, 1).toCaseFolded(), QString::fromUcs4(&one, 1)) << std::hex << quint32(c);
    }
}

TEST(FoldedCodeForms, ACodeWithFewSpellingsIsLookedUpByItsKeys)
{
    QVariantList binds;
    const QString where = FoldedEquals::sqlite(QStringLiteral("ProductCode"), QStringLiteral("ÄBC-ü1"), binds);
    EXPECT_EQ(where.toStdString(),
              "(ProductCode COLLATE NOCASE IN (?, ?, ?, ?) AND ProductCode = ? COLLATE FOLDCASE)");
    EXPECT_EQ(binds, (QVariantList{QStringLiteral("ÄBC-Ü1"), QStringLiteral("ÄBC-ü1"), QStringLiteral("äBC-Ü1"),
                                   QStringLiteral("äBC-ü1"), QStringLiteral("ÄBC-ü1")}));
}

INSTANTIATE_ON_BOTH_ENGINES(CodeLookup);
INSTANTIATE_ON_BOTH_ENGINES(FoldedCodes);

} // namespace
