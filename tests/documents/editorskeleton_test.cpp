#include "../app/securitydb.h"
#include "app/core/appstate.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/ui/editorwindow.h"
#include "documents/editor/ui/linegridview.h"
#include "editorconfigs.h"
#include "fakedocumentservices.h"
#include "fakes.h"
#include "testenv.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window of the skeleton alone, as a window configures it: the party, the
// number box 1 and the date box 3, the grid and the row of commands; it
// counts what reaches its own part.
class SkeletonWindow : public EditorWindow {
public:
    SkeletonWindow(DocumentEditor& editor, EditorWindowConfig config)
        : EditorWindow(editor, std::move(config))
    {
        auto* layout = new QVBoxLayout(this);
        if (menus())
            layout->setMenuBar(menus());
        makePartyBoxes({QStringLiteral("cmdCustomer"), QStringLiteral("txtCustomNomer"), {}, {}, {}});
        connect(m_partyButton, &QPushButton::clicked, this, [this] { ++partyClicks; });
        for (QWidget* w : std::initializer_list<QWidget*>{m_partyButton, m_partyNumber, m_partyName})
            layout->addWidget(w);
        for (int index : {1, 3}) {
            QLineEdit* box = headerBox(index, false, [](const QString&) {}, [] { return false; }, [] {});
            m_boxes.insert(index, box);
            layout->addWidget(box);
        }
        layout->addWidget(makeGrid({}));
        layout->addLayout(makeCommands({}, {{}, {}, QStringLiteral("cmdPreview"), QStringLiteral("Pre&view"),
                                            QStringLiteral("E&mail")}));
        ready(m_partyName);
    }
    ~SkeletonWindow() override { leaveFocusedBox(); }
    QAction* item(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) const { return findChild<QPushButton*>(QString::fromLatin1(name)); }

    int shown = 0;
    int partyClicks = 0;
    QList<DocumentServices::Output> outputs;

protected:
    void showWindow() override { ++shown; }
    void output(DocumentServices::Output what) override { outputs << what; }
};

bool pressed(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonPress;
}

// The skeleton's own logic on a new invoice: the menu rows and their rules,
// the help key, the date boxes' rule, the party's double click and where a
// stopped save leaves the focus.
class EditorSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shop.created);
        editor = std::make_unique<DocumentEditor>(TestConfigs::sale(QStringLiteral("Invoice")), shop.setup, windowSession(), services, appState().iniPath());
        ASSERT_TRUE(editor->load({QStringLiteral("Invoice")}));
    }

    static EditorWindowConfig config()
    {
        EditorWindowConfig c;
        c.objectName = QStringLiteral("Skeleton");
        c.menus = {{QString(), QStringLiteral("&File"),
                    {{QStringLiteral("mnuSave"), QStringLiteral("&Save"), QStringLiteral("cmdUpdate")},
                     {QStringLiteral("mnuPrint"), QStringLiteral("&Print"), QStringLiteral("cmdPrint")},
                     {QStringLiteral("mnuCustomer"), QStringLiteral("&Customer List"), QStringLiteral("cmdCustomer")},
                     {QStringLiteral("mnuClose"), QStringLiteral("&Close"), QStringLiteral("cmdClose")}}},
                   {QString(), QStringLiteral("&Help"),
                    {{QStringLiteral("mnuOverview"), QStringLiteral("&Overview"), EditorWindowConfig::HelpCommand}}}};
        c.dateBoxes = {3};
        c.opensDate = pressed;
        c.partyButton = QStringLiteral("cmdCustomer");
        return c;
    }
    static QString helpText()
    {
        return QStringLiteral("Unable to display Help Contents. There is no Help associated with this project.");
    }

    TempDataFolder data;
    CatalogueFile shop{QStringLiteral("shop.sqlite")};
    FakeDocumentServices services;
    std::unique_ptr<DocumentEditor> editor;
};

TEST_F(EditorSkeletonTest, MenuRowsFollowTheirButtonsAndRunThem)
{
    SkeletonWindow w(*editor, config());
    EXPECT_EQ(w.objectName(), QStringLiteral("Skeleton"));
    // Nothing waits for the save: Save is refused, the outputs are offered;
    // every item shows, also before the window does.
    for (const char* name : {"mnuSave", "mnuPrint", "mnuCustomer"})
        EXPECT_TRUE(w.item(name)->isVisible()) << name;
    EXPECT_FALSE(w.item("mnuSave")->isEnabled());
    EXPECT_FALSE(w.button("cmdUpdate")->isEnabled());
    EXPECT_TRUE(w.item("mnuPrint")->isEnabled());
    w.item("mnuPrint")->trigger();
    EXPECT_EQ(w.outputs, QList<DocumentServices::Output>{DocumentServices::Output::Print});

    // A change: the rules turn round with the buttons, and the window shows again.
    const int shownBefore = w.shown;
    editor->state().changed();
    EXPECT_GT(w.shown, shownBefore);
    EXPECT_TRUE(w.item("mnuSave")->isEnabled());
    EXPECT_TRUE(w.button("cmdUpdate")->isEnabled());
    EXPECT_FALSE(w.item("mnuPrint")->isEnabled());
    EXPECT_FALSE(w.button("cmdPrint")->isEnabled());
    // A command whose button is disabled runs nothing, even when asked by name.
    EXPECT_TRUE(w.runCommand(QStringLiteral("cmdPrint")));
    EXPECT_EQ(w.outputs.size(), 1);
    EXPECT_FALSE(w.runCommand(QStringLiteral("cmdNoSuchButton")));

    // A button the window disables or hides by its own rule takes its item
    // along, as the window shows again, or as soon as the menu opens.
    w.button("cmdCustomer")->setEnabled(false);
    EXPECT_TRUE(w.item("mnuCustomer")->isEnabled());
    auto* file = qobject_cast<QMenu*>(w.item("mnuCustomer")->parent());
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    EXPECT_FALSE(w.item("mnuCustomer")->isEnabled());
    w.item("mnuCustomer")->trigger();
    EXPECT_EQ(w.partyClicks, 0);
    w.button("cmdCustomer")->setEnabled(true);
    w.button("cmdCustomer")->hide();
    editor->state().setDirty(false);
    EXPECT_FALSE(w.item("mnuCustomer")->isVisible());
    w.button("cmdCustomer")->show();
    emit file->aboutToShow();
    EXPECT_TRUE(w.item("mnuCustomer")->isVisible());
    EXPECT_TRUE(w.item("mnuCustomer")->isEnabled());

    // Help from the menu.
    w.item("mnuOverview")->trigger();
    EXPECT_EQ(fakeMessages().texts(), QStringList{helpText()});
}

TEST_F(EditorSkeletonTest, TheHelpKeyOnlyWhereTheWindowHasIt)
{
    for (const bool helpKey : {true, false}) {
        SCOPED_TRACE(helpKey);
        fakeMessages().shown.clear();
        EditorWindowConfig c = config();
        c.helpKey = helpKey;
        SkeletonWindow w(*editor, c);
        w.show();
        QTest::keyClick(&w, Qt::Key_F1);
        EXPECT_EQ(fakeMessages().texts(), helpKey ? QStringList{helpText()} : QStringList{});
        EXPECT_TRUE(w.isVisible());
    }
}

TEST_F(EditorSkeletonTest, DateBoxesOpenThePickerByTheirRuleAndThePartysNameClicksItsButton)
{
    SkeletonWindow w(*editor, config());
    w.show();
    const auto escape = [](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    };
    fakeModal().handlers.push_back(escape);
    QTest::mouseClick(w.box(3), Qt::LeftButton);
    EXPECT_EQ(fakeModal().ran, QStringList{QStringLiteral("Calendar")});
    // A box that is no date box, and an event the rule does not name, open nothing.
    QTest::mouseClick(w.box(1), Qt::LeftButton);
    QTest::keyClick(w.box(3), Qt::Key_5);
    EXPECT_EQ(fakeModal().ran.size(), 1);

    QLineEdit* name = w.findChild<QLineEdit*>(QStringLiteral("txtCompanyName"));
    ASSERT_NE(name, nullptr);
    QTest::mouseDClick(name, Qt::LeftButton);
    EXPECT_EQ(w.partyClicks, 1);
    // A locked party: its button is disabled and the double click does nothing.
    w.button("cmdCustomer")->setEnabled(false);
    QTest::mouseDClick(name, Qt::LeftButton);
    EXPECT_EQ(w.partyClicks, 1);
}

TEST_F(EditorSkeletonTest, AStoppedSaveLeavesTheFocusWhereTheWindowSays)
{
    struct Case {
        int partyStopFocus;
        const char* focused;
    };
    const Case cases[] = {{DocumentEditor::PartyNumberBox, "txtCustomNomer"}, {1, "txtFields1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        fakeMessages().shown.clear();
        EditorWindowConfig config = EditorSkeletonTest::config();
        config.partyStopFocus = c.partyStopFocus;
        SkeletonWindow w(*editor, config);
        w.show();
        editor->state().changed();
        // The new invoice has no customer yet: the save stops at the party.
        w.button("cmdUpdate")->click();
        EXPECT_EQ(editor->focusBox(), DocumentEditor::PartyNumberBox);
        EXPECT_EQ(fakeMessages().shown.size(), 1);
        ASSERT_NE(w.focusWidget(), nullptr);
        EXPECT_EQ(w.focusWidget()->objectName(), QString::fromLatin1(c.focused));
        EXPECT_TRUE(editor->state().dirty());
        EXPECT_TRUE(w.button("cmdUpdate")->isEnabled());
    }
}

} // namespace
