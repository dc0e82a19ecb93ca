/*
 * Drives an invoice designer window through its menu items, shortcut keys and right-click pop-up,
 * and checks the template document, the canvas items, the menu check marks and the paste state
 * that follow. The fixture opens the window, draws three elements through the same path a user's
 * drawing takes, then clears the selection and the changed flag. Fakes stand in for the dialogs
 * and message boxes: a test queues a dialog's answer before it triggers the command that asks for
 * it. The last test shows that each changing command makes closing ask first.
 */
#include "fakes.h"
#include "testenv.h"
#include "designerinput.h"
#include "templates/ui/designercommandbinding.h"
#include "templates/ui/frmnewproperties.h"
#include "templates/ui/templatecanvas.h"
#include <QAction>
#include <QGraphicsRectItem>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

using Kind = TemplateElementKind;
using Ref = TemplateDocument::Ref;

// An invoice designer with a label on the head band, a frame 7 twips wide
// and an image on the footer band; nothing selected, nothing changed.
class DesignerCommands : public ::testing::Test {
protected:
    // The window must be loaded and exposed before elements are made, since make draws each one on
    // the canvas.
    void SetUp() override
    {
        window.pbRegim = QStringLiteral("Invoice");
        window.mbCurrent_Form = QStringLiteral("Invoice");
        window.load();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        label = make(QStringLiteral("label"), TemplateBand::Head, {600, 300}, {2100, 600});
        frame = make(QStringLiteral("shape"), TemplateBand::Footer, {200, 200}, {2000, 900});
        // Set straight in the document after creation so the frame's width is 7, a value the tests
        // later look for in the width menu and in pasted copies.
        design().document().shapes[frame.index].borderWidth = 7;
        image = make(QStringLiteral("image"), TemplateBand::Footer, {2500, 100}, {4500, 1100});
        // Creation may select or mark the design, so both are reset: each test starts with no
        // selection and no unsaved change.
        window.selectElement(std::nullopt);
        design().designChanged = false;
    }

    TemplateDesign& design() { return window.design(); }
    QAction* item(const char* name) { return window.menuItem(QString::fromLatin1(name)); }

    // Creates an element from a tool name and its drag start and end points, then tells the window
    // so the canvas draws it.
    Ref make(const QString& tool, TemplateBand band, QPointF start, QPointF last)
    {
        const auto ref = design().createElement(tool, band, start, last);
        EXPECT_TRUE(ref);
        window.elementChanged(*ref);
        return *ref;
    }

    // The checked items among the ten of a width submenu.
    QList<int> checkedWidths(const char* prefix)
    {
        QList<int> checked;
        for (int n = 1; n <= 10; ++n)
            if (window.menuItem(QString::fromLatin1(prefix) + QString::number(n))->isChecked())
                checked << n;
        return checked;
    }

    // Sends the key with Ctrl held straight to the window, as the shortcut a user would press.
    void ctrl(Qt::Key key) { QTest::keyClick(&window, key, Qt::ControlModifier); }

    // Members are built in declaration order, so the fakes and the temporary data folder exist
    // before the window and are destroyed after it.
    Fakes fakes;
    TempDataFolder data;
    frmNewProperties window;
    Ref label{}, frame{}, image{};
};

// The font dialog is answered with a different face, yet the label is expected to come out as
// Arial, 12 point (120 tenths), bold, and marked as changed.
TEST_F(DesignerCommands, TheLabelsFontMenuMakesItBoldTwelvePointArial)
{
    design().document().labels[label.index].fontName = QStringLiteral("Times New Roman");
    window.selectElement(label);
    CommonDialogs::FontChoice bold;
    bold.name = QStringLiteral("Liberation Sans");
    bold.pointSizeTenths = 120;
    bold.weight = 700;
    fakeDialogs().fonts.push_back(bold);
    item("mnuFont")->trigger();
    const TemplateText& e = design().document().labels.at(label.index);
    EXPECT_EQ(e.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(e.fontSize, 12);
    EXPECT_TRUE(e.bold);
    EXPECT_TRUE(design().designChanged);
    // The designer's own dialog, owned by the designer.
    ASSERT_EQ(fakeDialogs().owners.size(), 1);
    EXPECT_EQ(fakeDialogs().owners[0], &window);
}

TEST_F(DesignerCommands, WidthItemsCheckTheOneChosen)
{
    window.selectElement(frame);
    // Selecting a frame checks the item of its width, any of the ten.
    EXPECT_EQ(checkedWidths("mnuWidth"), QList<int>{7});
    // Choosing width 3 changes the frame and moves the single check mark from 7 to 3.
    item("mnuWidth3")->trigger();
    EXPECT_EQ(design().document().shapes[frame.index].borderWidth, 3);
    EXPECT_EQ(checkedWidths("mnuWidth"), QList<int>{3});
    EXPECT_TRUE(design().designChanged);
    item("mnuRounded")->trigger();
    // The rounded outline is stored as 4, and the two outline items check like radio buttons.
    EXPECT_EQ(design().document().shapes[frame.index].outline, 4);
    EXPECT_TRUE(item("mnuRounded")->isChecked());
    EXPECT_FALSE(item("mnuRectangle")->isChecked());

    // A line width chosen with the frame selected goes to the next line.
    item("mnuLWidth4")->trigger();
    EXPECT_EQ(checkedWidths("mnuLWidth"), QList<int>{4});
    EXPECT_EQ(design().document().shapes[frame.index].borderWidth, 3);
    const Ref line = make(QStringLiteral("line"), TemplateBand::Footer, {300, 1200}, {3000, 1200});
    EXPECT_EQ(design().document().lines[line.index].borderWidth, 4);
}

// A 30-pixel square picture makes the image 900 by 900 in the document, and its canvas item within
// one unit of that width.
TEST_F(DesignerCommands, ALoadedPictureResizesTheImageOnTheCanvas)
{
    const QString path = data.file(QStringLiteral("square.png"));
    QImage square(30, 30, QImage::Format_RGB32);
    square.fill(Qt::darkGreen);
    ASSERT_TRUE(square.save(path));
    window.selectElement(image);
    fakeDialogs().files.push_back(QStringList{path});
    item("mnuLoadPicture")->trigger();
    const TemplateImage& e = design().document().images.at(image.index);
    EXPECT_NEAR(e.width, 900, 1e-6);
    EXPECT_NEAR(e.height, 900, 1e-6);
    EXPECT_EQ(e.path, path);
    EXPECT_NEAR(window.canvas()->elementItem(image)->boundingRect().width(), 900, 1);
}

// Paste stays disabled until something is copied, and copying alone marks no change.
TEST_F(DesignerCommands, CopyAndPasteByKeysPutTheCopyAtTheCornerOfTheSourcesBand)
{
    EXPECT_FALSE(item("mnuPaste")->isEnabled());
    window.selectElement(label);
    ctrl(Qt::Key_C);
    EXPECT_TRUE(item("mnuPaste")->isEnabled());
    EXPECT_FALSE(design().designChanged);
    // Changed after the copy, so the copy must show the label as it stands at paste time.
    design().document().labels[label.index].text = QStringLiteral("Changed");
    ctrl(Qt::Key_V);
    ASSERT_EQ(design().count(Kind::Label), 2);
    const Ref copy{Kind::Label, 1};
    const TemplateText& e = design().document().labels.at(copy.index);
    EXPECT_EQ(e.text, QStringLiteral("Changed"));
    EXPECT_EQ(e.band, TemplateBand::Head);
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.top, 0);
    EXPECT_TRUE(design().designChanged);
    // Drawn at the band's corner; the source stays selected.
    QGraphicsItem* drawn = window.canvas()->elementItem(copy);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->scenePos(), window.canvas()->bandItem(TemplateBand::Head)->scenePos());
    EXPECT_EQ(design().selected, label);
}

// Cutting only hides the frame and its handle; the document keeps it at index 0, and the two
// pastes add entries 1 and 2.
TEST_F(DesignerCommands, ACutFramePastesTwiceThroughTheBandsPopUp)
{
    TemplateCanvas* canvas = window.canvas();
    window.selectElement(frame);
    item("mnuCutShape")->trigger();
    EXPECT_FALSE(design().document().shapes[frame.index].visible);
    EXPECT_FALSE(canvas->handle(TemplateCanvas::HandleSet::Shape, 0)->isVisible());
    EXPECT_TRUE(item("mnuPaste")->isEnabled());

    const QPointF points[] = {{1000, 300}, {3000, 200}};
    for (const QPointF& at : points) {
        // A right press inside the Item band opens the Edit menu as a pop-up that remembers the
        // band and point.
        mouse(canvas, QEvent::MouseButtonPress, canvas->bandItem(TemplateBand::Item)->scenePos() + at,
              Qt::RightButton);
        QMenu* edit = window.menu(QStringLiteral("mnuEdit"));
        ASSERT_TRUE(edit->isVisible()) << at.x();
        // The user chooses "&Paste" in the pop-up.
        QTest::keyClick(edit, Qt::Key_P);
        // The pop-up forgets its point once the command chosen from it has run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !design().pasteBand.has_value(); }, 10000));
    }
    const auto& shapes = design().document().shapes;
    ASSERT_EQ(shapes.size(), 3);
    EXPECT_FALSE(shapes[0].visible);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(shapes[i].visible);
        EXPECT_EQ(shapes[i].band, TemplateBand::Item);
        // Each copy lands at its click point to within one pixel's worth of twips and keeps the
        // cut frame's width of 7.
        EXPECT_NEAR(shapes[i].left, points[i - 1].x(), canvas->twipsPerPixel());
        EXPECT_NEAR(shapes[i].top, points[i - 1].y(), canvas->twipsPerPixel());
        EXPECT_EQ(shapes[i].borderWidth, 7);
        EXPECT_NE(canvas->elementItem(Ref{Kind::Shape, i}), nullptr);
    }
}

// Delete from a kind's menu only hides the image, and New clears the clipboard only if it actually
// replaces the design.
TEST_F(DesignerCommands, TheKindMenusDeleteHidesAndNewForgetsTheClipboard)
{
    window.selectElement(image);
    item("mnuCopyImage")->trigger();
    item("mnuDeleteImage")->trigger();
    EXPECT_FALSE(design().document().images[image.index].visible);
    EXPECT_TRUE(design().designChanged);
    ASSERT_TRUE(item("mnuPaste")->isEnabled());

    // New given up at its question keeps the design, and the copy with it.
    fakeMessages().answers.push_back(MsgResult::No);
    item("mnuNew")->trigger();
    EXPECT_EQ(design().count(Kind::Image), 1);
    EXPECT_TRUE(item("mnuPaste")->isEnabled());
    fakeMessages().shown.clear();

    // With no unsaved change New asks nothing, so it empties the design and disables Paste.
    design().designChanged = false;
    item("mnuNew")->trigger();
    EXPECT_EQ(design().count(Kind::Image), 0);
    EXPECT_FALSE(item("mnuPaste")->isEnabled());
    ctrl(Qt::Key_V);
    EXPECT_EQ(design().count(Kind::Image), 0);
    // A Ctrl+V with nothing to paste does nothing and shows no message.
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

}

// Whatever a command changed is not dropped silently: Close asks first, and
// No keeps the designer open with the change.
TEST_F(DesignerCommands, AfterAChangingCommandCloseAsksFirst)
{
    // One changing command, by a readable name, and the action that runs it.
    struct Case {
        const char* command;
        std::function<void()> run;
    };
    const std::vector<Case> cases{
        {"font", [&] {
             CommonDialogs::FontChoice bigger;
             bigger.name = QStringLiteral("Liberation Sans");
             bigger.pointSizeTenths = 140;
             fakeDialogs().fonts.push_back(bigger);
             item("mnuFont")->trigger();
         }},
        {"paste", [&] {
             ctrl(Qt::Key_C);
             ctrl(Qt::Key_V);
         }},
        {"cut", [&] { item("mnuCutLabel")->trigger(); }},
        {"delete", [&] { item("mnuDelete")->trigger(); }},
    };
    for (const Case& c : cases) {
        // Each round reselects the label and makes it visible again, since cut and delete hide it,
        // then clears the changed flag and old messages.
        window.selectElement(label);
        design().document().labels[label.index].visible = true;
        design().designChanged = false;
        fakeMessages().shown.clear();
        c.run();
        EXPECT_TRUE(design().designChanged) << c.command;
        fakeMessages().answers.push_back(MsgResult::No);
        window.close();
        // The close question must be the only message shown, and the No answer must leave the
        // window open.
        EXPECT_EQ(fakeMessages().texts(), QStringList{"Are you sure you want to close the form without save?"})
            << c.command;
        EXPECT_TRUE(window.isVisible()) << c.command;
    }
}
