/*
 * Checks that TypedNumberPickers, built on the engine's connection, turns a number typed into the
 * fake input box into a record key. Each case queues one answer, calls a picker and compares the
 * key it returns; askFind then takes its queued answers in order.
 */
#include "../app/enginefixture.h"
#include "documents/editor/typednumberpickers.h"
#include "fakes.h"
#include <functional>
#include <gtest/gtest.h>

class TypedNumberPickersTest : public CatalogueEngineTest {};

TEST_P(TypedNumberPickersTest, TypedNumbersStandInForThePickers)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Customer (CustomNomer, CompanyName) VALUES ('C-1', 'One'), ('C-2', 'Two')")));
    // c2 is the key the customer cases expect, and the customer the invoice is written for.
    const int c2 = db().scalar(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = 'C-2'")).toInt();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer) VALUES ('INV-1', ?)"), {c2}));
    const int inv = db().scalar(QStringLiteral("SELECT InvKey FROM Invoice")).toInt();
    TypedNumberPickers s(db());
    struct Case {
        std::function<qint32()> ask;
        std::optional<QString> typed;
        qint32 key;
    };
    // Matching ignores case ("c-2" finds C-2). An unknown number or a cancelled box (nullopt)
    // gives 0, as does the invoice asked for under another customer key (c2 + 1).
    const Case cases[] = {
        {[&] { return s.pickCard(QStringLiteral("Customer"), -1); }, QStringLiteral("c-2"), c2},
        {[&] { return s.pickCard(QStringLiteral("Customer"), -1); }, QStringLiteral("C-9"), 0},
        {[&] { return s.pickCard(QStringLiteral("Customer"), -1); }, std::nullopt, 0},
        {[&] { return s.pickDocument(QStringLiteral("Invoice"), c2); }, QStringLiteral("inv-1"), inv},
        {[&] { return s.pickDocument(QStringLiteral("Invoice"), c2 + 1); }, QStringLiteral("INV-1"), 0},
    };
    for (const Case& c : cases) {
        // Assigning replaces the queue, so each case sees only its own answer.
        fakeMessages().inputs = {c.typed};
        EXPECT_EQ(c.ask(), c.key) << c.typed.value_or(QStringLiteral("<cancel>")).toStdString();
    }
    // The first askFind returns the typed text; the second meets the cancel and returns nullopt.
    fakeMessages().inputs = {QStringLiteral("abc"), std::nullopt};
    EXPECT_EQ(s.askFind(), std::optional<QString>(QStringLiteral("abc")));
    EXPECT_EQ(s.askFind(), std::nullopt);
}

INSTANTIATE_ON_BOTH_ENGINES(TypedNumberPickersTest);
