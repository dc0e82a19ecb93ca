/*
 * Lets each save test run once per document kind. kFlavours pairs a sale invoice configuration and
 * the shipped purchase order configuration with the party's table and number column. The fixture
 * seeds a party "C1" in both Customer and Vendor plus one product "P1", and it saves as
 * administrator. open loads an editor either new or by key, and fresh adds the party and a product
 * line typed in lower case. count, lastNum and lineNumbers read back what a save stored.
 */
#pragma once
#include "../app/enginefixture.h"
#include "app/core/appstate.h"
#include "app/db/session.h"
#include "app/db/lastnumber.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/documentsave.h"
#include "documents/editor/lineeditor.h"
#include "documents/editor/partychooser.h"
#include "editorconfigs.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// A document kind the save is run through: its editor's configuration and
// the card table and number column of its party.
struct Flavour {
    const char* name;
    std::function<EditorConfig()> config;
    const char* partyTable;
    const char* partyNumber;
};

inline const Flavour kFlavours[] = {
    {"Invoice", [] { return TestConfigs::sale(QStringLiteral("Invoice")); }, "Customer", "CustomNomer"},
    {"POrder", [] { return TestConfigs::purchaseOrder(); }, "Vendor", "VendorNomer"},
};

// The shared save through a sale document's and a purchase order's
// configuration, on both engines.
class DocumentSaveTest : public CatalogueEngineTest {
protected:
    void SetUp() override
    {
        CatalogueEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"Customer", "Vendor"}) {
            const QString table = QString::fromLatin1(t);
            const QString number = table == QLatin1String("Customer") ? QStringLiteral("CustomNomer")
                                                                      : QStringLiteral("VendorNomer");
            // The same party number in both tables lets fresh type "c1" whatever the flavour.
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (%2, CompanyName) VALUES ('C1', 'First Party')")
                                      .arg(table, number)))
                << errorText();
        }
        // "P1" is the only product, so the Product count shows whether a save added one.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Product (ProductCode, InvDescription, PODescription, SalesPrice, "
                                             "ListPrice, TaxInv, TaxPo) VALUES ('P1', 'Widget', 'Widget bought', 12.5, 8, 1, 0)")))
            << errorText();
        user.IsAdmin = true;
    }

    std::unique_ptr<DocumentEditor> open(const Flavour& f, qint32 key = -1)
    {
        auto e = std::make_unique<DocumentEditor>(f.config(), db(), user, services, appState().iniPath());
        EditorRequest r;
        r.kind = e->config().kind;
        r.key = key;
        // A key of zero or below asks for a new document; open(f) passes -1.
        r.isNew = key <= 0;
        EXPECT_TRUE(e->load(r)) << errorText();
        return e;
    }
    // A new document with its party and one product line typed in.
    std::unique_ptr<DocumentEditor> fresh(const Flavour& f)
    {
        auto e = open(f);
        e->party()->setNumberText(QStringLiteral("c1"));
        e->party()->typed();
        // Row 0 is the first line. codeEdited then runs the lookup that a typed code triggers,
        // matching "p1" to P1.
        e->lines().setValue(0, e->lines().fieldIndex(QStringLiteral("ProductCode")), QStringLiteral("p1"));
        e->lineEditor().codeEdited(0);
        return e;
    }
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    QVariant lastNum(const DocumentKind& k)
    {
        QVariant v;
        // Unless read sets v, it stays a null QVariant, which is how an empty LastNum shows to the
        // tests.
        LastNumber::read(db(), k.lastNumColumn, &v);
        return v;
    }
    QStringList lineNumbers(const DocumentKind& k)
    {
        QStringList out;
        auto q = db().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(k.lineNumberColumn, k.lineTable, k.lineKeyColumn));
        // q is null when the query fails, and the list then comes back empty.
        while (q && q->next())
            out << q->value(0).toString();
        return out;
    }

    TempDataFolder data;
    FakeDocumentServices services;
    Session user;   // who saves: the administrator unless a test says otherwise
};
