/*
 * Creates the narrow-description schema with every view and fills it with the demo records on each
 * engine the base fixture provides. The records are dated by the application clock. Tests then
 * read single values through sql and look up customer keys by customer number. Cooler and Ashtray
 * hold the two product codes that tests refer to by name.
 */
#pragma once
#include "../app/enginefixture.h"
#include "app/core/appcontext.h"
#include "app/db/demodatabase.h"
#include "app/db/viewdefinitions.h"
#include "app/db/windowsession.h"
#include "fakes.h"
#include <memory>

// The first-start demo records (customers "01".."09", products
// "012345678911".."012345678919", invoice "1" selling the ashtray, the can
// cooler received once) with every view, on each engine.
class DemoShopTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Stops here when the engine is skipped or the base setup failed, so no schema is built on
        // a database that never opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(SchemaCatalogue::get(SchemaCatalogue::NarrowDescription).createSchema(db(), [](Database& d) {
            return ViewDefinitions::createAll(d) && DemoDatabase(QString()).fill(d, appClock().today());
        })) << errorText();
    }

    QVariant sql(const QString& query, const QVariantList& binds = {})
    {
        return db().scalar(query, binds);
    }
    int customerKey(const QString& number)
    {
        return sql(QStringLiteral("SELECT CustomerKey FROM Customer WHERE CustomNomer = ?"), {number}).toInt();
    }

    static constexpr const char* Cooler = "012345678915";
    static constexpr const char* Ashtray = "012345678913";

    TempDataFolder data;
};
