/*
 * Runs the save through a failure injected inside its transaction. The missing product's question
 * is answered by pressing Yes in the real yes/no window, which is handed to the fake modal runner.
 * The first save fails and must leave no header, line, product or LastNum behind, while the editor
 * keeps its number and lines. The retry stores everything, and the tables are then emptied so the
 * next flavour starts the same way.
 */
#include "documentsavetest.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/dlgyesno.h"
#include <QPushButton>

// The save tests that answer the missing product's question in its window.
namespace {

// Yes to the question whether to add a missing product.
int pressYes(QDialog& d)
{
    // A reference dynamic_cast throws std::bad_cast if any other window arrives.
    auto& q = dynamic_cast<dlgYesNo&>(d);
    q.YesButton->click();
    return q.result();
}

}

TEST_P(DocumentSaveTest, AFailureWritesNothingAndKeepsTheDataForARetry)
{
    for (const Flavour& f : kFlavours) {
        SCOPED_TRACE(f.name);
        EditorConfig config = f.config();
        // failures counts down from 1, so only the first transaction fails.
        int failures = 1;
        // Fails inside the transaction, after the header and the lines were written.
        config.inTransaction = [&](DocumentEditor& e) {
            if (failures-- > 0) {
                e.database().addError(QString(), QStringLiteral("Disk is full"));
                return false;
            }
            return true;
        };
        auto e = std::make_unique<DocumentEditor>(config, db(), user, services, appState().iniPath());
        ASSERT_TRUE(e->load({config.kind}));
        e->party()->setNumberText(QStringLiteral("C1"));
        e->party()->typed();
        e->lines().setValue(0, e->lines().fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("NEW-1"));
        e->lineEditor().codeEdited(0);
        fakeModal().handlers.push_back(pressYes);
        const DocumentKind& k = e->kind();

        EXPECT_EQ(e->save(), DocumentEditor::SaveResult::Failed);
        EXPECT_TRUE(fakeMessages().texts().join(QLatin1Char('|')).contains(QStringLiteral("Disk is full")));
        EXPECT_EQ(count(k.headerTable), 0);
        EXPECT_EQ(count(k.lineTable), 0);
        EXPECT_EQ(count(QStringLiteral("Product")), 1);
        EXPECT_TRUE(lastNum(k).isNull());
        EXPECT_TRUE(e->isNew());
        EXPECT_EQ(e->number(), QStringLiteral("1"));
        EXPECT_EQ(e->lines().value(0, e->lines().fieldIndex(QStringLiteral("ProductCode"))).toString(), QStringLiteral("NEW-1"));

        // The first save used up the previous handler, so a new one answers the retry's question.
        fakeModal().handlers.push_back(pressYes);
        ASSERT_EQ(e->save(), DocumentEditor::SaveResult::Saved) << fakeMessages().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(count(k.headerTable), 1);
        EXPECT_EQ(count(k.lineTable), 1);
        EXPECT_EQ(lastNum(k).toString(), QStringLiteral("1"));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(k.headerTable)));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(k.lineTable)));
        // Removes what the retry wrote, keeping P1, and nulls LastNum's columns so the second
        // flavour again finds LastNum null and "1" proposed.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Product WHERE ProductCode <> 'P1'")));
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE LastNum SET %1 = NULL, ProductCode = NULL").arg(k.lastNumColumn)));
    }
}

INSTANTIATE_ON_BOTH_ENGINES(DocumentSaveTest);
