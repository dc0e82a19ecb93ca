#pragma once
// The demo shop in the real main window: the window tests' half of the demo
// shop fixtures (demoshop.h holds the database half).
#include "demoshop.h"
#include "programwiring.h"
#include "app/db/database.h"
#include "app/mainwindow/ui/frmmain.h"
#include "documents/editor/ui/editorfactories.h"
#include "fakes.h"
#include "printing/ui/previewwindow.h"
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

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

    // The windows' own connection to the demo shop, open before a window
    // opens (as the program's start opens it).
    void connectWindows()
    {
        windowSession().DbConnection = std::make_unique<Database>();
        ASSERT_TRUE(windowSession().DbConnection->open(m_params));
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

    // The previews a list opened beside the main window, which outlive it.
    static void deletePreviewWindows()
    {
        QList<QPointer<PreviewWindow>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(w))
                windows.append(p);
        qDeleteAll(windows);
    }

    std::optional<ProgramWiring> wiring;
    std::unique_ptr<frmMain> main;
};

// The same with the windows' own connection open, as after the program's start.
class ConnectedDemoMainWindowTest : public DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connectWindows();
    }
};
