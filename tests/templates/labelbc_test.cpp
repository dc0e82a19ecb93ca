#include "fakes.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/dialogs/ui/statusline.h"
#include "app/dialogs/ui/qtmessageservice.h"
#include "app/services/ui/currentprinter.h"
#include "printing/ui/previewwindow.h"
#include "templates/labels/ui/labelbarsview.h"
#include "templates/labels/ui/labelbc.h"
#include "templates/labels/labelbclogic.h"
#include "templates/labels/labelsheet.h"
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QPrinter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {
// The wizard as an opener makes it, shown.
std::unique_ptr<LabelBC> openWizard(const QString& code, const QString& description, const QString& price)
{
    LabelBC::install();
    std::unique_ptr<QDialog> d = WindowRegistry::create(OpenLabelWizard{code, description, price}, nullptr);
    auto* w = dynamic_cast<LabelBC*>(d.get());
    EXPECT_NE(w, nullptr);
    d.release();
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return std::unique_ptr<LabelBC>(w);
}

// The program's own boxes, each answered OK a moment after it shows, as a
// person would: they take the focus from the box being typed into. Every
// text is recorded; past a handful the boxes stop showing (a loop ends).
class RealBoxes : public FakeMessageService {
protected:
    MsgResult present(const MessageRequest& request) override
    {
        FakeMessageService::present(request);
        if (shown.size() > 5)
            return MsgResult::Ok;
        QTimer::singleShot(100, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        return m_real.show(request);
    }

private:
    QtMessageService m_real;
};

// Types into the quantity box and chooses Print from it with Alt+P, by key
// or by a click on Print, then again once more if no preview showed; what
// each press gave the preview (-1: none showed), the box after the first.
struct TwoPrints {
    int first = -1;
    QString shownAfterFirst;
    int second = -1;
};

TwoPrints typeAndPrint(LabelBC& w, QLineEdit* quantity, const QString& text, bool byClick = false)
{
    quantity->setFocus();
    quantity->selectAll();
    QTest::keyClicks(quantity, text);
    TwoPrints p;
    int* labels = &p.first;
    fakeModal().handlers.push_back([&](QDialog&) {
        *labels = w.logic().sheet()->labels();
        return 0;
    });
    const auto print = [&] {
        if (byClick)
            QTest::mouseClick(w.button(QStringLiteral("cmdType")), Qt::LeftButton);
        else
            QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
        // A mnemonic clicks its button a moment later; a box the rules show comes first.
        (void)QTest::qWaitFor([&] { return *labels >= 0; }, 1000);
    };
    print();
    p.shownAfterFirst = quantity->text();
    if (p.first < 0) {
        labels = &p.second;
        print();
    }
    fakeModal().handlers.clear();
    return p;
}

// Types into a box as the user does and leaves it with Return.
void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}
}

TEST(LabelBCTest, TheWizardOpensWithTheOpenersValues)
{
    auto w = openWizard(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
    EXPECT_EQ(w->windowTitle(), "Label Wizard");
    EXPECT_EQ(w->description()->toPlainText(), "Blue widget");
    EXPECT_EQ(w->box(QStringLiteral("txtSalesPrice"))->text(), " 4.80 ");
    EXPECT_EQ(w->box(QStringLiteral("txtDataEnCode"))->text(), "A-100");
    EXPECT_EQ(w->box(QStringLiteral("txtDataEnCode"))->maxLength(), 20);
    EXPECT_TRUE(w->option(6)->isChecked());
    EXPECT_EQ(w->option(6)->text(), "CODE 39");
    EXPECT_EQ(w->statusLine()->Stext(), "Create any label");
    for (const char* name : {"txtBarCodeHeight", "txtLabelHeight", "txtMargin", "txtBarCodeLength", "txtLabelLength",
                             "txtQuantity"})
        EXPECT_FALSE(w->box(QString::fromLatin1(name))->accessibleName().isEmpty()) << name;
    EXPECT_EQ(w->box(QStringLiteral("txtLabelLength"))->text(), "60");
    EXPECT_FALSE(w->check(QStringLiteral("chkRounded"))->isVisibleTo(w.get()));
    // The label at real size: 60 mm across at the screen's resolution.
    const double perPixel = 1440.0 / w->logicalDpiX();
    EXPECT_NEAR(w->outline()->width(), 3402 / perPixel, 1);
    EXPECT_NEAR(w->bars()->width(), 2268 / perPixel, 1);
    EXPECT_TRUE(w->bars()->isVisible());
}

// Typing into the boxes and clicking the switches runs the rules and lays
// the label out again.
TEST(LabelBCTest, BoxesAndSwitchesLayTheLabelOutAgain)
{
    auto w = openWizard(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
    type(w->box(QStringLiteral("txtLabelHeight")), QStringLiteral("5"));
    EXPECT_EQ(w->box(QStringLiteral("txtLabelHeight"))->text(), "10");
    EXPECT_EQ(w->logic().values().mbLHeight, 567);

    type(w->box(QStringLiteral("txtBarCodeLength")), QStringLiteral("70"));
    EXPECT_EQ(w->box(QStringLiteral("txtBarCodeLength"))->text(), "50");

    type(w->box(QStringLiteral("txtQuantity")), QStringLiteral("3"));
    QTest::mouseClick(w->check(QStringLiteral("chkTwoCol")), Qt::LeftButton);
    EXPECT_TRUE(w->check(QStringLiteral("chkTwoCol"))->isChecked());
    EXPECT_EQ(w->box(QStringLiteral("txtQuantity"))->text(), "4");
    type(w->box(QStringLiteral("txtQuantity")), QStringLiteral("1"));
    EXPECT_FALSE(w->check(QStringLiteral("chkTwoCol"))->isChecked());

    QTest::mouseClick(w->check(QStringLiteral("chkWBarCode")), Qt::LeftButton);
    EXPECT_FALSE(w->bars()->isVisible());
    EXPECT_EQ(w->logic().values().mbBHeight, 0);

    QTest::mouseClick(w->option(7), Qt::LeftButton);
    EXPECT_EQ(w->logic().values().TypeOfBarCode, 1);
    type(w->box(QStringLiteral("txtMargin")), QStringLiteral("abc"));
    EXPECT_EQ(w->box(QStringLiteral("txtMargin"))->text(), "1");
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

// The font button edits the box last entered: its font, and the room the
// price line takes.
TEST(LabelBCTest, TheFontButtonChangesTheBoxLastEntered)
{
    auto w = openWizard(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
    QLineEdit* price = w->box(QStringLiteral("txtSalesPrice"));
    QTest::mouseClick(price, Qt::LeftButton);
    price->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(w->logic().fontTarget(), LabelBCLogic::FontTarget::Price);
    CommonDialogs::FontChoice chosen;
    chosen.name = QStringLiteral("Courier New");
    chosen.pointSizeTenths = 120;
    chosen.weight = 700;
    fakeDialogs().fonts.push_back(chosen);
    QTest::mouseClick(w->button(QStringLiteral("cmdFont")), Qt::LeftButton);
    ASSERT_EQ(fakeDialogs().fontStarts.size(), 1);
    EXPECT_EQ(fakeDialogs().fontStarts[0].pointSizeTenths, 80);
    EXPECT_EQ(w->logic().form().priceFont.name, "Courier New");
    EXPECT_TRUE(w->logic().form().priceFont.bold);
    EXPECT_EQ(w->logic().values().mbPHeight, 384);
    EXPECT_EQ(price->font().pointSizeF(), 12);

    // A cancel changes nothing.
    fakeDialogs().fonts.push_back(std::nullopt);
    QTest::mouseClick(w->button(QStringLiteral("cmdFont")), Qt::LeftButton);
    EXPECT_EQ(w->logic().form().priceFont.size, 12);
    EXPECT_DOUBLE_EQ(w->logic().form().descriptionFont.size, 8.25);
}

// Page Setup on the program's printer decides the page the label must fit,
// and Print shows the sheet in the label preview.
TEST(LabelBCTest, PageSetupAndPrint)
{
    auto w = openWizard(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
    fakeDialogs().pageSetups.push_back(true);
    QTest::mouseClick(w->button(QStringLiteral("cmdPageSetup")), Qt::LeftButton);
    EXPECT_EQ(fakeDialogs().pageSetups.size(), 0u);

    type(w->box(QStringLiteral("txtQuantity")), QStringLiteral("12"));
    QTest::mouseClick(w->check(QStringLiteral("chkTwoCol")), Qt::LeftButton);
    currentPrinter().setPageSize(QPageSize(QPageSize::Letter));
    currentPrinter().setPageOrientation(QPageLayout::Portrait);
    QString pages;
    fakeModal().handlers.push_back([&](QDialog& d) {
        auto* p = qobject_cast<PreviewWindow*>(&d);
        EXPECT_NE(p, nullptr);
        if (p)
            pages = p->pageBox()->text();
        return 0;
    });
    QTest::mouseClick(w->button(QStringLiteral("cmdType")), Qt::LeftButton);
    EXPECT_EQ(pages, "1 / 2");
    QTest::mouseClick(w->button(QStringLiteral("cmdClose")), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

// A quantity beyond what a print may make is said and brought down to the
// most, whether the box is left or Print is chosen straight from it; the
// sheet never holds more labels than that.
TEST(LabelBCTest, AQuantityBeyondTheMostIsSaidAndBroughtDown)
{
    auto w = openWizard(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
    QLineEdit* quantity = w->box(QStringLiteral("txtQuantity"));
    const QString most = QString::number(LabelLayout::MaxQuantity);
    const struct {
        const char* typed;
        bool said;
        const char* kept;
    } cases[] = {
        {"3000000000", true, nullptr}, // beyond a 32-bit count
        {"1e8", true, nullptr},
        {"1001", true, nullptr},
        {"1000", false, "1000"},
        {"999", false, "999"},
    };
    for (const auto& c : cases) {
        fakeMessages().shown.clear();
        type(quantity, QString::fromLatin1(c.typed));
        // The box's message waits until the leaving is over.
        QCoreApplication::processEvents();
        EXPECT_EQ(quantity->text(), c.kept ? QString::fromLatin1(c.kept) : most) << c.typed;
        EXPECT_EQ(fakeMessages().texts(), c.said ? QStringList{LabelBCLogic::tooManyText()} : QStringList()) << c.typed;
        EXPECT_LE(w->logic().sheet()->labels(), LabelLayout::MaxQuantity) << c.typed;
    }
    EXPECT_TRUE(LabelBCLogic::tooManyText().contains(most));

    // Print with the quantity still being typed, by its key and by a click:
    // the message and the box showing the most, no preview; Print again
    // previews the most.
    for (const bool byClick : {false, true}) {
        fakeMessages().shown.clear();
        const TwoPrints p = typeAndPrint(*w, quantity, QStringLiteral("50000"), byClick);
        EXPECT_EQ(fakeMessages().texts(), QStringList{LabelBCLogic::tooManyText()}) << byClick;
        EXPECT_EQ(p.first, -1) << byClick;
        EXPECT_EQ(p.shownAfterFirst, most) << byClick;
        EXPECT_EQ(p.second, LabelLayout::MaxQuantity) << byClick;
    }
}

// "1e8" typed and Print chosen from the box through a real box: the bound is
// set and said once, answered, and no preview shows; the box taking the
// focus runs the box's rule again but that finds the most. Print again lays
// the sheet out with the most.
TEST(LabelBCTest, PrintBeyondTheMostSaysSoOnceThoughTheBoxTakesTheFocus)
{
    auto w = openWizard(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
    QLineEdit* quantity = w->box(QStringLiteral("txtQuantity"));
    // The test's fakes come back whatever happens.
    struct Restore {
        std::unique_ptr<MessageService> fake = std::move(appContext().messages);
        ~Restore() { appContext().messages = std::move(fake); }
    } restore;
    appContext().messages = std::make_unique<RealBoxes>();
    const TwoPrints p = typeAndPrint(*w, quantity, QStringLiteral("1e8"));
    // Whatever leaving the box still brings has had its time.
    QTest::qWait(300);
    const QStringList said = fakeMessages().texts();
    EXPECT_EQ(said, QStringList{LabelBCLogic::tooManyText()});
    EXPECT_EQ(quantity->text(), QString::number(LabelLayout::MaxQuantity));
    EXPECT_EQ(p.first, -1) << "a preview showed before the message was answered";
    EXPECT_EQ(p.shownAfterFirst, QString::number(LabelLayout::MaxQuantity));
    EXPECT_EQ(p.second, LabelLayout::MaxQuantity);

    // Left with Tab, the box says it once too, after the leaving is over.
    appContext().messages = std::make_unique<RealBoxes>();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    quantity->setFocus();
    quantity->selectAll();
    QTest::keyClicks(quantity, QStringLiteral("5000"));
    QTest::keyClick(quantity, Qt::Key_Tab);
    EXPECT_EQ(quantity->text(), QString::number(LabelLayout::MaxQuantity)) << "set before it is said";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fakeMessages().shown.isEmpty(); }, 3000));
    QTest::qWait(300);
    const QStringList tabbed = fakeMessages().texts();
    EXPECT_EQ(tabbed, QStringList{LabelBCLogic::tooManyText()});
    EXPECT_EQ(quantity->text(), QString::number(LabelLayout::MaxQuantity));
}

namespace {

// What a print of the wizard would lay out, and the box and messages around it.
struct Printed {
    QString box;
    int labels = -1;
    int rowsPerPage = -1;
    double inset = -1;
    QPointF secondRow;
    QStringList said;
    bool operator==(const Printed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Printed& p)
{
    return out << p.box.toStdString() << " labels " << p.labels << " rows/page " << p.rowsPerPage << " inset "
               << p.inset << " row 2 at " << p.secondRow.x() << "," << p.secondRow.y() << " said "
               << p.said.join(QLatin1Char('|')).toStdString();
}

Printed printed(const LabelSheet& sheet)
{
    return {QString(), sheet.labels(), sheet.rowsPerPage(), sheet.inset(), sheet.labelAt(1, 0), {}};
}

}

// Print chosen by its key from a box still being typed in prints what
// leaving that box with Tab would have laid out, its rule run once; when
// the rule changed the text, only once it has been seen.
TEST(LabelBCTest, PrintByItsKeyTakesTheBoxBeingTyped)
{
    const struct {
        const char* box;
        const char* typed;
        bool twoColumns;
    } cases[] = {
        {"txtLabelHeight", "25", false},
        {"txtLabelLength", "500", false}, // too long for the paper: bounded and said
        {"txtQuantity", "7", true},       // two columns take an even count
        {"txtMargin", "x", false},
        {"txtBarCodeHeight", "90", false},
    };
    currentPrinter().setPageSize(QPageSize(QPageSize::Letter));
    currentPrinter().setPageOrientation(QPageLayout::Portrait);
    for (const auto& c : cases) {
        const auto run = [&](bool byTab) {
            fakeMessages().shown.clear();
            auto w = openWizard(QStringLiteral("A-100"), QStringLiteral("Blue widget"), QStringLiteral("4.80"));
            if (c.twoColumns)
                QTest::mouseClick(w->check(QStringLiteral("chkTwoCol")), Qt::LeftButton);
            QLineEdit* box = w->box(QString::fromLatin1(c.box));
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            Printed p;
            if (byTab) {
                QTest::keyClick(box, Qt::Key_Tab);
                QCoreApplication::processEvents();
                p = printed(*w->logic().sheet());
            } else {
                bool shown = false;
                fakeModal().handlers.push_back([&](QDialog& d) {
                    // The sheet Print handed to the preview, as it was then.
                    auto* preview = qobject_cast<PreviewWindow*>(&d);
                    auto* sheet = preview ? dynamic_cast<const LabelSheet*>(&preview->logic().pages()) : nullptr;
                    EXPECT_NE(sheet, nullptr) << c.box;
                    if (sheet)
                        p = printed(*sheet);
                    shown = true;
                    return 0;
                });
                QTest::keyClick(w.get(), Qt::Key_P, Qt::AltModifier);
                // A text the rules changed stops the print: the clerk sees it first, then prints again.
                if (!QTest::qWaitFor([&] { return shown; }, 1000) && box->text() != QString::fromLatin1(c.typed))
                    QTest::keyClick(w.get(), Qt::Key_P, Qt::AltModifier);
                else
                    EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << c.box << ": printed a text the rules changed";
                EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 5000)) << c.box;
            }
            p.box = box->text();
            p.said = fakeMessages().texts();
            return p;
        };
        const Printed tabbed = run(true);
        EXPECT_EQ(run(false), tabbed) << c.box;
    }
}
