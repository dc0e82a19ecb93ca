/*
 * Tests the template designer window end to end. Each test opens frmNewProperties through the
 * window registry on a temporary data folder and queues answers for the fake file dialogs and
 * message boxes. It then drives the window by menu actions, tool buttons, keys and mouse events
 * sent to the canvas viewport. Checks read the design's document and flags, the canvas's graphics
 * items, grabbed pixels of the page and saved files. Points are twips within a band, offset by the
 * band item's scene position before they are mapped to view pixels. Some tests save screenshots to
 * the test output folder for checking by eye.
 */
#include "eventwaits.h"
#include "fakes.h"
#include "testenv.h"
#include "app/core/appstate.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/settings/settingentry.h"
#include "app/settings/settingskeys.h"
#include "templates/ui/designerruler.h"
#include "designerinput.h"
#include "templates/ui/frmnewproperties.h"
#include "templates/ui/linem.h"
#include "templates/ui/shapem.h"
#include "templates/ui/templatecanvas.h"
#include "templates/ui/templateelementitem.h"
#include <QFileInfo>
#include <QMenu>
#include <cmath>
#include <functional>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QScrollBar>
#include <QScreen>
#include <QApplication>
#include <QUrl>
#include <QGraphicsRectItem>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The golden invoice template with its picture beside it and a Code 39
// barcode, as a file in the data folder.
QByteArray fixtureTemplate(const TempDataFolder& data)
{
    QByteArray bytes = testFile::bytes(QStringLiteral(ZORVEL_SOURCE_DIR "/tests/templates/golden/invoice.dtm"));
    // A 60 by 60 dark green picture in the data folder; the footer image later draws in this
    // colour.
    const QString picture = data.file(QStringLiteral("logo.png"));
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(picture);
    // Byte replacements in the file text: the golden picture path now names the new picture, and
    // the barcode's quoted type name is swapped.
    bytes.replace("/tmp/logo.png", picture.toLocal8Bit());
    bytes.replace("\"Code128\"", "\"Code39\"");
    // The line inside its band, where it shows.
    bytes.replace("\"picItemHead\",\"line\",1,380,", "\"picItemHead\",\"line\",1,0,");
    return bytes;
}

// regim becomes the request's kind. A non-empty caption becomes the window title instead of the
// file name.
struct Opener {
    QString regim;
    QString section;
    QString file;
    QString caption;
};

std::unique_ptr<frmNewProperties> open(const Opener& o)
{
    // Installed before the request is made; the cast below checks that the registry built a
    // frmNewProperties.
    frmNewProperties::install();
    OpenTemplateDesigner t;
    t.file = o.file;
    t.section = o.section;
    t.kind = o.regim;
    t.caption = o.caption;
    std::unique_ptr<QDialog> d = WindowRegistry::create(t, nullptr);
    auto* w = dynamic_cast<frmNewProperties*>(d.get());
    EXPECT_NE(w, nullptr);
    // Ownership moves from the QDialog pointer to the returned pointer. The dialog is released
    // first and w is wrapped, so the window is deleted once.
    d.release();
    w->show();
    // Waits until the window is exposed so that grabs, focus and mapped mouse positions act on a
    // shown window.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return std::unique_ptr<frmNewProperties>(w);
}

// data is the folder the designer uses as its data folder; data.file joins a name onto it.
class DesignerWindow : public ::testing::Test {
protected:
    Fakes fakes;
    TempDataFolder data;
};

}

TEST_F(DesignerWindow, OpeningForAKindWithoutTemplateAndClosingAsksNothing)
{
    // A stored template setting for Invoice, which the close below must remove.
    Ini::Template(QStringLiteral("Invoice")).write(appState().iniPath(), QStringLiteral("kept"));
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // With no file for the kind the title is Invoice Wizard and currentFile is empty, while iFile
    // names the default Invoice.dtm.
    EXPECT_EQ(w->windowTitle(), "Invoice Wizard");
    EXPECT_EQ(w->iFile, data.file(QStringLiteral("Invoice.dtm")));
    EXPECT_TRUE(w->design().currentFile.isEmpty());
    w->menuItem(QStringLiteral("mnuClose"))->trigger();
    // Nothing changed, so closing asks nothing and hides the window.
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_FALSE(w->isVisible());
    // The key now reads back as the given default, yet the ini file still holds a Template= entry.
    EXPECT_EQ(Ini::Template(QStringLiteral("Invoice")).read(appState().iniPath(), QStringLiteral("default")), "default");
    EXPECT_TRUE(testFile::bytes(appState().iniPath()).contains("Template="));
}

TEST_F(DesignerWindow, ASettingNamingADeletedFileOpensTheDefault)
{
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), fixtureTemplate(data));
    // gone.dtm does not exist, so the window opens the kind's default file unchanged.
    auto w = open({"Invoice", "Invoice", data.file(QStringLiteral("gone.dtm")), QString()});
    EXPECT_EQ(w->windowTitle(), "Template: Invoice.dtm");
    EXPECT_EQ(w->design().currentFile, data.file(QStringLiteral("Invoice.dtm")));
    EXPECT_EQ(w->design().document().labels.size(), 1);
    EXPECT_FALSE(w->design().designChanged);

    // A document list's caption stands over the file's name.
    auto listed = open({"Invoice", "Invoice", data.file(QStringLiteral("Invoice.dtm")), "Invoice Template"});
    EXPECT_EQ(listed->windowTitle(), "Invoice Template");
    EXPECT_EQ(listed->design().document().fields.size(), 1);
    listed->reject();
    w->reject();
    // After both windows close, the setting names the default file, not the deleted one.
    EXPECT_EQ(Ini::Template(QStringLiteral("Invoice")).read(appState().iniPath()), data.file(QStringLiteral("Invoice.dtm")));
}

TEST_F(DesignerWindow, SaveAsOntoAnExistingFileAsksAndNoKeepsAll)
{
    const QByteArray bytes = fixtureTemplate(data);
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), bytes);
    testFile::put(data.file(QStringLiteral("Other.dtm")), "other");
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // The chosen target already exists and the replace question is answered No.
    fakeDialogs().files.push_back(QStringList{data.file(QStringLiteral("Other.dtm"))});
    fakeMessages().answers.push_back(MsgResult::No);
    w->findChild<QToolButton*>(QStringLiteral("cmdSaveAs"))->click();
    ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
    const CommonDialogs::FileRequest& asked = fakeDialogs().fileRequests.at(0);
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Save Template");
    // The save dialog opens in the data folder with the name Invoice and no extension, dtm as the
    // default extension and two filters.
    EXPECT_EQ(asked.initialDir, data.path());
    EXPECT_EQ(asked.fileName, "Invoice");
    EXPECT_EQ(asked.defaultExt, "dtm");
    EXPECT_EQ(asked.filters.size(), 2);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown.at(0).text, "Are you sure you want to replace existing file?");
    EXPECT_EQ(fakeMessages().shown.at(0).title, "Save Template");
    // No is the default button, and answering No writes nothing and leaves the title and current
    // file on Invoice.dtm.
    EXPECT_EQ(fakeMessages().shown.at(0).defaultButton, MsgResult::No);
    EXPECT_EQ(testFile::bytes(data.file(QStringLiteral("Other.dtm"))), "other");
    EXPECT_EQ(w->windowTitle(), "Template: Invoice.dtm");
    EXPECT_EQ(w->design().currentFile, data.file(QStringLiteral("Invoice.dtm")));

    // Yes replaces it with the design, byte for byte what was read.
    fakeDialogs().files.push_back(QStringList{data.file(QStringLiteral("Other.dtm"))});
    fakeMessages().answers.push_back(MsgResult::Yes);
    w->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    // The unchanged design is written byte for byte as the fixture was read.
    EXPECT_EQ(testFile::bytes(data.file(QStringLiteral("Other.dtm"))), bytes);
    EXPECT_EQ(w->windowTitle(), "Template: Other.dtm");

    // Save after the file went: the dialog comes.
    QFile::remove(data.file(QStringLiteral("Other.dtm")));
    fakeDialogs().files.push_back(std::nullopt);
    w->menuItem(QStringLiteral("mnuSave"))->trigger();
    EXPECT_EQ(fakeDialogs().fileRequests.size(), 3);
    EXPECT_FALSE(QFile::exists(data.file(QStringLiteral("Other.dtm"))));
}

TEST_F(DesignerWindow, LabelModeRefusesADocumentTemplateAndKeepsTheDesign)
{
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), fixtureTemplate(data));
    // A file with one footer band and one frame, in the quoted, comma-separated form the templates
    // use.
    testFile::put(data.file(QStringLiteral("Product.dtm")),
                  "\"document\",\"Product\"\r\n\"main\",\"footer\",1500,5000,-2147483634,\"\"\r\n"
                  "\"picFooter\",\"shape\",1,10,20,300,400,16777215,0,0,4,1,2,1,\"\"\r\n");
    auto w = open({"Product", "Product", QString(), QString()});
    EXPECT_EQ(w->windowTitle(), "Template: Product.dtm");
    // In this mode the footer band sits at the top of the page and the head band is hidden.
    EXPECT_EQ(w->canvas()->bandItem(TemplateBand::Footer)->pos().y(), 0);
    EXPECT_FALSE(w->canvas()->bandItem(TemplateBand::Head)->isVisible());
    w->grab().save(testOutputDir() + QStringLiteral("/template-designer-label.png"));
    // Opening the invoice template here is refused with one message, and the shape and the current
    // file stay.
    fakeDialogs().files.push_back(QStringList{data.file(QStringLiteral("Invoice.dtm"))});
    w->menuItem(QStringLiteral("mnuOpen"))->trigger();
    ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
    EXPECT_EQ(fakeDialogs().fileRequests.at(0).title, "Open Template File");
    EXPECT_FALSE(fakeDialogs().fileRequests.at(0).save);
    EXPECT_EQ(fakeMessages().texts(), QStringList{"It is not label template"});
    EXPECT_EQ(w->design().document().shapes.size(), 1);
    EXPECT_EQ(w->design().currentFile, data.file(QStringLiteral("Product.dtm")));
}

TEST_F(DesignerWindow, NewWithChangesAsksAndNoneEmptiesAField)
{
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), fixtureTemplate(data));
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // Selects the first field, which lies on the head band.
    w->selectElement(TemplateDocument::Ref{TemplateElementKind::Field, 0});
    // fieldCombo(0) is the head band's field box. The item band's box, fieldCombo(2), stays hidden
    // for a head field.
    QComboBox* head = w->fieldCombo(0);
    ASSERT_TRUE(head->isVisible());
    EXPECT_FALSE(w->fieldCombo(2)->isVisible());
    EXPECT_EQ(head->itemText(0), "<none>");
    head->setFocus();
    QTest::keyClick(head, Qt::Key_Home);
    const TemplateText& field = w->design().document().fields.at(0);
    EXPECT_TRUE(field.text.isEmpty());
    EXPECT_TRUE(field.tag.isEmpty());
    EXPECT_TRUE(field.format.isEmpty());
    EXPECT_TRUE(w->design().designChanged);

    // New asks first; No keeps the design.
    fakeMessages().answers.push_back(MsgResult::No);
    w->findChild<QToolButton*>(QStringLiteral("cmdNew"))->click();
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Are you sure you want to close the form without save?"});
    EXPECT_EQ(w->design().document().fields.size(), 1);
    fakeMessages().answers.push_back(MsgResult::Yes);
    w->menuItem(QStringLiteral("mnuNew"))->trigger();
    EXPECT_TRUE(w->design().document().fields.isEmpty());
    EXPECT_TRUE(w->design().currentFile.isEmpty());
}

TEST_F(DesignerWindow, ToolsAreOneAtATimeAndTheGridBoxSetsTheStep)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // Tools by index, as the draws in these tests show: 0 label, 1 frame, 2 image, 3 field, 4
    // line, 5 barcode. Picking one unchecks the last.
    QTest::mouseClick(w->tool(3), Qt::LeftButton);
    EXPECT_EQ(w->design().currentTool, "field");
    QTest::mouseClick(w->tool(5), Qt::LeftButton);
    EXPECT_EQ(w->design().currentTool, "barcode");
    EXPECT_FALSE(w->tool(3)->isChecked());
    EXPECT_EQ(w->tool(0)->toolTip(), "Text Caption");

    QLineEdit* grid = w->gridBox();
    // Grid text is millimetres cut to whole twips: 2.5 mm is about 141.7 twips and gives 141, and
    // 2 gives 113. Text that is no number keeps the previous step, 141.
    for (const auto& [text, step] : {std::pair{"2.5", 141}, std::pair{"abc", 141}, std::pair{"2", 113}}) {
        grid->setFocus();
        grid->selectAll();
        QTest::keyClicks(grid, QString::fromLatin1(text));
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(w->design().gridStep(), step) << text;
    }

    // The unit button switches to centimetres, and the ruler's unit becomes 567 twips, one
    // centimetre.
    QTest::mouseClick(w->unitButton(), Qt::LeftButton);
    EXPECT_EQ(w->unitButton()->text(), "cm");
    EXPECT_EQ(w->ruler(Qt::Horizontal)->unit(), 567);

    // F1: the page of the designer's help context (a document list sets none).
    QDir().mkpath(data.file(QStringLiteral("help")));
    // The help file exists, so F1 opens it as a local URL, which the fake desktop records.
    testFile::put(data.file(QStringLiteral("help/1019.htm")), "<html></html>");
    QTest::keyClick(w.get(), Qt::Key_F1);
    ASSERT_EQ(fakeDesktop().opened.size(), 1);
    EXPECT_EQ(fakeDesktop().opened.at(0), QUrl::fromLocalFile(data.file(QStringLiteral("help/1019.htm"))));
}

TEST_F(DesignerWindow, AFailedSaveIsReportedAndTheChangeStays)
{
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), fixtureTemplate(data));
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // Dragging a divider changes the design, so the failed save leaves an unsaved change.
    ASSERT_TRUE(w->design().dragDivider(TemplateDesign::Divider::Head, 1500));
    // A path under folders that do not exist cannot be written.
    fakeDialogs().files.push_back(QStringList{data.file(QStringLiteral("no/such/New.dtm"))});
    w->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    // The message names the file, and the title, the current file and designChanged stay as before
    // the save.
    EXPECT_TRUE(fakeMessages().shown.at(0).text.contains(QStringLiteral("New.dtm")));
    EXPECT_EQ(w->windowTitle(), "Template: Invoice.dtm");
    EXPECT_EQ(w->design().currentFile, data.file(QStringLiteral("Invoice.dtm")));
    EXPECT_TRUE(w->design().designChanged);
}

TEST_F(DesignerWindow, TheRulersAndDividersFollowTheScroll)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    QScrollBar* across = canvas->horizontalScrollBar();
    // The default page fits the frame, so the horizontal bar is hidden.
    EXPECT_FALSE(across->isVisible());
    // A page wider than the frame: the bar shows, its range ends 400 twips past the page.
    ASSERT_TRUE(w->design().dragDivider(TemplateDesign::Divider::PageWidth, 30000));
    canvas->arrangeBands();
    // The bar and its range follow once what the arrangement queued has run.
    ASSERT_TRUE(drainEvents());
    ASSERT_TRUE(across->isVisible());
    const double perPixel = canvas->twipsPerPixel();
    // The bar's maximum in pixels, turned to twips, matches scrollMaximum for the page and frame
    // widths to within one pixel's worth.
    EXPECT_NEAR(across->maximum() * perPixel, TemplateDesign::scrollMaximum(30000, qRound(canvas->frameSize().width())),
                perPixel);
    // Scrolling 100 pixels moves the page origin left by 100 pixels in twips.
    across->setValue(100);
    EXPECT_NEAR(canvas->pageOrigin().x(), -100 * perPixel, 0.01);
    // The page width divider dragged in the frame of the scrolled page.
    const QGraphicsRectItem* widthDivider = canvas->dividerItem(TemplateDesign::Divider::PageWidth);
    // The divider rect stays at 30000 in page coordinates while the page is scrolled.
    EXPECT_EQ(widthDivider->rect().left(), 30000);
    const QImage before = w->ruler(Qt::Horizontal)->grab().toImage();
    // Scrolling back repaints the ruler, so its picture differs from the scrolled one.
    across->setValue(0);
    EXPECT_NE(w->ruler(Qt::Horizontal)->grab().toImage(), before);
}

TEST(ShapeMControl, AResizeTakesTheSizeAndTellsTheContainerOnce)
{
    ShapeM shape;
    int told = 0;
    // Counts the calls, so one resize must call onResize exactly once.
    shape.onResize = [&] { ++told; };
    shape.resize(2000, 500);
    EXPECT_EQ(shape.boundingRect(), QRectF(0, 0, 2000, 500));
    EXPECT_EQ(told, 1);
    shape.LBorderWidth = 3;
    EXPECT_EQ(shape.LBorderWidth, 3);
    EXPECT_EQ(shape.FillColor, 16761024);
    LineM line;
    line.resize(100, 50);
    // The line keeps its ends past the rectangle.
    EXPECT_EQ(line.boundingRect(), QRectF(0, 0, 1512, 180));
}

TEST_F(DesignerWindow, DraggingTheItemDividerSetsTheBandAndCloseAsks)
{
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), fixtureTemplate(data));
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    const TemplateDesign& design = w->design();
    ASSERT_EQ(design.bandHeight(TemplateBand::Item), 300);
    // dividerTop(2) is the divider under the item band, whose height this test checks.
    const int dividerTop = design.dividerTop(2);
    const double x = 1000;
    // Grab the divider 45 twips below its edge, a right-button drag.
    mouse(canvas, QEvent::MouseButtonPress, QPointF(x, dividerTop + 45), Qt::RightButton);
    // The divider moves 300 twips down, so the item band grows from 300 to 600. The points are
    // rounded to pixels, hence the tolerance of two pixels.
    mouse(canvas, QEvent::MouseMove, QPointF(x, dividerTop + 45 + 300), Qt::RightButton);
    mouse(canvas, QEvent::MouseButtonRelease, QPointF(x, dividerTop + 45 + 300), Qt::RightButton);
    const double perPixel = canvas->twipsPerPixel();
    EXPECT_NEAR(design.bandHeight(TemplateBand::Item), 600, 2 * perPixel);
    // The footer band item follows the item band to its new top.
    EXPECT_NEAR(canvas->bandItem(TemplateBand::Footer)->pos().y(), design.bandTop(TemplateBand::Footer), 0.5);
    EXPECT_TRUE(design.designChanged);

    // Closing asks; No keeps the window open.
    fakeMessages().answers.push_back(MsgResult::No);
    w->close();
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Are you sure you want to close the form without save?"});
    EXPECT_TRUE(w->isVisible());
    fakeMessages().answers.push_back(MsgResult::Yes);
    w->close();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(DesignerWindow, EveryElementKindIsDrawn)
{
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), fixtureTemplate(data));
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // The window is resized so that every checked point lies inside the grabbed viewport.
    w->resize(900, 500);
    // The new size reaches the window and its layout through the event loop.
    ASSERT_TRUE(drainEvents());
    const QImage shot = w->grab().toImage();
    shot.save(testOutputDir() + QStringLiteral("/template-designer.png"));
    const QImage page = w->canvas()->viewport()->grab().toImage();
    // Reads the viewport pixel that shows a scene point.
    const auto at = [&](double x, double y) {
        return page.pixelColor(w->canvas()->mapFromScene(QPointF(x, y)));
    };
    const TemplateDesign& design = w->design();
    // Something dark on the row at y (give or take a pixel) between x0 and x1.
    const auto darkAlong = [&](double x0, double x1, double y) {
        for (double x = x0; x < x1; x += 5)
            for (int dy = -1; dy <= 1; ++dy)
                if (at(x, y + dy * w->canvas()->twipsPerPixel()).lightness() < 90)
                    return true;
        return false;
    };
    // The picture (green) in the footer.
    EXPECT_EQ(at(450, design.bandTop(TemplateBand::Footer) + 450), QColor(Qt::darkGreen));
    // The barcode's bars on the head band.
    EXPECT_TRUE(darkAlong(4000, 6500, 700 + 300)) << "no bars";
    // The label's bold text, the field's red text.
    EXPECT_TRUE(darkAlong(200, 1700, 100 + 140)) << "no label text";
    // Red text shows as a pixel with red over 150 and green under 100.
    bool red = false;
    for (double x = 200; x < 1748 && !red; x += 5) {
        const QColor c = at(x, 400 + 150);
        red = c.red() > 150 && c.green() < 100;
    }
    EXPECT_TRUE(red) << "no field text";
    // The line across the item head band, the frame's top edge on the item band.
    EXPECT_TRUE(darkAlong(3000, 3100, design.bandTop(TemplateBand::ItemHead) + 100)) << "no line";
    // The line's row and the frame's top edge are dark, while a row 150 twips inside the frame is
    // not, so the frame is unfilled.
    EXPECT_TRUE(darkAlong(3000, 3100, design.bandTop(TemplateBand::Item))) << "no frame";
    EXPECT_FALSE(darkAlong(3000, 3100, design.bandTop(TemplateBand::Item) + 150)) << "frame filled";
}

namespace {

QPointF handleCentre(TemplateCanvas* canvas, TemplateCanvas::HandleSet set, int i)
{
    // Handle rects are in band coordinates: callers add the band's scene origin or pass the point
    // to a drag that does.
    return canvas->handle(set, i)->rect().center();
}

bool menuShown(const frmNewProperties& w, const char* name)
{
    // Whether the named menu action is visible, which shows if its element menu is in the menu
    // bar.
    return w.menuItem(QString::fromLatin1(name))->isVisible();
}

}

TEST_F(DesignerWindow, AToolDragMakesASelectedElementWithItsHandlesAndMenu)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    const double px = canvas->twipsPerPixel();
    QTest::mouseClick(w->tool(0), Qt::LeftButton);
    EXPECT_EQ(w->design().currentTool, "label");
    // While the button is down a dashed rubber band follows the pointer.
    const QPointF origin = canvas->bandItem(TemplateBand::Head)->scenePos();
    mouse(canvas, QEvent::MouseButtonPress, origin + QPointF(600, 400), Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, origin + QPointF(2100, 700), Qt::LeftButton);
    EXPECT_TRUE(canvas->rubberBox()->isVisible());
    EXPECT_EQ(canvas->rubberBox()->pen().style(), Qt::DashLine);
    mouse(canvas, QEvent::MouseButtonRelease, origin + QPointF(2100, 700), Qt::LeftButton);
    // The rubber band is hidden once the button is released.
    EXPECT_FALSE(canvas->rubberBox()->isVisible());

    ASSERT_EQ(w->design().count(TemplateElementKind::Label), 1);
    const TemplateText& label = w->design().document().labels.at(0);
    // The first label made is named NewLabel1.
    EXPECT_EQ(label.text, "NewLabel1");
    // The drag from 600 to 2100 gives left 600 and width 1500. The width allows two pixels because
    // both of its ends are rounded.
    EXPECT_NEAR(label.left, 600, px);
    EXPECT_NEAR(label.width, 1500, 2 * px);
    EXPECT_EQ(w->design().selected, (TemplateDocument::Ref{TemplateElementKind::Label, 0}));
    EXPECT_TRUE(w->design().designChanged);
    // The tool is put down after one element.
    EXPECT_EQ(w->design().currentTool, "none");
    EXPECT_FALSE(w->tool(0)->isChecked());
    // Six handles around it where it is drawn, the label menu in the menu bar.
    const auto places = TemplateDesign::selectionHandles(label);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(canvas->handle(TemplateCanvas::HandleSet::Selection, i)->isVisible()) << i;
        EXPECT_EQ(canvas->handle(TemplateCanvas::HandleSet::Selection, i)->rect(), places.at(i)) << i;
    }
    // In view pixels, the element's top-left falls on the bottom-right corner of handle 0.
    QGraphicsItem* item = canvas->elementItem(*w->design().selected);
    EXPECT_EQ(canvas->mapFromScene(item->scenePos()),
              canvas->mapFromScene(canvas->handle(TemplateCanvas::HandleSet::Selection, 0)->sceneBoundingRect().bottomRight()));
    EXPECT_TRUE(menuShown(*w, "mnuLabel"));
    EXPECT_TRUE(menuShown(*w, "mnuEdit"));

    // A field on the item band shows its band's data-field box with its caption.
    const auto field = draw(*w, 3, TemplateBand::Item, {300, 50}, {1800, 250});
    EXPECT_EQ(field.kind, TemplateElementKind::Field);
    EXPECT_TRUE(menuShown(*w, "mnuDataField"));
    EXPECT_FALSE(menuShown(*w, "mnuLabel"));
    EXPECT_TRUE(w->fieldCombo(2)->isVisible());
    EXPECT_EQ(w->fieldCombo(2)->currentText(), w->design().document().fields.at(field.index).text);
    EXPECT_FALSE(w->fieldCombo(2)->currentText().isEmpty());

    // A frame has eight handles and checks its border width; a line its two ends.
    draw(*w, 1, TemplateBand::Footer, {200, 200}, {2000, 800});
    EXPECT_TRUE(menuShown(*w, "mnuShape"));
    EXPECT_FALSE(menuShown(*w, "mnuDataField"));
    EXPECT_FALSE(w->fieldCombo(2)->isVisible());
    EXPECT_TRUE(w->menuItem(QStringLiteral("mnuWidth1"))->isChecked());
    EXPECT_TRUE(w->menuItem(QStringLiteral("mnuRectangle"))->isChecked());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(canvas->handle(TemplateCanvas::HandleSet::Shape, i)->isVisible()) << i;
    EXPECT_FALSE(canvas->handle(TemplateCanvas::HandleSet::Selection, 0)->isVisible());
    draw(*w, 4, TemplateBand::Footer, {300, 1000}, {3000, 1000});
    EXPECT_TRUE(menuShown(*w, "mnuLine"));
    EXPECT_TRUE(w->menuItem(QStringLiteral("mnuLWidth2"))->isChecked());
    // A line shows handles 0 and 2 at its ends, while handle 1 and the Shape handles stay hidden.
    EXPECT_TRUE(canvas->handle(TemplateCanvas::HandleSet::Line, 0)->isVisible());
    EXPECT_FALSE(canvas->handle(TemplateCanvas::HandleSet::Line, 1)->isVisible());
    EXPECT_TRUE(canvas->handle(TemplateCanvas::HandleSet::Line, 2)->isVisible());
    EXPECT_FALSE(canvas->handle(TemplateCanvas::HandleSet::Shape, 0)->isVisible());

    // Without a tool a drag on a band makes nothing.
    dragOn(canvas, TemplateBand::Footer, {3000, 100}, {4000, 500});
    EXPECT_EQ(w->design().count(TemplateElementKind::Label), 1);
    EXPECT_EQ(w->design().count(TemplateElementKind::Shape), 1);
}

TEST_F(DesignerWindow, TheElementMenusHoldTheirItems)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // Object names with their captions, & mnemonics included, exactly as written.
    const std::pair<const char*, const char*> items[] = {
        {"mnuEdit", "&Edit"}, {"mnuCut", "Cu&t"}, {"mnuCopy", "&Copy"}, {"mnuPaste", "&Paste"},
        {"mnuDelete", "&Delete"}, {"mnuLabel", "&Label"}, {"mnuFont", "&Font"}, {"mnuBackColor", "&Back Color"},
        {"mnuLeftJustify", "&Left Justify"}, {"mnuRightJustify", "&Right Justify"}, {"mnuCenter", "&Center"},
        {"mnuCutLabel", "C&ut label"}, {"mnuCopyLabel", "&Copy label"}, {"mnuDeleteLabel", "&Delete label"},
        {"mnuDataField", "&Data Field"}, {"mnuFontData", "&Font"}, {"mnuBackColorData", "&Back Color"},
        {"mnuLeftJustifyF", "&Left Justify"}, {"mnuRightJustifyF", "&RightJustify"}, {"mnuCenterF", "&Center"},
        {"mnuCutField", "C&ut  field"}, {"mnuCopyField", "&Copy field"}, {"mnuDeleteField", "&Delete field"},
        {"mnuShape", "&Shape"}, {"mnuRectangle", "&Rectangle"}, {"mnuRounded", "R&ounded Rectangle"},
        {"mnuShapeColor", "Shape &Color"}, {"mnuWidth", "&Border Width"}, {"mnuWidth10", "10"},
        {"mnuCutShape", "C&ut shape"}, {"mnuCopyShape", "&Copy shape"}, {"mnuDeleteShape", "&Delete shape"},
        {"mnuImage", "&Image"}, {"mnuLoadPicture", "&Load Picture"}, {"mnuCutImage", "C&ut image"},
        {"mnuCopyImage", "&Copy image"}, {"mnuDeleteImage", "&Delete image"}, {"mnuBarCode", "&Bar Code"},
        {"mnuBarCodeProperties", "&Properties"}, {"mnuFontBarCode", "&Font"}, {"mnuCutBarCode", "C&ut barcode"},
        {"mnuCopyBarCode", "&Copy barcode"}, {"mnuDeleteBarCode", "&Delete barcode"}, {"mnuLine", "&Line"},
        {"mnuLineColor", "Line C&olor"}, {"mnuLineWidth", "Line &Width"}, {"mnuLWidth1", "1"},
        {"mnuCutLine", "C&ut line"}, {"mnuCopyLine", "&Copy line"}, {"mnuDeleteLine", "&Delete line"},
    };
    for (const auto& [name, caption] : items) {
        QAction* a = w->menuItem(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), QString::fromLatin1(caption)) << name;
    }
    // Paste starts disabled, and Copy has Ctrl+C.
    EXPECT_FALSE(w->menuItem(QStringLiteral("mnuPaste"))->isEnabled());
    EXPECT_EQ(w->menuItem(QStringLiteral("mnuCopy"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // With nothing selected, no element menu is shown in the menu bar.
    EXPECT_FALSE(w->menuItem(QStringLiteral("mnuLeftJustify"))->isVisible());
    for (const char* kind : {"mnuLabel", "mnuDataField", "mnuShape", "mnuImage", "mnuBarCode", "mnuLine"})
        EXPECT_FALSE(menuShown(*w, kind)) << kind;
}

TEST_F(DesignerWindow, DraggingHandleThreeOfABarcodeLaysItOutAgainAndCloseAsks)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    const double px = canvas->twipsPerPixel();
    // A barcode 2000 wide and 700 high on the head band.
    const auto ref = draw(*w, 5, TemplateBand::Head, {300, 100}, {2300, 800});
    const auto* item = static_cast<const TemplateElementItem*>(canvas->elementItem(ref));
    // The modules are copied before the resize, so the comparison after it is against the old
    // value.
    const QString modules = item->barcode().Modules;
    ASSERT_FALSE(modules.isEmpty());
    const TemplateBarcode& b = w->design().document().barcodes.at(ref.index);
    const double oldRight = b.left + b.width;
    // Cleared, so the resize alone must set it again.
    w->design().designChanged = false;

    const QPointF grab = handleCentre(canvas, TemplateCanvas::HandleSet::Selection, 3);
    // Handle 3 sits at the bottom-right. Moving it by (3000, 150) makes the barcode 5000 by 850.
    dragOn(canvas, TemplateBand::Head, grab, grab + QPointF(3000, 150));
    EXPECT_NEAR(b.width, 2000 + 3000, 2 * px);
    EXPECT_NEAR(b.height, 700 + 150, 2 * px);
    EXPECT_TRUE(w->design().designChanged);
    // The same modules, laid out at the new size.
    EXPECT_EQ(item->barcode().Modules, modules);
    EXPECT_EQ(item->barcode().Width, static_cast<float>(b.width));
    EXPECT_TRUE(canvas->handle(TemplateCanvas::HandleSet::Selection, 3)->isVisible());
    // Handle 3 follows to the new bottom-right corner.
    EXPECT_EQ(canvas->handle(TemplateCanvas::HandleSet::Selection, 3)->rect().topLeft(),
              QPointF(b.left + b.width, b.top + b.height));
    const QImage page = canvas->viewport()->grab().toImage();
    const QPointF origin = canvas->bandItem(TemplateBand::Head)->scenePos();
    int dark = 0;
    // Counts dark pixels on a row between the old right edge and the new one, 200 twips in from
    // each, to show that bars were drawn there.
    for (double x = oldRight + 200; x < b.left + b.width - 200; x += px)
        dark += page.pixelColor(canvas->mapFromScene(origin + QPointF(x, b.top + 200))).lightness() < 90;
    EXPECT_GT(dark, 10) << "no bars past the old right edge";

    // The resize left a change, so closing asks.
    fakeMessages().answers.push_back(MsgResult::Yes);
    w->menuItem(QStringLiteral("mnuClose"))->trigger();
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Are you sure you want to close the form without save?"});
}

TEST_F(DesignerWindow, AFieldMovedWithSnapLandsOnTheGrid)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    // Turns snap on before drawing, so both the draw and the move snap.
    QTest::mouseClick(w->snapBox(), Qt::LeftButton);
    ASSERT_TRUE(w->design().snapToGrid);
    const auto ref = draw(*w, 3, TemplateBand::Item, {300, 50}, {1800, 250});
    const TemplateText& f = w->design().document().fields.at(ref.index);
    // The grid step here is 114, and a snapped left is a whole multiple of it.
    EXPECT_EQ(std::fmod(f.left, 114), 0);
    w->design().designChanged = false;
    const double left = f.left, top = f.top;
    // Grab it in its middle and move it 437 right, 30 down.
    const QPointF grab(f.left + f.width / 2, f.top + f.height / 2);
    // Grabbed in the field's middle and moved 437 right and 30 down.
    dragOn(canvas, TemplateBand::Item, grab, grab + QPointF(437, 30));
    EXPECT_EQ(std::fmod(f.left, 114), 0) << f.left;
    EXPECT_EQ(std::fmod(f.top, 114), 0) << f.top;
    // Snapping moves a coordinate at most half a step, 57, plus one pixel of rounding from the
    // unsnapped spot: left plus 437 lands on the nearest multiple of 114.
    EXPECT_NEAR(f.left, left + 437, 57 + canvas->twipsPerPixel());
    EXPECT_NEAR(f.top, top + 30, 57 + canvas->twipsPerPixel());
    EXPECT_TRUE(w->design().designChanged);
    // The item on the canvas is placed where the document says.
    EXPECT_EQ(canvas->elementItem(ref)->pos(), QPointF(f.left, f.top));
    EXPECT_TRUE(canvas->handle(TemplateCanvas::HandleSet::Selection, 0)->isVisible());
}

TEST_F(DesignerWindow, FramesAndLinesDragDottedGhostsAndTheDeleteKeyHidesThem)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    const double px = canvas->twipsPerPixel();
    // A frame from (1000, 300) to (1600, 700) in the footer.
    const auto shape = draw(*w, 1, TemplateBand::Footer, {1000, 300}, {1600, 700});
    const TemplateShape& s = w->design().document().shapes.at(shape.index);
    const QRectF before(s.left, s.top, s.width, s.height);
    // The bottom-right dot dragged above and left of the top-left corner.
    const QPointF origin = canvas->bandItem(TemplateBand::Footer)->scenePos();
    const QPointF dot = handleCentre(canvas, TemplateCanvas::HandleSet::Shape, 4);
    mouse(canvas, QEvent::MouseButtonPress, origin + dot, Qt::LeftButton);
    // Dropped at (700, 100), up and left of the old top-left (1000, 300). The frame is flipped:
    // its old top-left becomes its bottom-right and its left becomes 700.
    mouse(canvas, QEvent::MouseMove, origin + QPointF(700, 100), Qt::LeftButton);
    EXPECT_TRUE(canvas->shapeGhost()->isVisible());
    EXPECT_EQ(canvas->shapeGhost()->pen().style(), Qt::DotLine);
    mouse(canvas, QEvent::MouseButtonRelease, origin + QPointF(700, 100), Qt::LeftButton);
    EXPECT_FALSE(canvas->shapeGhost()->isVisible());
    EXPECT_NEAR(s.left + s.width, before.left(), px);
    EXPECT_NEAR(s.top + s.height, before.top(), px);
    EXPECT_NEAR(s.left, 700, px);

    // A line's second end dragged to nearly the first's height: straight.
    const auto line = draw(*w, 4, TemplateBand::Footer, {300, 1500}, {2000, 2000});
    const TemplateLine& l = w->design().document().lines.at(line.index);
    EXPECT_NE(l.y1, l.y2);
    const QPointF end = handleCentre(canvas, TemplateCanvas::HandleSet::Line, 2);
    // End 2 is dropped at y 1550, 50 twips below the first end, and the line comes out straight.
    dragOn(canvas, TemplateBand::Footer, end, QPointF(2600, 1550));
    EXPECT_EQ(l.y1, l.y2);
    // The ends are stored as x1 and x2 offsets from l.left, so both checks add it.
    EXPECT_NEAR(l.left + l.x2, 2600, px);
    EXPECT_NEAR(l.left + l.x1, 300, px);
    // The line dragged by its body: a dotted ghost, then the line moves.
    w->design().designChanged = false;
    const double lineLeft = l.left;
    const QPointF body(l.left + l.x1 + 600, l.top + l.y1);
    mouse(canvas, QEvent::MouseButtonPress, origin + body, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, origin + body + QPointF(450, 300), Qt::LeftButton);
    EXPECT_TRUE(canvas->lineGhost()->isVisible());
    EXPECT_EQ(canvas->lineGhost()->pen().style(), Qt::DotLine);
    mouse(canvas, QEvent::MouseButtonRelease, origin + body + QPointF(450, 300), Qt::LeftButton);
    EXPECT_FALSE(canvas->lineGhost()->isVisible());
    // Only the horizontal move, 450, is checked; the line stays selected and the design changed.
    EXPECT_NEAR(l.left, lineLeft + 450, px);
    EXPECT_TRUE(w->design().designChanged);
    EXPECT_EQ(w->design().selected, line);

    // Right button on a frame: selected, its menu as a pop-up.
    mouse(canvas, QEvent::MouseButtonPress, origin + QPointF(s.left + 5 * px, s.top + 5 * px), Qt::RightButton);
    // A right press inside the frame's corner selects the frame and opens its menu as a pop-up.
    EXPECT_EQ(w->design().selected, shape);
    EXPECT_TRUE(w->menu(QStringLiteral("mnuShape"))->isVisible());
    // The pop-up is closed before the release and the next steps.
    w->menu(QStringLiteral("mnuShape"))->hide();
    mouse(canvas, QEvent::MouseButtonRelease, origin + QPointF(s.left + 5 * px, s.top + 5 * px), Qt::RightButton);

    // The Delete key on the selected frame hides it; it stays selected.
    w->design().designChanged = false;
    // Focus on the canvas, so the Delete key reaches it.
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_FALSE(s.visible);
    EXPECT_FALSE(canvas->elementItem(shape)->isVisible());
    EXPECT_FALSE(canvas->handle(TemplateCanvas::HandleSet::Shape, 0)->isVisible());
    EXPECT_EQ(w->design().selected, shape);
    EXPECT_TRUE(w->design().designChanged);
}

TEST_F(DesignerWindow, ARightClickOnABandOpensTheEditMenuAtThePastePoint)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    // Pop-ups on elements: a barcode's own menu; a label's on its handles.
    const auto barcode = draw(*w, 5, TemplateBand::Head, {3000, 100}, {5000, 800});
    const QPointF head = canvas->bandItem(TemplateBand::Head)->scenePos();
    mouse(canvas, QEvent::MouseButtonPress, head + QPointF(4000, 400), Qt::RightButton);
    EXPECT_EQ(w->design().selected, barcode);
    EXPECT_TRUE(w->menu(QStringLiteral("mnuBarCode"))->isVisible());
    w->menu(QStringLiteral("mnuBarCode"))->hide();
    draw(*w, 0, TemplateBand::Head, {300, 300}, {2000, 600});
    // A right press on handle 4 of the label's selection opens the label menu.
    mouse(canvas, QEvent::MouseButtonPress, head + handleCentre(canvas, TemplateCanvas::HandleSet::Selection, 4),
          Qt::RightButton);
    EXPECT_TRUE(w->menu(QStringLiteral("mnuLabel"))->isVisible());
    w->menu(QStringLiteral("mnuLabel"))->hide();
    EXPECT_FALSE(w->design().pasteBand.has_value());

    const QPointF origin = canvas->bandItem(TemplateBand::Footer)->scenePos();
    // A right press on an empty footer point opens the Edit menu. It records Footer and (1000,
    // 300), within a pixel, as the paste point.
    mouse(canvas, QEvent::MouseButtonPress, origin + QPointF(1000, 300), Qt::RightButton);
    QMenu* edit = w->menu(QStringLiteral("mnuEdit"));
    EXPECT_TRUE(edit->isVisible());
    ASSERT_TRUE(w->design().pasteBand.has_value());
    EXPECT_EQ(*w->design().pasteBand, TemplateBand::Footer);
    EXPECT_NEAR(w->design().pastePoint.x(), 1000, canvas->twipsPerPixel());
    EXPECT_NEAR(w->design().pastePoint.y(), 300, canvas->twipsPerPixel());
    // A command chosen from it still reads the point; then it is forgotten.
    std::optional<TemplateBand> seen;
    // Qt runs slots in the order they were connected, so this one runs after those the window
    // connected when it was built. The band is still set then, and it goes only once the event
    // loop runs, which qWaitFor allows.
    QObject::connect(w->menuItem(QStringLiteral("mnuCopy")), &QAction::triggered, w.get(),
                     [&] { seen = w->design().pasteBand; });
    edit->hide();
    w->menuItem(QStringLiteral("mnuCopy"))->trigger();
    EXPECT_EQ(seen, TemplateBand::Footer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->design().pasteBand.has_value(); }, 10000));
    // After the band is cleared, the paste point returns to (0, 0).
    EXPECT_EQ(w->design().pastePoint, QPointF(0, 0));
}

TEST_F(DesignerWindow, EveryKindDrawnSavedAndOpenedAgainKeepsItsBytes)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // One element of each kind. The line rises only 30 twips, from 200 to 230.
    draw(*w, 0, TemplateBand::Head, {200, 100}, {1700, 400});
    draw(*w, 3, TemplateBand::Head, {200, 500}, {1700, 800});
    draw(*w, 5, TemplateBand::Head, {4000, 100}, {6000, 800});
    draw(*w, 2, TemplateBand::ItemHead, {300, 100}, {1300, 500});
    draw(*w, 1, TemplateBand::Item, {100, 50}, {3000, 250});
    draw(*w, 4, TemplateBand::Footer, {100, 200}, {5000, 230});
    // Kinds 0 to 5 are cast from int, and each counts exactly one element.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(w->design().count(static_cast<TemplateElementKind>(k)), 1) << k;
    // Looked at by hand: the six kinds with the barcode selected.
    w->selectElement(TemplateDocument::Ref{TemplateElementKind::Barcode, 0});
    w->grab().save(testOutputDir() + QStringLiteral("/template-designer-elements.png"));
    const QString first = data.file(QStringLiteral("Invoice.dtm"));
    // A new design has no file yet, so Save asks for a name.
    fakeDialogs().files.push_back(QStringList{first});
    w->menuItem(QStringLiteral("mnuSave"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(first));
    // A copy of the drawn document, kept before the window closes.
    const TemplateDocument drawn = w->design().document();
    // The queued Yes goes unused: after the save, closing shows no question.
    fakeMessages().answers.push_back(MsgResult::Yes);
    w->menuItem(QStringLiteral("mnuClose"))->trigger();
    EXPECT_TRUE(fakeMessages().texts().isEmpty());

    auto again = open({"Invoice", "Invoice", first, QString()});
    const TemplateDocument& read = again->design().document();
    ASSERT_EQ(read.order().size(), 6);
    EXPECT_EQ(read.labels.at(0).text, drawn.labels.at(0).text);
    EXPECT_EQ(read.fields.at(0).tag, drawn.fields.at(0).tag);
    EXPECT_EQ(read.barcodes.at(0).typeName, "Code39");
    EXPECT_EQ(read.barcodes.at(0).code, "12345");
    // The line drawn with a 30 twip rise reads back with equal y1 and y2.
    EXPECT_EQ(read.lines.at(0).y1, read.lines.at(0).y2);
    EXPECT_EQ(read.shapes.at(0).backStyle, 0);
    // Refs from the drawn document index the read one in the same order, so geometry and band are
    // compared element by element.
    for (const TemplateDocument::Ref& ref : drawn.order()) {
        const TemplateElement& a = drawn.element(ref);
        const TemplateElement& b = read.element(ref);
        EXPECT_EQ(QRectF(a.left, a.top, a.width, a.height), QRectF(b.left, b.top, b.width, b.height));
        EXPECT_EQ(a.band, b.band);
    }
    const QString second = data.file(QStringLiteral("Again.dtm"));
    fakeDialogs().files.push_back(QStringList{second});
    again->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    // Saving the reopened design under a new name writes the same bytes as the first save.
    EXPECT_EQ(testFile::bytes(second), testFile::bytes(first));
}

TEST_F(DesignerWindow, FieldRowsCarryOnIntoTheNextOpening)
{
    // The carried rows are static, so they are reset before and after to keep other tests free of
    // them.
    frmNewProperties::carriedFieldRows() = {};
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    draw(*w, 3, TemplateBand::Head, {200, 100}, {1700, 400});
    draw(*w, 3, TemplateBand::Head, {200, 500}, {1700, 800});
    // Two head fields are drawn, then the design is emptied and the window destroyed before the
    // next one opens.
    w->newDesign();
    w.reset();
    auto next = open({"Invoice", "Invoice", QString(), QString()});
    const auto ref = draw(*next, 3, TemplateBand::Head, {200, 100}, {1700, 400});
    // The next window's first head field takes the caption of fieldTables().row(0, 3).
    EXPECT_EQ(next->design().document().fields.at(ref.index).text, next->design().fieldTables().row(0, 3).caption);
    frmNewProperties::carriedFieldRows() = {};
}

TEST_F(DesignerWindow, ALabelsTextIsTypedInPlace)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    const auto ref = draw(*w, 0, TemplateBand::Head, {600, 400}, {2600, 700});
    w->design().designChanged = false;
    // A point inside the label drawn from (600, 400) to (2600, 700).
    const QPoint at = canvas->mapFromScene(canvas->bandItem(TemplateBand::Head)->scenePos() + QPointF(1000, 500));
    // A double click on the label opens the in-place editor, which shows the current text.
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QLineEdit* editor = w->labelEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "NewLabel1");
    // Esc drops what was typed and leaves the designer open.
    QTest::keyClicks(editor, "Lost");
    // Esc closes the editor without taking the text and leaves the design unchanged.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->design().document().labels.at(ref.index).text, "NewLabel1");
    EXPECT_FALSE(w->design().designChanged);

    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "Invoice to:");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(w->design().document().labels.at(ref.index).text, "Invoice to:");
    EXPECT_TRUE(w->design().designChanged);
    // Still where it was: a double click is no move.
    EXPECT_EQ(w->design().document().labels.at(ref.index).left,
              canvas->elementItem(ref)->pos().x());
}

namespace {

// What the screen shows of the page: the window's backing store, where a
// drawing nobody erased stays.
QImage seen(const TemplateCanvas* canvas)
{
    QWidget* view = canvas->viewport();
    // The viewport's offset in its window, which the screen grab below needs.
    const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
    // Grabs the window's pixels from the screen for the viewport's area, including anything drawn
    // there and never erased.
    return view->screen()
        ->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The page painted afresh, all of it.
QImage fresh(const TemplateCanvas* canvas)
{
    // grab() paints the viewport afresh into a pixmap.
    return canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of black pixels in a part of the page (view pixels).
double blackShare(const QImage& image, const QRect& part)
{
    qint64 black = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            black += image.pixel(x, y) == qRgb(0, 0, 0);
    // Counts only exact black pixels, divided by the area of the part.
    return double(black) / double(part.width() * part.height());
}

// Edges included, and for boxes without width or height (a straight line).
bool inside(const QRectF& room, const QRectF& box)
{
    return box.left() >= room.left() && box.right() <= room.right() && box.top() >= room.top()
        && box.bottom() <= room.bottom();
}

void typeGrid(frmNewProperties& w, const QString& text)
{
    QLineEdit* grid = w.gridBox();
    // Selects the old text so the typed text replaces it; Tab leaves the box, which takes the new
    // step.
    grid->setFocus();
    grid->selectAll();
    QTest::keyClicks(grid, text);
    QTest::keyClick(grid, Qt::Key_Tab);
}

}

// A grid step of a fiftieth of a millimetre, or a band a million twips
// high: the page paints the dots of what shows only, far enough apart to be
// told apart, and the window goes on answering.
TEST_F(DesignerWindow, AFineGridOrAHugeBandPaintsOnlyTheDotsThatShow)
{
    QByteArray huge = testFile::bytes(QStringLiteral(ZORVEL_SOURCE_DIR "/tests/templates/golden/invoice.dtm"));
    // A byte replacement makes the head band a million twips high.
    huge.replace("\"main\",\"head\",2000,", "\"main\",\"head\",1000000,");
    testFile::put(data.file(QStringLiteral("Huge.dtm")), huge);
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    // most allows one dot every 4 pixels each way, with two spare columns and two spare rows for
    // each of the four bands. An 800 by 600 view gives 202 times 158, which is 31916.
    const QSize view = canvas->viewport()->size();
    // Dots at least four pixels apart, over the four bands that share the view.
    const qint64 most = qint64(view.width() / 4 + 2) * (view.height() / 4 + 4 * 2);
    const QRectF headBand = canvas->bandItem(TemplateBand::Head)->sceneBoundingRect();
    // The head band's area in view pixels, cut to the viewport and shrunk 2 pixels on each side to
    // keep band edges out.
    const QRect head = canvas->mapFromScene(headBand).boundingRect().intersected(canvas->viewport()->rect())
                           .adjusted(2, 2, -2, -2);

    typeGrid(*w, QStringLiteral("2"));
    ASSERT_EQ(w->design().gridStep(), 113);
    canvas->viewport()->repaint();
    // gridDotsDrawn counts the dots of the last paint.
    const qint64 coarse = canvas->gridDotsDrawn();
    EXPECT_GT(coarse, 0);
    EXPECT_LE(coarse, most);
    // Every grid point of the empty head band shows: a dot about every 7.5 pixels.
    const double coarseShare = blackShare(fresh(canvas), head);
    // One black pixel per grid cell gives a share of 1 over the cell's side in pixels, squared. A
    // 113 twip step at about 15 twips a pixel is about 7.5 pixels, a share near 0.018.
    EXPECT_NEAR(coarseShare, 1 / (113.0 / canvas->twipsPerPixel() * 113.0 / canvas->twipsPerPixel()), 0.01);

    // 0.02 mm is about 1.13 twips, cut to a step of 1.
    typeGrid(*w, QStringLiteral("0.02"));
    ASSERT_EQ(w->design().gridStep(), 1);
    canvas->viewport()->repaint();
    EXPECT_GT(canvas->gridDotsDrawn(), 0);
    EXPECT_LE(canvas->gridDotsDrawn(), most);
    // A grid, not a black band.
    const double fineShare = blackShare(fresh(canvas), head);
    EXPECT_GT(fineShare, 0);
    // Dots no closer than 4 pixels each way cover at most one pixel in 16.
    EXPECT_LE(fineShare, 1 / 16.0 + 0.01);
    // The event loop still drains, so the window is still answering.
    EXPECT_TRUE(drainEvents(w.get()));

    // The huge band, opened as the user opens a file, scrolled to its foot.
    fakeDialogs().files.push_back(QStringList{data.file(QStringLiteral("Huge.dtm"))});
    // Opened through mnuOpen with the huge file queued as the chosen file.
    w->menuItem(QStringLiteral("mnuOpen"))->trigger();
    ASSERT_EQ(w->design().bandHeight(TemplateBand::Head), 1000000);
    for (const char* step : {"2", "0.02"}) {
        typeGrid(*w, QString::fromLatin1(step));
        // Painted at the foot of the scroll range and at its middle, each time within the same
        // bound.
        canvas->verticalScrollBar()->setValue(canvas->verticalScrollBar()->maximum());
        canvas->viewport()->repaint();
        EXPECT_GT(canvas->gridDotsDrawn(), 0) << step;
        EXPECT_LE(canvas->gridDotsDrawn(), most) << step;
        canvas->verticalScrollBar()->setValue(canvas->verticalScrollBar()->maximum() / 2);
        canvas->viewport()->repaint();
        EXPECT_GT(canvas->gridDotsDrawn(), 0) << step;
        EXPECT_LE(canvas->gridDotsDrawn(), most) << step;
    }
    EXPECT_TRUE(drainEvents(w.get()));
}

// After drags of every sort, what the screen shows is what a fresh paint
// shows: no handle of an earlier selection, no dashed rubber band, no ghost.
TEST_F(DesignerWindow, DragsLeaveNoHandlesOrRubberBandsBehind)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    // Events are processed after each step so every drag's repaints happen before the next starts.
    QApplication::processEvents();
    const auto label = draw(*w, 0, TemplateBand::Head, {600, 300}, {2100, 600});
    QApplication::processEvents();
    const auto field = draw(*w, 3, TemplateBand::Item, {300, 50}, {1800, 250});
    QApplication::processEvents();
    draw(*w, 1, TemplateBand::Footer, {200, 200}, {2000, 800});
    QApplication::processEvents();
    const auto middle = [&](const TemplateDocument::Ref& ref) {
        const TemplateElement& e = w->design().document().element(ref);
        return QPointF(e.left + e.width / 2, e.top + e.height / 2);
    };
    // Three rounds of moves with shifting offsets for the label and the field.
    for (int i = 0; i < 3; ++i) {
        const QPointF at = middle(label);
        dragOn(canvas, TemplateBand::Head, at, at + QPointF(700 - 300 * i, 150));
        QApplication::processEvents();
        const QPointF f = middle(field);
        dragOn(canvas, TemplateBand::Item, f, f + QPointF(450, 100 - 60 * i));
        QApplication::processEvents();
    }
    // A rubber band drawn and let go without a tool, and one of a tool.
    dragOn(canvas, TemplateBand::Footer, {3000, 100}, {4500, 900});
    // The image tool's rubber band follows the one drawn without a tool.
    QApplication::processEvents();
    draw(*w, 2, TemplateBand::Footer, {5000, 100}, {6500, 900});
    QApplication::processEvents();
    // What the screen holds is compared pixel by pixel with a fresh paint, and both are saved when
    // they differ.
    const QImage shown = seen(canvas);
    ASSERT_FALSE(shown.isNull());
    const QImage truth = fresh(canvas);
    ASSERT_EQ(shown.size(), truth.size());
    qint64 differ = 0;
    for (int y = 0; y < truth.height(); ++y)
        for (int x = 0; x < truth.width(); ++x)
            differ += shown.pixel(x, y) != truth.pixel(x, y);
    EXPECT_EQ(differ, 0);
    if (differ) {
        shown.save(testOutputDir() + QStringLiteral("/designer-seen.png"));
        truth.save(testOutputDir() + QStringLiteral("/designer-fresh.png"));
    }
}

// An element dragged past the edge of its band lands inside it, where it
// shows and prints, and a click picks it again.
TEST_F(DesignerWindow, AnElementDroppedPastItsBandStaysInsideItAndIsPickedAgain)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    const TemplateDesign& design = w->design();
    // A label far right in the footer, selected between the drop and the click that must pick the
    // element again.
    const auto marker = draw(*w, 0, TemplateBand::Footer, {6000, 1500}, {7500, 1800});
    const struct {
        const char* what;
        int tool;
        TemplateBand band;
        QPointF from, to;
        QPointF by;
    } cases[] = {
        {"a label below the page", 0, TemplateBand::Head, {600, 300}, {2100, 600}, {0, 20000}},
        {"a label into the next band", 0, TemplateBand::Head, {600, 300}, {2100, 600}, {300, 900}},
        {"a field above and left", 3, TemplateBand::Item, {3000, 50}, {4500, 250}, {-5000, -3000}},
        {"a frame off the right", 1, TemplateBand::Footer, {200, 200}, {2000, 800}, {20000, 0}},
        {"a line below its band", 4, TemplateBand::ItemHead, {300, 200}, {3000, 200}, {0, 5000}},
    };
    // Each case draws an element, drags it by the given offset out of its band, and checks where
    // it lands, how it is shown and that a click picks it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ref = draw(*w, c.tool, c.band, c.from, c.to);
        const TemplateElement& e = design.document().element(ref);
        // A line is grabbed at the middle of its ends and any other element at its box's centre.
        const QPointF grab = ref.kind == TemplateElementKind::Line
                                 ? TemplateDesign::lineEnds(design.document().lines.at(ref.index)).center()
                                 : QPointF(e.left + e.width / 2, e.top + e.height / 2);
        dragOn(canvas, c.band, grab, grab + c.by);
        EXPECT_EQ(e.band, c.band);
        // The band's room in band coordinates: the page width by the band height.
        const QRectF room(0, 0, design.pageWidth(), design.bandHeight(c.band));
        const QRectF box = ref.kind == TemplateElementKind::Line
                               ? QRectF(TemplateDesign::lineEnds(design.document().lines.at(ref.index)).p1(),
                                        TemplateDesign::lineEnds(design.document().lines.at(ref.index)).p2())
                                     .normalized()
                               : QRectF(e.left, e.top, e.width, e.height);
        EXPECT_TRUE(inside(room, box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        // It moved as far as the band lets it.
        EXPECT_NE(box.topLeft(), QRectF(c.from, c.to).normalized().topLeft());
        // Shown where it is, inside its band on the page.
        QGraphicsItem* item = canvas->elementItem(ref);
        // The item sits at the band's origin plus the element's offset, and its box lies inside
        // the band's scene rect.
        QGraphicsItem* band = canvas->bandItem(c.band);
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(item->scenePos(), band->scenePos() + QPointF(e.left, e.top));
        EXPECT_TRUE(inside(band->sceneBoundingRect(), box.translated(band->scenePos())));
        // Another element picked, then this one again by a click on it.
        const TemplateText& m = design.document().labels.at(marker.index);
        const QPointF markerAt = canvas->bandItem(TemplateBand::Footer)->scenePos()
                               + QPointF(m.left + m.width / 2, m.top + m.height / 2);
        // A click on the marker selects it, so the next click must pick the dropped element again.
        mouse(canvas, QEvent::MouseButtonPress, markerAt, Qt::LeftButton);
        mouse(canvas, QEvent::MouseButtonRelease, markerAt, Qt::LeftButton);
        ASSERT_EQ(design.selected, marker);
        // Clicked where it shows: a line on the band's edge shows the half of
        // its box inside the band.
        const QPointF again = canvas->bandItem(c.band)->scenePos()
                            + QRectF(e.left, e.top, e.width, e.height).intersected(room).center();
        // A click on the middle of the element's box, cut to the band, selects the element again.
        mouse(canvas, QEvent::MouseButtonPress, again, Qt::LeftButton);
        mouse(canvas, QEvent::MouseButtonRelease, again, Qt::LeftButton);
        EXPECT_EQ(design.selected, ref);
    }
}

// Choosing a data field shows its band's field box in the toolbar without
// making the window any wider, and the box shows whole.
TEST_F(DesignerWindow, SelectingADataFieldKeepsTheWindowsWidth)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    QApplication::processEvents();
    // The size after opening; selecting fields must keep it.
    const QSize opened = w->size();
    const auto field = draw(*w, 3, TemplateBand::Item, {300, 50}, {1800, 250});
    QApplication::processEvents();
    ASSERT_TRUE(w->fieldCombo(2)->isVisible());
    EXPECT_EQ(w->size(), opened);
    // The field box's rect in window coordinates, which must lie inside the window.
    const QRect box(w->fieldCombo(2)->mapTo(w.get(), QPoint(0, 0)), w->fieldCombo(2)->size());
    EXPECT_TRUE(w->rect().contains(box));
    // At least its minimum size hint wide, so the box shows whole.
    EXPECT_GE(w->fieldCombo(2)->width(), w->fieldCombo(2)->minimumSizeHint().width());
    draw(*w, 0, TemplateBand::Head, {600, 300}, {2100, 600});
    QApplication::processEvents();
    EXPECT_FALSE(w->fieldCombo(2)->isVisible());
    // (1000, 150) on the item band lies inside the field drawn from (300, 50) to (1800, 250).
    const QPointF at = w->canvas()->bandItem(TemplateBand::Item)->scenePos() + QPointF(1000, 150);
    mouse(w->canvas(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(w->canvas(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(w->design().selected, field);
    EXPECT_TRUE(w->fieldCombo(2)->isVisible());
    EXPECT_EQ(w->size(), opened);
}

namespace {

// The mouse as QTest gives it to the page, at points of a band (twips).
struct PageMouse {
    TemplateCanvas* canvas;
    // A band point turned into a viewport pixel.
    QPoint at(TemplateBand band, QPointF p) const
    {
        return canvas->mapFromScene(canvas->bandItem(band)->scenePos() + p);
    }
    // The same press, midway move, end move and release as dragOn, sent through QTest with the
    // left button.
    void drag(TemplateBand band, QPointF from, QPointF to) const
    {
        QWidget* view = canvas->viewport();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(band, from));
        QTest::mouseMove(view, at(band, (from + to) / 2));
        QTest::mouseMove(view, at(band, to));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(band, to));
    }
    void click(TemplateBand band, QPointF p) const
    {
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, at(band, p));
    }
};

}

// A label and a line made by a rubber band reaching past their band, then
// sized by their handles past it: they stay inside the band, show all their
// handles on its edge, are picked again by a click and are saved inside it.
TEST_F(DesignerWindow, ALabelAndALineMadeOrSizedPastTheirBandStayInsideIt)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    const TemplateDesign& design = w->design();
    const TemplateBand band = TemplateBand::Item;
    // The band's room in band coordinates, which every clamped point below must stay inside.
    const QRectF room(0, 0, design.pageWidth(), design.bandHeight(band));
    const double px = canvas->twipsPerPixel();
    const PageMouse mouse{canvas};
    // A head label to click between checks, so each pick of an element starts from another
    // selection.
    const auto marker = draw(*w, 0, TemplateBand::Head, {6000, 300}, {7500, 600});
    const auto handleAt = [&](TemplateCanvas::HandleSet set, int i) { return handleCentre(canvas, set, i); };
    // Shown, picked by a click after another element was, every handle drawn.
    const auto pickedAgain = [&](const TemplateDocument::Ref& ref, QPointF on, TemplateCanvas::HandleSet set) {
        EXPECT_TRUE(canvas->elementItem(ref)->isVisible());
        mouse.click(TemplateBand::Head, {6700, 450});
        EXPECT_EQ(design.selected, marker);
        mouse.click(band, on);
        EXPECT_EQ(design.selected, ref);
        QApplication::processEvents();
        const QImage page = canvas->viewport()->grab().toImage();
        // The Line set has three handles, and its middle one, 1, stays hidden; the Selection set
        // has six.
        const int count = set == TemplateCanvas::HandleSet::Line ? 3 : 6;
        for (int i = 0; i < count; ++i) {
            if (set == TemplateCanvas::HandleSet::Line && i == 1)
                continue;
            QGraphicsRectItem* h = canvas->handle(set, i);
            EXPECT_TRUE(h->isVisible()) << i;
            const QPoint centre = canvas->mapFromScene(h->sceneBoundingRect().center());
            // A handle counts as drawn when the pixel at its centre has its brush colour.
            EXPECT_EQ(page.pixelColor(centre), h->brush().color()) << "handle " << i << " not drawn";
        }
    };

    // The label's rubber band reaches below the band: it ends at the band's foot.
    QTest::mouseClick(w->tool(0), Qt::LeftButton);
    // The rubber band ends 1500 below the band's foot, so the label's bottom stops at the band
    // height.
    mouse.drag(band, {600, 200}, {2100, room.height() + 1500});
    ASSERT_TRUE(design.selected && design.selected->kind == TemplateElementKind::Label);
    const auto label = *design.selected;
    const TemplateText& l = design.document().labels.at(label.index);
    EXPECT_NEAR(l.top, 200, px);
    EXPECT_EQ(l.top + l.height, room.height());
    pickedAgain(label, {1300, 400}, TemplateCanvas::HandleSet::Selection);
    // Its top handle dragged above the band: its top stops at the band's top.
    mouse.drag(band, handleAt(TemplateCanvas::HandleSet::Selection, 1), {1300, -900});
    // Handle 1, the top, was dragged to -900, so the top stops at 0 and the bottom stays at the
    // foot.
    EXPECT_EQ(l.top, 0);
    EXPECT_EQ(l.top + l.height, room.height());
    // Its bottom-right handle, below the band's foot, dragged past the page.
    mouse.drag(band, handleAt(TemplateCanvas::HandleSet::Selection, 3), {room.width() + 800, room.height() + 900});
    // Handle 3 was dragged past both the page and the foot, so the bottom-right becomes the
    // room's.
    EXPECT_EQ(QRectF(l.left, l.top, l.width, l.height).bottomRight(), room.bottomRight());
    pickedAgain(label, {1300, 300}, TemplateCanvas::HandleSet::Selection);

    // The line's rubber band reaches below the band, then both its ends are
    // dragged out of it: they stop on its edges.
    QTest::mouseClick(w->tool(4), Qt::LeftButton);
    // The line's rubber band ends 3000 below the foot, so its second end stops on the foot.
    mouse.drag(band, {300, 300}, {3000, room.height() + 3000});
    ASSERT_TRUE(design.selected && design.selected->kind == TemplateElementKind::Line);
    const auto line = *design.selected;
    const auto ends = [&] { return TemplateDesign::lineEnds(design.document().lines.at(line.index)); };
    EXPECT_EQ(ends().p2().y(), room.height());
    // End 0 is dragged to (-500, -2000) and stops at (0, 0); end 2 stops at the room's
    // bottom-right, so the line is the room's diagonal.
    mouse.drag(band, handleAt(TemplateCanvas::HandleSet::Line, 0), {-500, -2000});
    mouse.drag(band, handleAt(TemplateCanvas::HandleSet::Line, 2), {room.width() + 900, room.height() + 2000});
    EXPECT_EQ(ends(), QLineF(room.topLeft(), room.bottomRight()));
    pickedAgain(line, ends().center(), TemplateCanvas::HandleSet::Line);

    // Saved and read again: both lie inside the band.
    const QString file = data.file(QStringLiteral("Kept.dtm"));
    fakeDialogs().files.push_back(QStringList{file});
    w->menuItem(QStringLiteral("mnuSave"))->trigger();
    TemplateDocument read;
    // Read with a fresh document, so the check covers what the file holds, not the window's state.
    ASSERT_EQ(read.load(file).status, TemplateDocument::ReadStatus::Ok);
    // The band's room as the saved file gives it.
    const QRectF saved(0, 0, read.band(band).width, read.band(band).height);
    const TemplateText& savedLabel = read.labels.at(label.index);
    EXPECT_EQ(savedLabel.band, band);
    EXPECT_TRUE(inside(saved, QRectF(savedLabel.left, savedLabel.top, savedLabel.width, savedLabel.height)));
    const QLineF savedEnds = TemplateDesign::lineEnds(read.lines.at(line.index));
    EXPECT_EQ(read.lines.at(line.index).band, band);
    EXPECT_TRUE(saved.contains(savedEnds.p1()) && saved.contains(savedEnds.p2()))
        << savedEnds.x1() << "," << savedEnds.y1() << " " << savedEnds.x2() << "," << savedEnds.y2();
}

// A line on its band's bottom edge is picked by a click on every pixel it is
// drawn on, as a line inside its band is; below the foot the divider takes
// the click.
TEST_F(DesignerWindow, ALineOnItsBandsBottomEdgeIsPickedWhereItIsDrawn)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    TemplateCanvas* canvas = w->canvas();
    const TemplateDesign& design = w->design();
    const TemplateBand band = TemplateBand::Item;
    const double foot = design.bandHeight(band);
    const PageMouse mouse{canvas};
    const auto marker = draw(*w, 0, TemplateBand::Head, {6000, 300}, {7500, 600});
    const struct {
        const char* what;
        double y;   // band twips; past the foot stops on it
        bool onFoot;
    } cases[] = {{"on the foot", foot + 900, true}, {"inside", foot / 2, false}};
    // One line ends on the foot after both ends are dragged 900 below it; the other lies halfway
    // down the band.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto line = draw(*w, 4, band, {300, 100}, {3000, 100});
        ASSERT_EQ(line.kind, TemplateElementKind::Line);
        // Both ends are dragged to y, so the line stays straight.
        mouse.drag(band, handleCentre(canvas, TemplateCanvas::HandleSet::Line, 0), {300, c.y});
        mouse.drag(band, handleCentre(canvas, TemplateCanvas::HandleSet::Line, 2), {3000, c.y});
        const QLineF ends = TemplateDesign::lineEnds(design.document().lines.at(line.index));
        ASSERT_EQ(ends.y1(), ends.y2());
        EXPECT_EQ(ends.y1() == foot, c.onFoot);
        mouse.click(TemplateBand::Head, {6700, 450});
        ASSERT_EQ(design.selected, marker);

        // The pixels the line is drawn on: the page with it against the page without it.
        QApplication::processEvents();
        const QImage with = canvas->viewport()->grab().toImage();
        QGraphicsItem* item = canvas->elementItem(line);
        // The line is hidden and then shown, so the two grabs differ only where it is drawn; rows
        // up to 6 pixels on each side of its place are compared.
        item->setVisible(false);
        QApplication::processEvents();
        const QImage without = canvas->viewport()->grab().toImage();
        item->setVisible(true);
        QApplication::processEvents();
        const QPoint middle = mouse.at(band, {1650, ends.y1()});
        QList<int> drawn;
        for (int y = middle.y() - 6; y <= middle.y() + 6; ++y)
            if (with.pixelColor(middle.x(), y) != without.pixelColor(middle.x(), y))
                drawn.append(y);
        ASSERT_FALSE(drawn.isEmpty());
        // Clicks at a view row, reads whether the line was picked, then clicks the marker so each
        // try starts with the line unselected.
        const auto picks = [&](int y) {
            QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(middle.x(), y));
            const bool picked = design.selected == line;
            mouse.click(TemplateBand::Head, {6700, 450});
            return picked;
        };
        for (int y : drawn)
            EXPECT_TRUE(picks(y)) << "drawn at " << y - middle.y() << " px from the line's place";
        if (c.onFoot) {
            // The row just below the lowest drawn pixel of a line on the foot does not pick the
            // line.
            EXPECT_FALSE(picks(drawn.last() + 1));
        }
    }
}

namespace {

// Opens the label box of a label by a double click and types into it,
// leaving the box open with the focus.
QLineEdit* typeIntoLabel(frmNewProperties& w, const QPointF& bandPoint, const QString& text)
{
    TemplateCanvas* canvas = w.canvas();
    const QPoint at = canvas->mapFromScene(canvas->bandItem(TemplateBand::Head)->scenePos() + bandPoint);
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QLineEdit* editor = w.labelEditor();
    EXPECT_TRUE(editor->isVisible());
    // Selects the current text so the typed text replaces it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // The focus stays in the editor, so the save that follows comes while editing.
    EXPECT_TRUE(editor->hasFocus());
    return editor;
}

}

// A label's text typed and its box not left: each way of saving writes it,
// and closing asks about it.
TEST_F(DesignerWindow, ATypedLabelIsTakenByEveryCommand)
{
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    // Active, so key presses and the Alt menu reach this window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto ref = draw(*w, 0, TemplateBand::Head, {600, 400}, {2600, 700});
    // Saved once under a name, later saves write there without asking.
    const QString file = data.file(QStringLiteral("Typed.dtm"));
    // The first save asks for a name; later saves write to it without a dialog.
    fakeDialogs().files.push_back(QStringList{file});
    w->menuItem(QStringLiteral("mnuSave"))->trigger();
    ASSERT_EQ(w->design().currentFile, file);

    const struct {
        const char* way;
        std::function<void(QLineEdit*)> save;
    } ways[] = {
        {"the tool button clicked",
         [&](QLineEdit*) { QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("cmdSave")), Qt::LeftButton); }},
        {"Ctrl+S", [](QLineEdit* editor) { QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier); }},
        {"Alt+F then S",
         [&](QLineEdit*) {
             QTest::keyClick(w.get(), Qt::Key_F, Qt::AltModifier);
             // Alt+F opens the File menu as the active pop-up, and S picks Save in it.
             QWidget* menu = QApplication::activePopupWidget();
             ASSERT_NE(menu, nullptr);
             QTest::keyClick(menu, Qt::Key_S);
         }},
    };
    // The ways are the Save tool button, Ctrl+S typed into the open editor, and Alt+F then S. Each
    // must write the typed text.
    for (const auto& way : ways) {
        const QString typed = QStringLiteral("Sold by ") + QString::fromLatin1(way.way);
        QLineEdit* editor = typeIntoLabel(*w, {1000, 500}, typed);
        way.save(editor);
        // The saved file holds the typed text and the label takes it. The save clears
        // designChanged and shows no message.
        EXPECT_TRUE(testFile::bytes(file).contains(typed.toLatin1())) << way.way;
        EXPECT_EQ(w->design().document().labels.at(ref.index).text, typed) << way.way;
        EXPECT_FALSE(w->design().designChanged) << way.way;
        EXPECT_TRUE(fakeMessages().shown.isEmpty()) << way.way;
    }

    // Typed after the last save, the close box asks; No keeps the window and the text.
    QLineEdit* editor = typeIntoLabel(*w, {1000, 500}, QStringLiteral("Not saved"));
    // Text typed after the last save makes closing ask. No keeps the window, closes the editor and
    // leaves the text in the label.
    fakeMessages().answers.push_back(MsgResult::No);
    w->close();
    EXPECT_EQ(fakeMessages().texts(), QStringList{"Are you sure you want to close the form without save?"});
    ASSERT_TRUE(w->isVisible());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(w->design().document().labels.at(ref.index).text, "Not saved");
    fakeMessages().answers.push_back(MsgResult::Yes);
    w->close();
    EXPECT_FALSE(w->isVisible());
}
