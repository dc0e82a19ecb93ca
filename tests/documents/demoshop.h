#pragma once
#include "../app/enginefixture.h"
#include "app/core/appcontext.h"
#include "app/db/demodatabase.h"
#include "app/db/viewdefinitions.h"
#include "app/db/windowsession.h"
#include "programwiring.h"
#include "app/mainwindow/frmmain.h"
#include "documents/editor/editorfactories.h"
#include "fakes.h"
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

// The first-start demo records (customers "01".."09", products
// "012345678911".."012345678919", invoice "1" selling the ashtray, the can
// cooler received once) with every view, on each engine.
class DemoShopTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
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

// The real main window over the demo shop with every window installed; a
// main-window command's modal window is driven by a test's handler.
class DemoMainWindowTest : public DemoShopTest {
protected:
    void SetUp() override
    {
        DemoShopTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        main = std::make_unique<frmMain>();
        windowSession().ConnectionString = m_params;
        wiring.emplace(windowSession());
    }
    void TearDown() override
    {
        main.reset();
        windowSession().DbConnection.reset();
        wiring.reset();
    }

    // Runs a main-window command whose modal window (of class Window) the handler drives.
    template <typename Window>
    void runWindow(const QString& command, std::function<void(Window&)> drive)
    {
        bool reached = false;
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto* w = dynamic_cast<Window*>(&d);
            EXPECT_NE(w, nullptr) << d.metaObject()->className();
            if (w) {
                reached = true;
                w->show();
                drive(*w);
            }
            return d.result();
        });
        ASSERT_TRUE(main->runCommand(command));
        EXPECT_TRUE(reached);
    }

    std::optional<ProgramWiring> wiring;
    std::unique_ptr<frmMain> main;
};
