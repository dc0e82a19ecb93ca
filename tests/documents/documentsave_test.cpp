/*
 * Runs the shared document save through both flavours on both engines, with each test looping over
 * kFlavours and building editors through the fixture's fresh and open helpers. A save returns one
 * of three results. Saved means the document was stored. Stopped means a check or a question ended
 * the save before any write. Failed means the database refused the write. Tests compare that
 * result with the messages the fake box collected, and then read back row counts, LastNum and the
 * editor's own state. The fake collects messages across calls, so it is cleared before each save
 * whose messages are checked.
 */
#include "documentsavetest.h"
#include "app/core/appstate.h"
#include "app/db/addmissingproducts.h"

TEST_P(DocumentSaveTest, NewThenRenamedDocument)
{
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        auto e = fresh(f);
        const DocumentKind& k = e->kind();
        // With LastNum still empty, a new document proposes "1".
        EXPECT_EQ(e->number(), QStringLiteral("1"));
        EXPECT_TRUE(e->state().dirty());
        ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(e->isNew());
        EXPECT_GT(e->key(), 0);
        EXPECT_FALSE(e->state().dirty());
        EXPECT_EQ(count(k.headerTable), 1);
        // The code typed in lower case found the product; the trailing blank line of a sale is not stored.
        EXPECT_EQ(lineNumbers(k), QStringList{QStringLiteral("1")});
        // The line was typed as "p1" in fresh. The stored code is the product's own "P1", copied
        // from the product row by the lookup.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT ProductCode FROM %1").arg(k.lineTable)).toString(), QStringLiteral("P1"));
        EXPECT_EQ(lastNum(k).toString(), QStringLiteral("1"));
        // The outcome carries the stored key back, so it equals the editor's key once the first
        // save has run.
        EXPECT_TRUE(e->outcome().needSave);
        EXPECT_EQ(e->outcome().key, e->key());

        // Renamed: the lines follow the number; LastNum keeps the first save's.
        e->binder().setText(1, QStringLiteral("A-7"));
        // Box 1 is bound to the number column. Setting it to "A-7" renames the stored document,
        // and the save rewrites the number held on each line too.
        ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved);
        EXPECT_EQ(lineNumbers(k), QStringList{QStringLiteral("A-7")});
        EXPECT_EQ(lastNum(k).toString(), QStringLiteral("1"));
        EXPECT_EQ(e->outcome().number, QStringLiteral("A-7"));
        // A new one now proposes the next number.
        EXPECT_EQ(open(f)->number(), QStringLiteral("2"));
    }
}

TEST_P(DocumentSaveTest, ChecksStopBeforeAnyWrite)
{
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        auto first = fresh(f);
        // "ABC" is stored first so that the duplicate case can type "abc" and meet the taken
        // number in the other case. LastNum then holds "ABC", and every case must leave that
        // unchanged.
        first->binder().setText(1, QStringLiteral("ABC"));
        ASSERT_EQ(first->save(), DocumentEditor::SaveResult::Saved);
        const DocumentKind& k = first->kind();
        const int headers = count(k.headerTable);
        const int lines = count(k.lineTable);

        // Each case spoils one fresh editor in a single way. It names the one message expected,
        // that message's title, and the box that must get the focus.
        struct Case {
            const char* name;
            std::function<void(DocumentEditor&)> spoil;
            QString text;
            QString title;
            int focus;
        };
        // A number of two blanks counts as missing. Party "none" is not stored. "ten" is refused
        // by the Shipping amount box 14. Focus 1 is the number box.
        const Case cases[] = {
            {"no number", [](DocumentEditor& e) { e.binder().setText(1, QStringLiteral("  ")); }, k.missingNumber, {}, 1},
            {"no party", [](DocumentEditor& e) { e.party()->setNumberText(QStringLiteral("none")); e.party()->typed(); },
             k.missingParty(), {}, DocumentEditor::PartyNumberBox},
            {"number taken, other case", [](DocumentEditor& e) { e.binder().setText(1, QStringLiteral("abc")); },
             k.duplicateNumber, k.duplicateTitle, 1},
            {"shipping no number", [](DocumentEditor& e) { e.binder().setText(14, QStringLiteral("ten")); },
             QStringLiteral("The Shipping must be numeric"), QStringLiteral("Shipping"), 14},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Clears the messages of earlier cases so that the size check counts only this save's.
            fakeMessages().shown.clear();
            auto e = fresh(f);
            c.spoil(*e);
            EXPECT_EQ(e->save(), DocumentEditor::SaveResult::Stopped);
            ASSERT_EQ(fakeMessages().shown.size(), 1);
            EXPECT_EQ(fakeMessages().shown[0].text, c.text);
            EXPECT_EQ(fakeMessages().shown[0].title, c.title);
            EXPECT_EQ(e->focusBox(), c.focus);
            // Header and line counts equal to those after the first save, together with LastNum
            // still "ABC", show that a stopped save wrote nothing.
            EXPECT_EQ(count(k.headerTable), headers);
            EXPECT_EQ(count(k.lineTable), lines);
            EXPECT_EQ(lastNum(k).toString(), QStringLiteral("ABC"));
        }
        // The stored document passes under its own number.
        auto again = open(f, first->key());
        // Box 9 is bound to Notes. Changing it gives the save something to write, and the
        // duplicate check lets the document keep its own number "ABC".
        again->binder().setText(9, QStringLiteral("again"));
        EXPECT_EQ(again->save(), DocumentEditor::SaveResult::Saved);
    }
}

TEST_P(DocumentSaveTest, TwoEditorsSavingOneNumber)
{
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        auto first = fresh(f);
        // The second passes its checks just before the first one writes the
        // same number: the unique index refuses it with the same message.
        EditorConfig config = f.config();
        // The second editor's checks hook saves the first editor, so the first editor's row lands
        // between the second one's checks and its write. The hook returns whether that save
        // succeeded, because false would stop the second save.
        config.checks = [&](DocumentEditor&) { return first->save() == DocumentEditor::SaveResult::Saved; };
        auto second = std::make_unique<DocumentEditor>(config, db(), user, services, appState().iniPath());
        ASSERT_TRUE(second->load({config.kind}));
        second->party()->setNumberText(QStringLiteral("C1"));
        second->party()->typed();
        const DocumentKind& k = second->kind();
        // Both editors loaded before either one saved, so both propose the same number.
        ASSERT_EQ(first->number(), second->number());
        fakeMessages().shown.clear();

        // The result is Failed, not Stopped, because the refusal comes from the write itself. Even
        // so, the message shown is the same duplicate text that a check gives.
        EXPECT_EQ(second->save(), DocumentEditor::SaveResult::Failed);
        ASSERT_EQ(fakeMessages().shown.size(), 1);
        EXPECT_EQ(fakeMessages().shown[0].text, k.duplicateNumber);
        EXPECT_EQ(fakeMessages().shown[0].title, k.duplicateTitle);
        // Only the first editor's header is stored. The second editor stays new, so its user can
        // retry under another number.
        EXPECT_EQ(count(k.headerTable), 1);
        EXPECT_TRUE(second->isNew());
        // The next new one is proposed the following number.
        auto third = std::make_unique<DocumentEditor>(f.config(), db(), user, services, appState().iniPath());
        ASSERT_TRUE(third->load({config.kind}));
        // LastNum now holds "1" from the first editor's save, so the next proposal is "2".
        EXPECT_EQ(third->number(), QStringLiteral("2"));
    }
}

TEST_P(DocumentSaveTest, EveryProposedNumberIsFreeAndSavesPastTheLettersOfStoredOnes)
{
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        // Looks the kind up directly, because no editor exists yet when the stored numbers are
        // inserted.
        const DocumentKind& k = *DocumentKinds::find(f.config().kind);
        // Stored under numbers the one-character step reaches after "Z",
        // in the other case.
        for (const char* number : {"X9A", "x9B"})
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(k.headerTable, k.numberColumn),
                                  {QString::fromLatin1(number)}))
                << errorText();
        // Setting LastNum to "X9Z" makes the next proposal step the last character past "Z".
        ASSERT_TRUE(LastNumber::write(db(), k.lastNumColumn, QStringLiteral("X9Z")));
        QStringList proposed;
        // Each proposal takes the character after the previous one: "X9[" through "X9`". "X9a" and
        // "X9b" are skipped because "X9A" and "x9B" are stored and numbers match without regard to
        // case, so the seventh proposal is "X9c".
        for (int n = 0; n < 8; ++n) {
            fakeMessages().shown.clear();
            auto e = fresh(f);
            proposed << e->number();
            ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved)
                << proposed.last().toStdString() << ": " << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
            // No message at all means that no proposed number met a stored one when it was saved.
            EXPECT_TRUE(fakeMessages().shown.isEmpty());
        }
        EXPECT_EQ(proposed, QStringList({"X9[", "X9\\", "X9]", "X9^", "X9_", "X9`", "X9c", "X9d"}));
        EXPECT_EQ(lastNum(k).toString(), QStringLiteral("X9d"));
        // The two inserted rows plus the eight saved ones give 10.
        EXPECT_EQ(count(k.headerTable), 10);
    }
}

TEST_P(DocumentSaveTest, AnotherUsersChangeIsNotOverwritten)
{
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        auto e = fresh(f);
        ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved);
        const DocumentKind& k = e->kind();
        // Changes the row's Notes and DateEdit behind the editor's back, as another user's save
        // would.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET Notes = 'theirs', DateEdit = ? WHERE %2 = ?").arg(k.headerTable, k.keyColumn),
                              {QDateTime(QDate(2026, 3, 15), QTime(11, 0, 0)), e->key()}));
        e->binder().setText(9, QStringLiteral("mine"));
        fakeMessages().shown.clear();
        // The save is refused instead of overwriting the row. The stored Notes stay "theirs",
        // while the editor keeps "mine" so the user's text is not lost.
        EXPECT_EQ(e->save(), DocumentEditor::SaveResult::Failed);
        EXPECT_EQ(fakeMessages().texts(), QStringList{DocumentSave::changedByOtherUser()});
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Notes FROM %1").arg(k.headerTable)).toString(), QStringLiteral("theirs"));
        EXPECT_EQ(e->binder().text(9), QStringLiteral("mine"));

        // Deleted meanwhile: the save is refused too, and a fresh open says so.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(k.headerTable)));
        fakeMessages().shown.clear();
        // With the row gone, the save is refused with the same message, and nothing is written
        // back.
        EXPECT_EQ(e->save(), DocumentEditor::SaveResult::Failed);
        EXPECT_EQ(fakeMessages().texts(), QStringList{DocumentSave::changedByOtherUser()});
        EXPECT_EQ(count(k.headerTable), 0);
        DocumentEditor gone(f.config(), db(), user, services, appState().iniPath());
        // The request holds kind, key and not-new. Loading a key whose row was deleted fails.
        EXPECT_FALSE(gone.load({gone.config().kind, e->key(), false}));
    }
}

TEST_P(DocumentSaveTest, AUserWhoMayNotAddProductsSavesNothing)
{
    // ProductNew 0 withholds the right to add products. IsAdmin is then cleared, so the session is
    // no longer the administrator the fixture set up.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, ProductNew) VALUES ('clerk', 0)")));
    user.IsAdmin = false;
    // Users holds only this row, so the scalar returns the clerk's key.
    user.CurrentUserKey = db().scalar(QStringLiteral("SELECT UserKey FROM Users")).toInt();
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        auto e = fresh(f);
        // "NEW-2" is not in Product, so the save meets a product it may not add. The one message
        // ends the save, and Product still holds only P1.
        e->lines().setValue(0, e->lines().fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("NEW-2"));
        e->lineEditor().codeEdited(0);
        fakeMessages().shown.clear();
        EXPECT_EQ(e->save(), DocumentEditor::SaveResult::Stopped);
        EXPECT_EQ(fakeMessages().shown.size(), 1);
        EXPECT_EQ(count(e->kind().headerTable), 0);
        EXPECT_EQ(count(QStringLiteral("Product")), 1);
        EXPECT_TRUE(e->isNew());
    }
}

// The user recorded on a saved document is the one of the session the
// editor was given, also after the header carried another one.
TEST_P(DocumentSaveTest, TheSaveRecordsTheSessionsUser)
{
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        // Keys 41 and 42 need no Users row here. The test only compares the stored UserKey with
        // the session's key.
        user.CurrentUserKey = 41;
        auto e = fresh(f);
        ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        const DocumentKind& k = e->kind();
        const QString userOf = QStringLiteral("SELECT UserKey FROM %1 WHERE %2 = ?").arg(k.headerTable, k.keyColumn);
        EXPECT_EQ(db().scalar(userOf, {e->key()}).toInt(), 41);

        user.CurrentUserKey = 42;
        // Sets the Salesperson column and marks the state changed, so the second save writes the
        // header again. The stored UserKey then follows the session's 42.
        e->binder().setColumn(QStringLiteral("Salesperson"), QStringLiteral("Someone else"));
        e->state().changed();
        ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(db().scalar(userOf, {e->key()}).toInt(), 42);
    }
}

// A newer version of the program upgrading the shared database adds columns
// to the tables a save reads and writes, twice, while this one has saved
// before: the next saves still go through.
TEST_P(DocumentSaveTest, SavesAfterAnotherProgramAddedColumns)
{
    // A second connection stands for the other program, so the columns are added outside the
    // editor's own connection.
    Database other;
    ASSERT_TRUE(other.open(m_params));
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        auto e = fresh(f);
        ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved);
        const DocumentKind& k = e->kind();
        // Two rounds, so the second widening comes after a save that already ran against the
        // widened tables.
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(n);
            // Adds one integer column to each of the header, line, party, Product and LastNum
            // tables, named from the flavour and round with that round as its default. For
            // example, the Invoice flavour's first round adds "ExtraInvoice1" with DEFAULT 1.
            for (const QString& table : {k.headerTable, k.lineTable, QString::fromLatin1(f.partyTable),
                                         QStringLiteral("Product"), QStringLiteral("LastNum")})
                ASSERT_TRUE(other.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN Extra%2%3 integer DEFAULT %3")
                                           .arg(table, QString::fromLatin1(f.name))
                                           .arg(n)));
            fakeMessages().shown.clear();
            e->binder().setText(9, QStringLiteral("note %1").arg(n));
            ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT Notes FROM %1 WHERE %2 = ?").arg(k.headerTable, k.keyColumn), {e->key()})
                          .toString(),
                      QStringLiteral("note %1").arg(n));
            auto added = fresh(f);
            ASSERT_EQ(added->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
            // The first document is "1", so the document added in round n is numbered n+1.
            EXPECT_EQ(added->number(), QString::number(n + 1));
            // The first document's single line plus one line per added document: 2 after round 1,
            // 3 after round 2.
            EXPECT_EQ(count(k.lineTable), n + 1);
        }
    }
}

INSTANTIATE_ON_BOTH_ENGINES(DocumentSaveTest);

// The program ends (a termination signal) while the save's question about
// a missing product waits: that question answered nothing, so the save
// stops before any write, whatever a cut box returns; closed by the ending,
// the editor is named as not saved.
TEST_P(DocumentSaveTest, AQuestionTheEndingCutsSavesNothing)
{
    // Replaces the default asker for the missing-product question. The stub begins the program's
    // ending and returns an empty Answer. The previous asker is kept so it can be restored.
    const AddMissingProducts::Asker before = AddMissingProducts::setDefaultAsker([](const QString&) {
        programExit().beginEnding();
        return AddMissingProducts::Answer{};   // what a box stopped by the ending returns
    });
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        // A new FakeExit for each flavour, so the ending begun during the first flavour does not
        // carry into the second.
        appContext().programExit = std::make_unique<FakeExit>();
        auto e = fresh(f);
        e->lines().setValue(0, e->lines().fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("NEW-2"));
        e->lineEditor().codeEdited(0);
        fakeMessages().shown.clear();
        EXPECT_EQ(e->save(), DocumentEditor::SaveResult::Stopped);
        // No message is shown: the ending cut the question, and the save ends quietly.
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << fakeMessages().texts().join(" | ").toStdString();
        EXPECT_EQ(count(e->kind().headerTable), 0);
        EXPECT_EQ(count(e->kind().lineTable), 0);
        EXPECT_EQ(count(QStringLiteral("Product")), 1);
        EXPECT_TRUE(e->isNew());
        // A save asked for again while the program ends stores nothing either.
        EXPECT_EQ(e->save(), DocumentEditor::SaveResult::Stopped);
        EXPECT_EQ(count(e->kind().headerTable), 0);

        // Closing succeeds, and the exit records this new document as not saved, naming the kind's
        // caption and the trimmed number.
        EXPECT_TRUE(e->close());
        EXPECT_EQ(programExit().endingLine(),
                  QStringLiteral("Ended by a signal; not saved: a new ") + e->kind().caption + QLatin1Char(' ')
                      + e->number().trimmed());
    }
    // Puts the earlier asker back so that later tests ask through it again.
    AddMissingProducts::setDefaultAsker(before);
}
