/*
 * Drives the barcode properties dialog as a clerk would, by mouse and keys, through
 * BarcodeProperties::edit, and checks what ends up in the design's barcode element. The
 * BarcodeDialog fixture builds a design holding one Code39 barcode in the footer. Its edit helper
 * queues a handler with fakeModal() that shows the dialog, lets the test's lambda work it and
 * returns the dialog's result. After each call the queue must be empty, so the command has to have
 * opened the dialog. dump flattens the stored attributes, so a test can compare an element before
 * and after.
 */
#include "fakes.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "templates/ui/barcodeproperties.h"
#include "templates/ui/frmbarcode.h"
#include "templates/templatedesign.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every attribute of a barcode element, to see that nothing moved.
QString dump(const TemplateBarcode& e)
{
    // The fields are joined with '|' so that two dumps compare as one string, and a changed
    // attribute shows up in its own slot.
    return QStringList{QString::number(e.top),   QString::number(e.left),   QString::number(e.height),
                       QString::number(e.width), e.token,                   e.typeName,
                       e.textMarker,             QString::number(e.orientation), e.code,
                       e.caption,                e.fontName,                QString::number(e.fontSize)}
        .join(u'|');
}

// A click where a user clicks an option or a check box: on its mark.
void tick(QAbstractButton* b)
{
    // x = 6 lands on the indicator at the button's left edge. A real press and release then goes
    // through the widget's own mouse handling, so the same signals fire as for a user.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

void retype(QLineEdit* box, const QString& text)
{
    // Ctrl+A selects the whole text and Delete clears it. The new text is then typed key by key,
    // as a user would enter it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// A product label design with one barcode in its footer, whose field table
// lists "Product Code" (row 1), "POrder Description" (row 3) and others.
class BarcodeDialog : public ::testing::Test {
protected:
    BarcodeDialog()
    {
        // Sizes are in twips at 567 to the centimetre: 567, 1134, 1701 and 2835 are 10, 20, 30 and
        // 50 mm, which the dialog shows as "10.00" and so on.
        TemplateBarcode e = TemplateDesign::barcodePattern();
        e.band = TemplateBand::Footer;
        e.top = 567;
        e.left = 1134;
        e.height = 1701;
        e.width = 2835;
        e.typeName = QStringLiteral("Code39");
        e.code = QStringLiteral("12345");
        design.document().addBarcode(e);
    }
    // A reference into the document's list, so a test can set attributes before edit and read the
    // stored result after it. Index 0 is the element that the constructor added, the same one that
    // ref names.
    TemplateBarcode& element() { return design.document().barcodes[0]; }

    // Runs the properties command; `user` works the shown dialog as a clerk
    // would and closes it.
    bool edit(const std::function<void(frmBarCode&)>& user)
    {
        // The handler runs while BarcodeProperties::edit is still on the stack, so capturing
        // `user` by reference stays valid. Any other dialog type fails the test and is answered as
        // Rejected.
        fakeModal().handlers.push_back([&](QDialog& d) {
            auto* dialog = dynamic_cast<frmBarCode*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            // The dialog is shown and exposed first, so the clicks hit laid-out, visible widgets
            // and its frame geometry can be checked.
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            user(*dialog);
            // result() carries whatever the user lambda did: OK, Cancel or the close box.
            return dialog->result();
        });
        // The return value reports whether the design changed.
        const bool changed = BarcodeProperties::edit(design, ref, &owner);
        EXPECT_TRUE(fakeModal().handlers.empty());
        return changed;
    }

    Fakes fakes;
    QWidget owner;
    TemplateDesign design{QStringLiteral("Product")};
    TemplateDocument::Ref ref{TemplateElementKind::Barcode, 0};
};

}

TEST(NumberBarCode, GivesTheOptionOfEachStoredNameAndCode39ForAnyOther)
{
    const struct {
        const char* name;
        int option;
    } cases[] = {{"EAN13", 0},  {"ean8", 1},    {"UpcA", 2}, {"UPCE", 3},    {"itf", 4},   {"Code25", 5},
                 {"CODE39", 6}, {"Code128", 7}, {"CodaBar", 8}, {"msi", 9},  {"PostNet", 10},
                 {"", 6},       {"QR", 6},      {" EAN13", 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(BarcodeProperties::NumberBarCode(QString::fromLatin1(c.name)), c.option) << c.name;
        // Only names with an option of their own go back and forth through storedName. The
        // fallback rows ("", "QR", " EAN13") give 6, whose stored name is Code39, so they are
        // skipped. Both sides are compared in upper case, because the case of the stored spelling
        // is not what is being checked.
        if (c.option != 6 || QByteArray(c.name).toUpper() == "CODE39") {
            EXPECT_EQ(BarcodeProperties::storedName(c.option).toUpper(), QString::fromLatin1(c.name).toUpper());
        }
    }
    EXPECT_EQ(BarcodeProperties::storedName(-1), "");
    EXPECT_EQ(BarcodeProperties::storedName(11), "");
}

TEST_F(BarcodeDialog, ShowsItsControlsWithTheirCaptionsAndNames)
{
    // The owner gets a known place and size so that the dialog's centring over it can be measured.
    owner.setGeometry(40, 40, 720, 520);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    edit([&](frmBarCode& d) {
        EXPECT_EQ(d.windowTitle(), "Bar Code Properties");
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The frames' centres must lie within 4 pixels of each other, counted as a Manhattan
        // distance.
        EXPECT_LE((d.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 4)
            << d.frameGeometry().width() << "x" << d.frameGeometry().height();
        EXPECT_EQ(d.optCodeText[0]->text(), "Code Constant");
        EXPECT_EQ(d.optCodeText[1]->text(), "Code from data field");
        EXPECT_EQ(d.chkWCode->text(), "Not show text  Code");
        EXPECT_EQ(d.fraBarCodeType->title(), "Bar Code Type");
        const char* captions[] = {"EAN 13", "EAN 8", "UPC A", "UPC E", "ITF", "CODE 25",
                                  "CODE 39", "CODE 128", "CODABAR", "MSI", "POSTNET"};
        for (int i = 0; i < BarcodeProperties::OptionCount; ++i)
            EXPECT_EQ(d.optBarCode[i]->text(), captions[i]);
        EXPECT_EQ(d.fraOrientation->title(), "Orientation");
        EXPECT_FALSE(d.fraOrientation->isVisible());
        EXPECT_EQ(d.Option1[0]->text(), "Vertical bars");
        EXPECT_EQ(d.Option1[1]->text(), "Horisontal bars");
        EXPECT_EQ(d.cmdOk->text(), "&OK");
        EXPECT_EQ(d.cmdCancel->text(), "&Cancel");
        for (auto [box, caption] : {std::pair{d.txtHeight, "Height"}, {d.txtWidth, "Width"}, {d.txtTop, "Top"},
                                    {d.txtLeft, "Left"}})
            EXPECT_EQ(box->accessibleName(), caption);
        // Every widget that a user can reach must carry an accessible name.
        for (QWidget* w : d.findChildren<QWidget*>())
            if (AccessibleNames::isReachable(*w)) {
                EXPECT_TRUE(AccessibleNames::isNamed(*w)) << qPrintable(w->objectName());
            }
        // Filled from the element: millimetres with two decimals.
        EXPECT_TRUE(d.optBarCode[6]->isChecked());
        EXPECT_TRUE(d.optCodeText[0]->isChecked());
        EXPECT_EQ(d.txtCode->text(), "12345");
        EXPECT_EQ(d.txtHeight->text(), "30.00");
        EXPECT_EQ(d.txtWidth->text(), "50.00");
        EXPECT_EQ(d.txtTop->text(), "10.00");
        EXPECT_EQ(d.txtLeft->text(), "20.00");
        // The first entry is blank, followed by the captions of the field table. Since the element
        // holds a constant (it has no token), no entry is selected.
        EXPECT_EQ(d.cmbField->count(), 12);
        EXPECT_EQ(d.cmbField->itemText(0), "");
        EXPECT_EQ(d.cmbField->itemText(1), "Product Code");
        EXPECT_EQ(d.cmbField->currentIndex(), -1);
        d.cmdCancel->click();
    });
}

TEST_F(BarcodeDialog, AnEmptySymbologyOpensOnCode39AndOkStoresIt)
{
    // With no symbology stored, the dialog falls back to option 6. OK then writes "Code39" and
    // marks the design changed.
    element().typeName.clear();
    EXPECT_TRUE(edit([](frmBarCode& d) {
        EXPECT_TRUE(d.optBarCode[6]->isChecked());
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    }));
    EXPECT_EQ(element().typeName, "Code39");
    EXPECT_TRUE(design.designChanged);
}

TEST_F(BarcodeDialog, OkAppliesWhatWasTyped)
{
    EXPECT_TRUE(edit([](frmBarCode& d) {
        // The spaces around the code are trimmed when it is stored.
        retype(d.txtCode, QStringLiteral("  4006381333931 "));
        tick(d.optBarCode[0]);
        // Ticking "Not show text" stores the marker "R1", and unticking it later clears the
        // marker.
        tick(d.chkWCode);
        // 40 mm × 56.7 twips = 2268. The untouched height and left keep 1701 and 1134.
        retype(d.txtWidth, QStringLiteral("40"));
        retype(d.txtTop, QStringLiteral("0"));
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    }));
    const TemplateBarcode& e = element();
    EXPECT_EQ(e.code, "4006381333931");
    EXPECT_EQ(e.typeName, "EAN13");
    EXPECT_EQ(e.textMarker, "R1");
    EXPECT_EQ(e.width, 2268);
    EXPECT_EQ(e.top, 0);
    EXPECT_EQ(e.height, 1701);
    EXPECT_EQ(e.left, 1134);
    EXPECT_EQ(e.orientation, 50);
    EXPECT_EQ(e.token, "");
    EXPECT_TRUE(fakeMessages().shown.isEmpty());

    // And the box shows again unticked when the marker goes.
    EXPECT_TRUE(edit([](frmBarCode& d) {
        EXPECT_TRUE(d.chkWCode->isChecked());
        EXPECT_TRUE(d.optBarCode[0]->isChecked());
        tick(d.chkWCode);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    }));
    EXPECT_EQ(element().textMarker, "");
}

TEST_F(BarcodeDialog, SizeBoxesTakeNumbersAndLeaveTheValueForAnythingElse)
{
    const struct {
        const char* typed;
        double height;
    } cases[] = {
        {"abc", 1701},      // letters keep the height
        {"12.5", 709},      // 708.75 twips, kept whole as the file keeps them
        {"", 1701},         // an emptied box too
        {" 7 ", 397},       // 396.9
        {"1e300", 1701},    // a size no template can hold
    };
    // 56.7 twips to the millimetre: 12.5 mm gives 708.75, stored rounded as 709. Text that does
    // not parse, or a size too large, leaves 1701.
    for (const auto& c : cases) {
        // Reset on each round, so a case never starts from the height the previous case stored.
        element().height = 1701;
        edit([&](frmBarCode& d) {
            retype(d.txtHeight, QString::fromLatin1(c.typed));
            QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        });
        EXPECT_EQ(element().height, c.height) << c.typed;
        // The width box is not touched, so it must come back as 2835.
        EXPECT_EQ(element().width, 2835) << c.typed;
    }
}

TEST_F(BarcodeDialog, DataFieldEntries)
{
    // A bound element opens on its field, found by its caption trimmed and
    // case-blind.
    element().token = QStringLiteral("aProductCode");
    // The stored caption is matched trimmed and ignoring case, and OK writes back the field's own
    // spelling.
    element().caption = QStringLiteral(" product code ");
    edit([](frmBarCode& d) {
        EXPECT_TRUE(d.optCodeText[1]->isChecked());
        EXPECT_EQ(d.cmbField->currentText(), "Product Code");
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(element().token, "aProductCode");
    EXPECT_EQ(element().caption, "Product Code");

    // The empty entry with "Code from data field" stores a constant.
    edit([](frmBarCode& d) {
        // Key_Up moves from row 1 to the blank row 0, with "Code from data field" still selected.
        QTest::keyClick(d.cmbField, Qt::Key_Up);
        EXPECT_EQ(d.cmbField->currentIndex(), 0);
        EXPECT_TRUE(d.optCodeText[1]->isChecked());
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(element().token, "");
    EXPECT_EQ(element().caption, "");
    EXPECT_EQ(element().code, "12345");

    // Picking a field from a constant selects "Code from data field"; the
    // token is that of the field's row.
    edit([](frmBarCode& d) {
        EXPECT_TRUE(d.optCodeText[0]->isChecked());
        // Typing into the combo selects the first entry starting with "POr". Picking a field
        // switches the option to "Code from data field" by itself.
        QTest::keyClicks(d.cmbField, QStringLiteral("POr"));
        EXPECT_EQ(d.cmbField->currentText(), "POrder Description");
        EXPECT_TRUE(d.optCodeText[1]->isChecked());
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    // The token is the one in the field's row of the table; it is not built from the caption.
    EXPECT_EQ(element().token, "aPODescription");
    EXPECT_EQ(element().caption, "POrder Description");

    // A field chosen and then "Code Constant" clicked: the constant.
    edit([](frmBarCode& d) {
        // Ticking the constant option drops the field, even though a field is still selected in
        // the combo.
        tick(d.optCodeText[0]);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(element().token, "");
    EXPECT_EQ(element().caption, "");
}

TEST_F(BarcodeDialog, TurnedBarsFromAFileStayTurned)
{
    element().orientation = 51;
    edit([](frmBarCode& d) {
        EXPECT_TRUE(d.Option1[1]->isChecked());
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    });
    EXPECT_EQ(element().orientation, 51);
    // Any other turned value is kept turned, as 51.
    element().orientation = 7;
    edit([](frmBarCode& d) { QTest::mouseClick(d.cmdOk, Qt::LeftButton); });
    EXPECT_EQ(element().orientation, 51);
}

TEST_F(BarcodeDialog, CancelAndTheCloseBoxChangeNothing)
{
    element().token = QStringLiteral("aProductCode");
    element().caption = QStringLiteral("Product Code");
    element().textMarker = QStringLiteral("R1");
    const QString before = dump(element());
    auto typeEverything = [](frmBarCode& d) {
        retype(d.txtCode, QStringLiteral("999"));
        retype(d.txtHeight, QStringLiteral("5"));
        retype(d.txtLeft, QStringLiteral("5"));
        tick(d.optBarCode[7]);
        tick(d.chkWCode);
        tick(d.optCodeText[0]);
    };
    // Every control is changed first, so that a leak of any one of them into the element would
    // show in dump.
    EXPECT_FALSE(edit([&](frmBarCode& d) {
        typeEverything(d);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(dump(element()), before);
    EXPECT_FALSE(design.designChanged);

    EXPECT_FALSE(edit([&](frmBarCode& d) {
        typeEverything(d);
        EXPECT_TRUE(d.close());
        EXPECT_FALSE(d.isVisible());
        // The close box leaves pbChange false, as Cancel does.
        EXPECT_FALSE(d.pbChange);
    }));
    EXPECT_EQ(dump(element()), before);
    EXPECT_FALSE(design.designChanged);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}

TEST_F(BarcodeDialog, OnlyABarcodeOpensTheDialog)
{
    design.document().addLabel(TemplateDesign::labelPattern());
    // A label, or a barcode index beyond the list, is refused before any dialog is run.
    EXPECT_FALSE(BarcodeProperties::edit(design, {TemplateElementKind::Label, 0}, &owner));
    EXPECT_FALSE(BarcodeProperties::edit(design, {TemplateElementKind::Barcode, 1}, &owner));
    EXPECT_TRUE(fakeModal().ran.isEmpty());
}

TEST_F(BarcodeDialog, ARefusedConstantIsReportedOnceWhenConfirmed)
{
    EXPECT_TRUE(edit([](frmBarCode& d) {
        // "12AB" is not a valid EAN13 code, so OK produces one message.
        retype(d.txtCode, QStringLiteral("12AB"));
        tick(d.optBarCode[0]);
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    }));
    // The values are taken all the same, so the clerk can mend the code.
    EXPECT_EQ(element().code, "12AB");
    EXPECT_EQ(element().typeName, "EAN13");
    EXPECT_TRUE(design.designChanged);
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_FALSE(fakeMessages().shown.at(0).text.isEmpty());

    // A bound element prints its field's value: its stand-in constant is not
    // checked.
    fakeMessages().shown.clear();
    element().token = QStringLiteral("aProductCode");
    element().caption = QStringLiteral("Product Code");
    // A bound element is not checked, so nothing is shown, and its token survives the plain OK.
    edit([](frmBarCode& d) { QTest::mouseClick(d.cmdOk, Qt::LeftButton); });
    EXPECT_EQ(element().token, "aProductCode");
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
}
