#include "fakes.h"
#include "testenv.h"
#include "app/core/appstate.h"
#include "app/mainwindow/maincommands.h"
#include "app/settings/settingentry.h"
#include "app/settings/settingskeys.h"
#include "templates/designerruler.h"
#include "templates/frmnewproperties.h"
#include "templates/linem.h"
#include "templates/shapem.h"
#include "templates/templatecanvas.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QScrollBar>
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
    const QString picture = data.file(QStringLiteral("logo.png"));
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(picture);
    bytes.replace("/tmp/logo.png", picture.toLocal8Bit());
    bytes.replace("\"Code128\"", "\"Code39\"");
    // The line inside its band, where it shows.
    bytes.replace("\"picItemHead\",\"line\",1,380,", "\"picItemHead\",\"line\",1,0,");
    return bytes;
}

struct Opener {
    QString regim;
    QString section;
    QString file;
    QString caption;
};

std::unique_ptr<frmNewProperties> open(const Opener& o)
{
    frmNewProperties::install();
    MainCommands::Target t;
    t.window = QStringLiteral("frmNewProperties");
    t.members = {{QStringLiteral("iFile"), o.file},
                 {QStringLiteral("mbCurrent_Form"), o.section},
                 {QStringLiteral("pbRegim"), o.regim}};
    if (!o.caption.isEmpty())
        t.members.insert(QStringLiteral("Caption"), o.caption);
    std::unique_ptr<QDialog> d = MainCommands::createDialog(t, nullptr);
    auto* w = dynamic_cast<frmNewProperties*>(d.get());
    EXPECT_NE(w, nullptr);
    d.release();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return std::unique_ptr<frmNewProperties>(w);
}

// A mouse event as the platform sends it, at a point of the canvas's scene.
void mouse(TemplateCanvas* canvas, QEvent::Type type, const QPointF& scenePos, Qt::MouseButton button)
{
    const QPoint at = canvas->mapFromScene(scenePos);
    QMouseEvent e(type, at, canvas->viewport()->mapToGlobal(at), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &e);
}

class DesignerWindow : public ::testing::Test {
protected:
    Fakes fakes;
    TempDataFolder data;
};

}

TEST_F(DesignerWindow, OpeningForAKindWithoutTemplateAndClosingAsksNothing)
{
    Ini::Template(QStringLiteral("Invoice")).write(QStringLiteral("kept"));
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    EXPECT_EQ(w->windowTitle(), "Invoice Wizard");
    EXPECT_EQ(w->iFile, data.file(QStringLiteral("Invoice.dtm")));
    EXPECT_TRUE(w->design().currentFile.isEmpty());
    w->menuItem(QStringLiteral("mnuClose"))->trigger();
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Ini::Template(QStringLiteral("Invoice")).read(QStringLiteral("default")), "default");
    EXPECT_TRUE(testFile::bytes(appState().iniPath()).contains("Template="));
}

TEST_F(DesignerWindow, ASettingNamingADeletedFileOpensTheDefault)
{
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), fixtureTemplate(data));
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
    EXPECT_EQ(Ini::Template(QStringLiteral("Invoice")).read(), data.file(QStringLiteral("Invoice.dtm")));
}

TEST_F(DesignerWindow, SaveAsOntoAnExistingFileAsksAndNoKeepsAll)
{
    const QByteArray bytes = fixtureTemplate(data);
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), bytes);
    testFile::put(data.file(QStringLiteral("Other.dtm")), "other");
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    fakeDialogs().files.push_back(QStringList{data.file(QStringLiteral("Other.dtm"))});
    fakeMessages().answers.push_back(MsgResult::No);
    w->findChild<QToolButton*>(QStringLiteral("cmdSaveAs"))->click();
    ASSERT_EQ(fakeDialogs().fileRequests.size(), 1);
    const CommonDialogs::FileRequest& asked = fakeDialogs().fileRequests.at(0);
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Save Template");
    EXPECT_EQ(asked.initialDir, data.path());
    EXPECT_EQ(asked.fileName, "Invoice");
    EXPECT_EQ(asked.defaultExt, "dtm");
    EXPECT_EQ(asked.filters.size(), 2);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown.at(0).text, "Are you sure you want to replace existing file?");
    EXPECT_EQ(fakeMessages().shown.at(0).title, "Save Template");
    EXPECT_EQ(fakeMessages().shown.at(0).defaultButton, MsgResult::No);
    EXPECT_EQ(testFile::bytes(data.file(QStringLiteral("Other.dtm"))), "other");
    EXPECT_EQ(w->windowTitle(), "Template: Invoice.dtm");
    EXPECT_EQ(w->design().currentFile, data.file(QStringLiteral("Invoice.dtm")));

    // Yes replaces it with the design, byte for byte what was read.
    fakeDialogs().files.push_back(QStringList{data.file(QStringLiteral("Other.dtm"))});
    fakeMessages().answers.push_back(MsgResult::Yes);
    w->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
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
    testFile::put(data.file(QStringLiteral("Product.dtm")),
                  "\"document\",\"Product\"\r\n\"main\",\"footer\",1500,5000,-2147483634,\"\"\r\n"
                  "\"picFooter\",\"shape\",1,10,20,300,400,16777215,0,0,4,1,2,1,\"\"\r\n");
    auto w = open({"Product", "Product", QString(), QString()});
    EXPECT_EQ(w->windowTitle(), "Template: Product.dtm");
    EXPECT_EQ(w->canvas()->bandItem(TemplateBand::Footer)->pos().y(), 0);
    EXPECT_FALSE(w->canvas()->bandItem(TemplateBand::Head)->isVisible());
    w->grab().save(testOutputDir() + QStringLiteral("/template-designer-label.png"));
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
    w->selectElement(TemplateDocument::Ref{TemplateElementKind::Field, 0});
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
    QTest::mouseClick(w->tool(3), Qt::LeftButton);
    EXPECT_EQ(w->design().currentTool, "field");
    QTest::mouseClick(w->tool(5), Qt::LeftButton);
    EXPECT_EQ(w->design().currentTool, "barcode");
    EXPECT_FALSE(w->tool(3)->isChecked());
    EXPECT_EQ(w->tool(0)->toolTip(), "Text Caption");

    QLineEdit* grid = w->gridBox();
    for (const auto& [text, step] : {std::pair{"2.5", 141}, std::pair{"abc", 141}, std::pair{"2", 113}}) {
        grid->setFocus();
        grid->selectAll();
        QTest::keyClicks(grid, QString::fromLatin1(text));
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(w->design().gridStep(), step) << text;
    }

    QTest::mouseClick(w->unitButton(), Qt::LeftButton);
    EXPECT_EQ(w->unitButton()->text(), "cm");
    EXPECT_EQ(w->ruler(Qt::Horizontal)->unit(), 567);

    // F1: the page of the designer's help context (a document list sets none).
    QDir().mkpath(data.file(QStringLiteral("help")));
    testFile::put(data.file(QStringLiteral("help/1019.htm")), "<html></html>");
    QTest::keyClick(w.get(), Qt::Key_F1);
    ASSERT_EQ(fakeDesktop().opened.size(), 1);
    EXPECT_EQ(fakeDesktop().opened.at(0), QUrl::fromLocalFile(data.file(QStringLiteral("help/1019.htm"))));
}

TEST_F(DesignerWindow, AFailedSaveIsReportedAndTheChangeStays)
{
    testFile::put(data.file(QStringLiteral("Invoice.dtm")), fixtureTemplate(data));
    auto w = open({"Invoice", "Invoice", QString(), QString()});
    ASSERT_TRUE(w->design().dragDivider(TemplateDesign::Divider::Head, 1500));
    fakeDialogs().files.push_back(QStringList{data.file(QStringLiteral("no/such/New.dtm"))});
    w->menuItem(QStringLiteral("mnuSaveAs"))->trigger();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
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
    EXPECT_FALSE(across->isVisible());
    // A page wider than the frame: the bar shows, its range ends 400 twips past the page.
    ASSERT_TRUE(w->design().dragDivider(TemplateDesign::Divider::PageWidth, 30000));
    canvas->arrangeBands();
    QTest::qWait(20);
    ASSERT_TRUE(across->isVisible());
    const double perPixel = canvas->twipsPerPixel();
    EXPECT_NEAR(across->maximum() * perPixel, TemplateDesign::scrollMaximum(30000, qRound(canvas->frameSize().width())),
                perPixel);
    across->setValue(100);
    EXPECT_NEAR(canvas->pageOrigin().x(), -100 * perPixel, 0.01);
    // The page width divider dragged in the frame of the scrolled page.
    const QGraphicsRectItem* widthDivider = canvas->dividerItem(TemplateDesign::Divider::PageWidth);
    EXPECT_EQ(widthDivider->rect().left(), 30000);
    const QImage before = w->ruler(Qt::Horizontal)->grab().toImage();
    across->setValue(0);
    EXPECT_NE(w->ruler(Qt::Horizontal)->grab().toImage(), before);
}

TEST(ShapeMControl, AResizeTakesTheSizeAndTellsTheContainerOnce)
{
    ShapeM shape;
    int told = 0;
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
    const int dividerTop = design.dividerTop(2);
    const double x = 1000;
    // Grab the divider 45 twips below its edge, a right-button drag.
    mouse(canvas, QEvent::MouseButtonPress, QPointF(x, dividerTop + 45), Qt::RightButton);
    mouse(canvas, QEvent::MouseMove, QPointF(x, dividerTop + 45 + 300), Qt::RightButton);
    mouse(canvas, QEvent::MouseButtonRelease, QPointF(x, dividerTop + 45 + 300), Qt::RightButton);
    const double perPixel = canvas->twipsPerPixel();
    EXPECT_NEAR(design.bandHeight(TemplateBand::Item), 600, 2 * perPixel);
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
    w->resize(900, 500);
    QTest::qWait(20);
    const QImage shot = w->grab().toImage();
    shot.save(testOutputDir() + QStringLiteral("/template-designer.png"));
    const QImage page = w->canvas()->viewport()->grab().toImage();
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
    bool red = false;
    for (double x = 200; x < 1748 && !red; x += 5) {
        const QColor c = at(x, 400 + 150);
        red = c.red() > 150 && c.green() < 100;
    }
    EXPECT_TRUE(red) << "no field text";
    // The line across the item head band, the frame's top edge on the item band.
    EXPECT_TRUE(darkAlong(3000, 3100, design.bandTop(TemplateBand::ItemHead) + 100)) << "no line";
    EXPECT_TRUE(darkAlong(3000, 3100, design.bandTop(TemplateBand::Item))) << "no frame";
    EXPECT_FALSE(darkAlong(3000, 3100, design.bandTop(TemplateBand::Item) + 150)) << "frame filled";
}
