/*
 * Exercises AddMissingProducts on both engines over invoice lines held in a RowSet whose product
 * codes may be absent from Product. ask() puts a yes/no question per missing code through the fake
 * modal runner. apply(), run inside the save's transaction, inserts the accepted products and
 * writes their keys into the lines, and rows.save() then stores the lines. The fixture seeds one
 * product, A1, and saves as the administrator, and save() keeps the editors' order of questions
 * first, then one transaction. The tests check the counts of questions, the stored products, the
 * lines' keys and the last ProductCode number, and check that a rolled-back save leaves none of
 * them changed.
 */
#include "app/db/addmissingproducts.h"
#include "app/db/session.h"
#include "app/db/database.h"
#include "app/db/rowset.h"
#include "app/db/schemacatalogue.h"
#include "app/dialogs/ui/dlgyesno.h"
#include "app/db/lastnumber.h"
#include "enginefixture.h"
#include "fakes.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One invoice line as typed into the editor. A nonzero key is written into ProductKey, as if the
// line already named a product.
struct Line {
    const char* code;
    const char* description;
    double price;
    int key = 0;   // 0: no key yet
};

// Answers the yes/no window as a user would: ticks the box, presses a button.
FakeModalRunner::Handler press(bool yes, bool tick = false)
{
    // The handler ticks or clears the "don't ask again" box, then clicks Yes or No, and returns
    // the dialog's result as exec would. The reference dynamic_cast throws std::bad_cast if any
    // other kind of dialog is shown.
    return [yes, tick](QDialog& d) {
        auto& q = dynamic_cast<dlgYesNo&>(d);
        q.chkNotAsk->setChecked(tick);
        (yes ? q.YesButton : q.NoButton)->click();
        return q.result();
    };
}

}

class AddMissingProductsTest : public CatalogueEngineTest {
protected:
    void SetUp() override
    {
        CatalogueEngineTest::SetUp();
        // If the base setup failed or skipped, db() may not be usable, so nothing is seeded.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Seeds the one stocked product, A1. Its key lets each case delete every other product,
        // and lets a line typed "a1" be matched to it.
        existingKey = db().insertReturningKey(
                              QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, SalesPrice) VALUES (?, ?, ?)"),
                              {QStringLiteral("A1"), QStringLiteral("Stocked item"), 5.0}, QStringLiteral("ProductKey"))
                          .toInt();
        ASSERT_GT(existingKey, 0) << errorText();
        // Rights never stop the administrator, so only the rights test changes this flag.
        user.IsAdmin = true;
    }

    // The lines of a new invoice, as the editor holds them.
    void openLines(const QList<Line>& lines)
    {
        ASSERT_TRUE(rows.open(db(), QStringLiteral("InvoiceDetail"),
                              QStringLiteral("SELECT * FROM InvoiceDetail WHERE InvNomer = ?"),
                              {QStringLiteral("novayanakladnaya")}))
            << errorText();
        // Each Line becomes a new row of the set. ProductKey is set only when the Line carries
        // one, so the other lines start with no key.
        for (const Line& l : lines) {
            rows.addNew();
            rows.setValue(QStringLiteral("ProductCode"), QString::fromUtf8(l.code));
            rows.setValue(QStringLiteral("Description"), QString::fromUtf8(l.description));
            rows.setValue(QStringLiteral("UnitPrice"), l.price);
            if (l.key)
                rows.setValue(QStringLiteral("ProductKey"), l.key);
        }
    }
    // The key as the adder left it on that row. toInt() turns a null key into 0, which is why the
    // tests compare with <= 0.
    QVariant key(int row) { return rows.value(row, rows.fieldIndex(QStringLiteral("ProductKey"))); }
    int products() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toInt(); }
    QVariant productOf(const QString& code, const QString& column)
    {
        // The column name is spliced into the SQL and the code is bound. With no such product, the
        // scalar is a null QVariant.
        return db().scalar(QStringLiteral("SELECT %1 FROM Product WHERE ProductCode = ?").arg(column), {code});
    }
    QVariant lastCode()
    {
        QVariant v;
        // Reads the ProductCode counter of LastNum. It stays null when no product was added since
        // the case reset it.
        LastNumber::read(db(), QStringLiteral("ProductCode"), &v);
        return v;
    }
    // An invoice save as the editors do it: questions first, then one transaction.
    bool save(AddMissingProducts& adder)
    {
        // The questions come before any transaction. When ask() gives false, as it does for a user
        // without the right, nothing is begun or stored.
        if (!adder.ask())
            return false;
        Transaction tx(db());
        // The && chain stops at the first failure. The Invoice row is written first, then apply()
        // adds the products and sets the line keys, then the lines are saved with those keys, and
        // only then does the transaction commit.
        return tx.started()
            && db().exec(QStringLiteral("INSERT INTO Invoice (InvNomer) VALUES (?)"), {QStringLiteral("77")})
            && adder.apply() && rows.save() && tx.commit();
    }

    RowSet rows;
    Session user;   // who saves: the administrator unless a test says otherwise
    int existingKey = 0;
    // None of these codes is in Product, so each one is a candidate for a question.
    const QList<Line> threeUnknown = {{"N-1", "First new", 1.25}, {"N-2", "Second new", 2.5}, {"N-3", "Third new", 3.75}};
};

TEST_P(AddMissingProductsTest, OneQuestionPerMissingCodeUntilTheBoxIsTicked)
{
    // answers are consumed in order, questions is how many dialogs must appear, and added lists
    // the codes that end up stored. In "No, then ticked", N-1 is refused and Yes with the box
    // ticked comes at N-2, so N-3 is added without a question: two questions, N-2 and N-3 stored.
    const struct {
        const char* name;
        QList<FakeModalRunner::Handler> answers;
        int questions;
        QStringList added;
    } cases[] = {
        {"ticked at the first question", {press(true, true)}, 1, {"N-1", "N-2", "N-3"}},
        {"never ticked", {press(true), press(true), press(true)}, 3, {"N-1", "N-2", "N-3"}},
        {"No, then ticked", {press(false), press(true, true)}, 2, {"N-2", "N-3"}},
        {"No to all", {press(false), press(false), press(false)}, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the state left by the previous case. Every product but A1 and every invoice is
        // deleted, and the counter is set back to NULL so the lastCode check starts from null.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Product WHERE ProductKey <> ?"), {existingKey}));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Invoice")));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE LastNum SET ProductCode = NULL")));
        openLines(threeUnknown);
        fakeModal().ran.clear();
        for (const auto& h : c.answers)
            fakeModal().handlers.push_back(h);
        AddMissingProducts adder(rows, QStringLiteral("SalesPrice"), QStringLiteral("UnitPrice"), user);
        ASSERT_TRUE(save(adder)) << errorText();

        // The runner ran exactly as many dialogs as expected and every handler was used, so no
        // question was extra or missing.
        EXPECT_EQ(fakeModal().ran.size(), c.questions);
        EXPECT_TRUE(fakeModal().handlers.empty());
        EXPECT_EQ(adder.questionsAsked(), c.questions);
        // The 1 is A1, which every case keeps.
        EXPECT_EQ(products(), 1 + c.added.size());
        for (int i = 0; i < 3; ++i) {
            const QString code = QString::fromUtf8(threeUnknown[i].code);
            if (c.added.contains(code)) {
                EXPECT_EQ(key(i), productOf(code, QStringLiteral("ProductKey"))) << i;
                EXPECT_EQ(productOf(code, QStringLiteral("InvDescription")).toString(),
                          QString::fromUtf8(threeUnknown[i].description));
                EXPECT_EQ(productOf(code, QStringLiteral("PODescription")).toString(),
                          QString::fromUtf8(threeUnknown[i].description));
                EXPECT_DOUBLE_EQ(productOf(code, QStringLiteral("SalesPrice")).toDouble(), threeUnknown[i].price);
            } else {
                EXPECT_LE(key(i).toInt(), 0) << i;
            }
        }
        // Stored lines point at the products they name.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail d JOIN Product p "
                                             "ON p.ProductKey = d.ProductKey AND lower(p.ProductCode) = lower(d.ProductCode)"))
                      .toInt(),
                  c.added.size());
        // The counter holds the last code added in line order: N-3 whenever N-3 is stored, and
        // null when no product was added.
        if (c.added.isEmpty())
            EXPECT_TRUE(lastCode().isNull());
        else
            EXPECT_EQ(lastCode().toString(), c.added.last());
    }
}

TEST_P(AddMissingProductsTest, TheQuestionNamesTheCodeAndTheDescription)
{
    // A quote in the code and double quotes in the description must appear in the question exactly
    // as typed.
    openLines({{"Z'9", "Blue \"mug\"", 4.0}});
    QString shown;
    fakeModal().handlers.push_back([&shown](QDialog& d) {
        shown = dynamic_cast<dlgYesNo&>(d).Msg->text();
        return press(false)(d);
    });
    AddMissingProducts adder(rows, QStringLiteral("SalesPrice"), QStringLiteral("UnitPrice"), user);
    // Answering No is no failure: ask() still succeeds, and no code is left to add.
    ASSERT_TRUE(adder.ask());
    EXPECT_EQ(shown, QStringLiteral("The Product:   Code- Z'9\nDescription - Blue \"mug\";\n"
                                    "  is absent in the table 'Product'\n"
                                    "Are you sure you want to add this record in table 'Product'?"));
    EXPECT_TRUE(adder.codesToAdd().isEmpty());
}

TEST_P(AddMissingProductsTest, KnownCodesSetKeysAndDuplicatesAskOnce)
{
    // Found without regard to case; a set key is trusted even for an unknown
    // code; a blank code is left; one missing code on two lines is one product.
    openLines({{"a1", "typed", 9.0}, {"GONE", "kept", 1.0, 4242}, {"  ", "blank", 1.0},
               {"dup", "first", 7.0}, {"DUP", "second", 8.0}});
    fakeModal().handlers.push_back(press(true));
    // The price column is a parameter: here the line's UnitPrice goes into YourCost, not
    // SalesPrice.
    AddMissingProducts adder(rows, QStringLiteral("YourCost"), QStringLiteral("UnitPrice"), user);
    ASSERT_TRUE(save(adder)) << errorText();
    EXPECT_EQ(fakeModal().ran.size(), 1);
    EXPECT_EQ(key(0).toInt(), existingKey);
    EXPECT_EQ(key(1).toInt(), 4242);
    EXPECT_LE(key(2).toInt(), 0);
    EXPECT_EQ(products(), 2);
    EXPECT_EQ(key(3), productOf(QStringLiteral("dup"), QStringLiteral("ProductKey")));
    EXPECT_EQ(key(4), key(3));
    EXPECT_DOUBLE_EQ(productOf(QStringLiteral("dup"), QStringLiteral("YourCost")).toDouble(), 7.0);
    EXPECT_EQ(productOf(QStringLiteral("GONE"), QStringLiteral("ProductKey")), QVariant());
    // The typed description stays the line's own.
    EXPECT_EQ(rows.value(0, rows.fieldIndex(QStringLiteral("Description"))).toString(), QStringLiteral("typed"));
}

TEST_P(AddMissingProductsTest, OnlyAUserWithTheProductNewRightAddsProducts)
{
    // clerk holds the ProductNew right and temp does not. The keys feed CurrentUserKey in the
    // cases below.
    const int allowed = db().insertReturningKey(QStringLiteral("INSERT INTO Users (UserName, ProductNew) VALUES (?, 1)"),
                                                {QStringLiteral("clerk")}, QStringLiteral("UserKey"))
                            .toInt();
    const int refused = db().insertReturningKey(QStringLiteral("INSERT INTO Users (UserName, ProductNew) VALUES (?, 0)"),
                                                {QStringLiteral("temp")}, QStringLiteral("UserKey"))
                            .toInt();
    // The administrator adds even under a refused user's key. Key 99999 names no row of Users and
    // is treated as having no right.
    const struct {
        const char* name;
        bool admin;
        int user;
        bool adds;
    } cases[] = {
        {"administrator", true, refused, true},
        {"user with the right", false, allowed, true},
        {"user without it", false, refused, false},
        {"user no longer in Users", false, 99999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Product WHERE ProductKey <> ?"), {existingKey}));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Invoice")));
        user.IsAdmin = c.admin;
        user.CurrentUserKey = c.user;
        fakeMessages().shown.clear();
        fakeModal().ran.clear();
        openLines(threeUnknown);
        // A handler is pushed only when adding is allowed. In the refused cases no question may
        // appear, and a single message names the first missing code, N-1, and says "no right".
        if (c.adds)
            fakeModal().handlers.push_back(press(true, true));
        AddMissingProducts adder(rows, QStringLiteral("SalesPrice"), QStringLiteral("UnitPrice"), user);
        EXPECT_EQ(save(adder), c.adds) << errorText();
        EXPECT_EQ(products(), c.adds ? 4 : 1);
        // A refused save returns false before the transaction, so not even the Invoice row is
        // written.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), c.adds ? 1 : 0);
        if (!c.adds) {
            EXPECT_TRUE(fakeModal().ran.isEmpty());
            ASSERT_EQ(fakeMessages().shown.size(), 1);
            EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("N-1")));
            EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("no right")));
        } else {
            EXPECT_TRUE(fakeMessages().shown.isEmpty());
        }
    }
}

TEST_P(AddMissingProductsTest, AProductThatCannotBeAddedRollsTheWholeSaveBack)
{
    // PostgreSQL needs a plpgsql trigger function, while SQLite aborts from a WHEN trigger with
    // RAISE(ABORT). On both engines, inserting code BAD fails with the text "product refused".
    const QString refuse = isPg()
        ? QStringLiteral("CREATE FUNCTION refuse_bad() RETURNS trigger AS $$ BEGIN "
                         "IF NEW.ProductCode = 'BAD' THEN RAISE EXCEPTION 'product refused'; END IF; "
                         "RETURN NEW; END $$ LANGUAGE plpgsql")
        : QString();
    if (isPg()) {
        ASSERT_TRUE(db().exec(refuse)) << errorText();
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE INSERT ON Product "
                                             "FOR EACH ROW EXECUTE FUNCTION refuse_bad()")))
            << errorText();
    } else {
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE INSERT ON Product "
                                             "WHEN NEW.ProductCode = 'BAD' BEGIN SELECT RAISE(ABORT, 'product refused'); END")))
            << errorText();
    }
    // GOOD is inserted before BAD fails, and a1 is a known code. All of this must be undone by the
    // failed save.
    openLines({{"GOOD", "fine", 1.0}, {"BAD", "refused", 2.0}, {"a1", "known", 3.0}});
    fakeModal().handlers.push_back(press(true, true));
    AddMissingProducts adder(rows, QStringLiteral("SalesPrice"), QStringLiteral("UnitPrice"), user);
    EXPECT_FALSE(save(adder));

    // Nothing of the save is kept, and no line points at a product that was never stored.
    EXPECT_EQ(products(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail")).toInt(), 0);
    EXPECT_TRUE(lastCode().isNull());
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(key(i).toInt(), 0) << i;
    QString errors;
    for (const auto& e : db().errors())
        errors += e.description + QLatin1Char('\n');
    // The engine's own refusal and the adder's message naming the code must both be in the
    // connection's errors.
    EXPECT_TRUE(errors.contains(QStringLiteral("product refused"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("The Product BAD could not be added"))) << errors.toStdString();

    // A failure after the products were added gives the lines their old keys back too.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TRIGGER refuse_bad") + (isPg() ? QStringLiteral(" ON Product") : QString())));
    fakeModal().handlers.push_back(press(true, true));
    // A new question round is needed before apply(), so another handler is queued. Here the
    // transaction is begun and rolled back by hand, with no save.
    ASSERT_TRUE(adder.ask());
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(adder.apply()) << errorText();
    EXPECT_GT(key(0).toInt(), 0);
    db().rollback();
    // After the rollback, the keys apply() gave the lines are gone again, just as after a failed
    // save.
    EXPECT_LE(key(0).toInt(), 0);
    EXPECT_LE(key(1).toInt(), 0);
    EXPECT_EQ(products(), 1);

    // The retry stores everything, each line naming its own product.
    db().clearErrors();
    fakeModal().handlers.push_back(press(true, true));
    ASSERT_TRUE(save(adder)) << errorText();
    EXPECT_EQ(products(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail d JOIN Product p "
                                         "ON p.ProductKey = d.ProductKey AND lower(p.ProductCode) = lower(d.ProductCode)"))
                  .toInt(),
              3);
    // The known a1 line gets A1's key, with no product added for it.
    EXPECT_EQ(key(2).toInt(), existingKey);
    // GOOD and BAD are added in line order, so BAD is the last code counted.
    EXPECT_EQ(lastCode().toString(), QStringLiteral("BAD"));
}

// Runs every test once on each engine; isPg() tells the tests which engine they are on.
INSTANTIATE_ON_BOTH_ENGINES(AddMissingProductsTest);
