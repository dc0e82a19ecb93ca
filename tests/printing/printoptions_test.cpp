/*
 * Tests the print options dialogs (frmProperties for documents, frmPropPay for payments,
 * frmPropStatement for statements) by creating them through WindowRegistry the way editors and
 * lists ask for them, then driving them inside a faked modal run. Tests set up or inspect the
 * settings file at appState().iniPath() with small helpers; stored() returns "<missing>" for an
 * absent key, so an unwritten key can be told apart from an empty one. The act callback plays the
 * user and clicks OK or Cancel. run returns whatever result the dialog holds afterwards, so an OK
 * the dialog refused shows up as 0. Font and file answers are queued on the fake common dialogs
 * before the button that asks for them is clicked.
 */
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "programwiring.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "app/dialogs/commondlg.h"
#include "app/mainwindow/ui/frmmain.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/settings/inifile.h"
#include "fakes.h"
#include "printing/ui/frmprintoptions.h"
#include "printing/layoutsettings.h"
#include "printtesttools.h"
#include "testenv.h"
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Pairs = QList<QPair<QString, QString>>;
using FontChoice = CommonDialogs::FontChoice;

QByteArray iniBytes()
{
    return testFile::bytes(appState().iniPath());
}

void putIni(const QByteArray& text)
{
    testFile::put(appState().iniPath(), text);
}

QString stored(const QString& section, const QString& key)
{
    return IniFile(appState().iniPath()).read(section, key, QStringLiteral("<missing>"));
}

// Caption boxes and check boxes are looked up by type and index; a null return means the dialog
// has no such control for its kind.
QWidget* box(frmPrintOptions& d, int i) { return d.control({OptionControl::Type::Caption, i}); }
QCheckBox* tick(frmPrintOptions& d, int i)
{
    return qobject_cast<QCheckBox*>(d.control({OptionControl::Type::Check, i}));
}

// A caption box is either a single-line or a multi-line editor; anything else fails the test and
// yields an empty string.
QString textOf(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    ADD_FAILURE() << "no text box";
    return {};
}

void type(QWidget* w, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else
        ADD_FAILURE() << "no text box";
}

// Probes indices 0 to 39 and keeps the ones that have a caption box, which gives the set of boxes
// a dialog actually carries.
QSet<int> captionBoxesOf(frmPrintOptions& d)
{
    QSet<int> out;
    for (int i = 0; i < 40; ++i)
        if (box(d, i))
            out << i;
    return out;
}

class PrintOptions : public ::testing::Test {
protected:
    ProgramWiring wiring{windowSession()};

    // Creates the dialog of a window's family as the editors and lists do.
    std::unique_ptr<QDialog> create(const QString& window, const QString& kind)
    {
        using F = OpenPrintOptions::Family;
        OpenPrintOptions request;
        // The window name picks the family: frmPropPay gives Payments, frmPropStatement gives
        // Statement and any other name gives Documents; the kind is passed through unchanged.
        request.family = window == QLatin1String("frmPropPay")         ? F::Payments
                       : window == QLatin1String("frmPropStatement") ? F::Statement
                                                                     : F::Documents;
        request.kind = kind;
        std::unique_ptr<QDialog> d = WindowRegistry::create(request, nullptr);
        EXPECT_TRUE(d && d->objectName() == window) << window.toStdString();
        return d;
    }

    // Opens it modally; `act` plays the user while it is up.
    int run(QDialog& dialog, const std::function<void(frmPrintOptions&)>& act)
    {
        // The handler takes the place of the modal loop: it calls act and returns the result the
        // dialog holds afterwards, which stays 0 when OK refuses to close.
        fakeModal().handlers.push_back([act](QDialog& d) {
            auto* options = qobject_cast<frmPrintOptions*>(&d);
            if (!options) {
                ADD_FAILURE() << "not an options dialog: " << d.metaObject()->className();
                return int(QDialog::Rejected);
            }
            act(*options);
            return d.result();
        });
        return modalRunner().run(dialog);
    }

    int open(const QString& window, const QString& kind, const std::function<void(frmPrintOptions&)>& act)
    {
        // The dialog lives only for this call, so settings are checked afterwards through the file
        // rather than through the widgets.
        std::unique_ptr<QDialog> dialog = create(window, kind);
        return run(*dialog, act);
    }

    static void ok(frmPrintOptions& d) { d.button(QStringLiteral("cmdOk"))->click(); }
    static void cancel(frmPrintOptions& d) { d.button(QStringLiteral("cmdCancel"))->click(); }

    TempDataFolder folder;
};

}

TEST_F(PrintOptions, DocumentKindsHideAndShowTheirControls)
{
    using T = OptionControl::Type;
    // Controls whose visibility depends on the kind; each must exist for every document kind and
    // be hidden exactly when the case lists it.
    const QList<OptionControl> kindControls = {
        {T::Check, 3},  {T::Check, 4},      {T::Check, 8},       {T::Check, 13},   {T::Check, 14},
        {T::CalcTax, 2}, {T::TaxShipping, 2}, {T::TaxRate, 2},  {T::Tax2Tax1, 0}, {T::Caption, 23},
        {T::Caption, 24}, {T::Caption, 25}, {T::Caption, 26}};
    struct Case { const char* kind; QList<OptionControl> hidden; };
    const Case cases[] = {
        {"Invoice", {{T::Caption, 25}, {T::Caption, 26}}},
        {"Order", {{T::Caption, 25}, {T::Caption, 26}}},
        {"POrder", {{T::Caption, 25}}},
        {"Receiver", {{T::Check, 3}, {T::Check, 4}, {T::Check, 8}, {T::Check, 13}, {T::Check, 14},
                      {T::CalcTax, 2}, {T::TaxShipping, 2}, {T::TaxRate, 2}, {T::Tax2Tax1, 0},
                      {T::Caption, 23}, {T::Caption, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<QDialog> dialog = create("frmProperties", c.kind);
        auto& d = static_cast<frmPrintOptions&>(*dialog);
        for (const OptionControl& control : kindControls) {
            ASSERT_TRUE(d.control(control)) << int(control.type) << " " << control.index;
            EXPECT_EQ(d.control(control)->isHidden(), c.hidden.contains(control))
                << int(control.type) << " " << control.index;
        }
        // Caption 37 is hidden for every document kind.
        EXPECT_TRUE(box(d, 37)->isHidden());
    }
}

TEST_F(PrintOptions, HiddenControlsOfAReceivingListAreWrittenBackAsLoaded)
{
    // Receiver hides the controls of most of these keys, and their values must survive an OK
    // unchanged.
    putIni("[Receiver]\nCheck3=1\nCheck8=1\nCheck13=0\nLabel23=VAT:\nLabel24=VAT %:\n"
           "TaxRate=5\nTaxRate2=2.5\nCalcTax2=1\nTaxShipping2=1\nTax2Tax1=1\nLabel25=Arrived:\n");
    EXPECT_EQ(open("frmProperties", "Receiver", [](frmPrintOptions& d) {
                  EXPECT_EQ(textOf(box(d, 25)), "Arrived:");
                  ok(d);
              }),
              QDialog::Accepted);
    // Check4 and Check14 were absent and come back as 0, the unchecked state; every loaded value,
    // hidden or not, is written back as it was.
    const Pairs expected = {{"Check3", "1"}, {"Check4", "0"}, {"Check8", "1"}, {"Check13", "0"},
                            {"Check14", "0"}, {"Label23", "VAT:"}, {"Label24", "VAT %:"}, {"TaxRate2", "2.5"},
                            {"CalcTax2", "1"}, {"TaxShipping2", "1"}, {"Tax2Tax1", "1"}, {"TaxRate", "5"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored("Receiver", key), value) << key.toStdString();
}

TEST_F(PrintOptions, MissingCaptionsShowOneBlankAndABlankTitleTheKind)
{
    // Label9 is absent and Label6 is present but empty: the first shows and stores a single space,
    // and the second falls back to the kind name.
    putIni("[Order]\nLabel6=\nLabel3=Dated:\n");
    open("frmProperties", "Order", [](frmPrintOptions& d) {
        EXPECT_EQ(textOf(box(d, 9)), " ");
        EXPECT_EQ(textOf(box(d, 6)), "Order");
        EXPECT_EQ(textOf(box(d, 3)), "Dated:");
        ok(d);
    });
    EXPECT_EQ(printTest::writtenValue("Order", "Label9"), " ");
    EXPECT_EQ(stored("Order", "Label6"), "Order");
    EXPECT_EQ(stored("Order", "Label3"), "Dated:");
    // The layout then prints the blank where it printed its own default.
    EXPECT_TRUE(LayoutSettings::read(appState().iniPath(), "Order").caption(9).trimmed().isEmpty());
}

TEST_F(PrintOptions, OkOnAFreshSectionWritesTheDialogsDefaults)
{
    open("frmProperties", "Invoice", [](frmPrintOptions& d) {
        EXPECT_EQ(d.windowTitle(), "Invoice Options");
        // Only the first rate is typed; everything else OK writes is the dialog's own default.
        type(d.control({OptionControl::Type::TaxRate, 1}), "7.5");
        ok(d);
    });
    // Default sizes of fonts 1 to 6; each font is Arial with colour 0 and not bold.
    const char* sizes[] = {"12", "10", "8", "10", "8", "8"};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(stored("Invoice", LayoutSettings::fontKey(n, "Size")), sizes[n - 1]);
        EXPECT_EQ(stored("Invoice", LayoutSettings::fontKey(n, "Name")), "Arial");
        EXPECT_EQ(stored("Invoice", LayoutSettings::fontKey(n, "Color")), "0");
        EXPECT_EQ(stored("Invoice", LayoutSettings::fontKey(n, "Bold")), "False");
    }
    EXPECT_EQ(stored("Invoice", "TaxRate"), "7.5");
    // The untouched second rate is written as 0, while Check11 is not written at all.
    EXPECT_EQ(stored("Invoice", "TaxRate2"), "0");
    EXPECT_EQ(stored("Invoice", "Check11"), "<missing>");
    // The order in which the keys are written.
    const QList<QPair<QString, QString>> section = IniFile(appState().iniPath()).readSection("Invoice");
    QStringList keys;
    for (const auto& pair : section)
        keys << pair.first;
    EXPECT_EQ(keys.indexOf("Label0"), 0);
    EXPECT_LT(keys.indexOf("Label37"), keys.indexOf("Check0"));
    EXPECT_LT(keys.indexOf("Check14"), keys.indexOf("Font1Bold"));
    // Each font's seven keys are written together in this fixed order, and the seven tax keys
    // close the section.
    EXPECT_EQ(keys.mid(keys.indexOf("Font1Bold"), 7),
              (QStringList{"Font1Bold", "Font1Name", "Font1Size", "Font1Italic", "Font1Strikethru",
                           "Font1Underline", "Font1Color"}));
    EXPECT_EQ(keys.mid(keys.size() - 7),
              (QStringList{"TaxRate", "TaxRate2", "CalcTax", "CalcTax2", "TaxShipping", "TaxShipping2", "Tax2Tax1"}));
    // From now on the layout prints fonts 3, 5 and 6 at 8 points.
    EXPECT_EQ(LayoutSettings::read(appState().iniPath(), "Invoice").font(3).size, 8);
}

TEST_F(PrintOptions, ABadFirstRateWritesNothingAndKeepsTheDialogOpen)
{
    // An empty, a non-numeric and a blank first rate are each refused.
    for (const char* rate : {"", "abc", " "}) {
        SCOPED_TRACE(rate);
        // The comment line makes the later check byte-for-byte: a refused OK must leave the whole
        // file as it was, not just its values.
        putIni("; kept\n[Invoice]\nLabel0=Sold to:\nTaxRate=8\n");
        const QByteArray before = iniBytes();
        fakeMessages().shown.clear();
        const int result = open("frmProperties", "Invoice", [&](frmPrintOptions& d) {
            type(box(d, 0), "Customer:");
            type(d.control({OptionControl::Type::TaxRate, 1}), rate);
            ok(d);
            EXPECT_EQ(fakeMessages().texts(), QStringList{"Type mismatch"});
            // A result of 0 means OK did not close the dialog; the caption typed before stays in
            // its box and is saved by the mended OK.
            EXPECT_EQ(d.result(), 0);
            // Mended, the next OK saves everything.
            type(d.control({OptionControl::Type::TaxRate, 1}), "6");
            // Compared after mending but still before the second OK, so it shows that the refused
            // OK wrote nothing.
            EXPECT_EQ(iniBytes(), before);
            ok(d);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(stored("Invoice", "Label0"), "Customer:");
        EXPECT_EQ(stored("Invoice", "TaxRate"), "6");
    }
}

TEST_F(PrintOptions, AnEmptySecondRateIsStoredEmpty)
{
    open("frmProperties", "Order", [](frmPrintOptions& d) {
        // Unlike the first rate, an empty second rate passes the check and is stored as an empty
        // value.
        type(d.control({OptionControl::Type::TaxRate, 2}), "");
        ok(d);
    });
    EXPECT_EQ(stored("Order", "TaxRate2"), "");
}

TEST_F(PrintOptions, AFontButtonChangesItsSourceAndSiblingsOnlyWhenChosen)
{
    // The boxes that font 2 governs, and some boxes it does not.
    const QList<int> group = {3, 0, 1, 2, 4, 5, 9};
    const QList<int> others = {6, 11, 20, 30};
    // The fields, as the expected keys below show, are name, size in tenths of a point, weight,
    // italic, underline, strikethrough and colour; 145 tenths comes out as 14 points and weight
    // 700 as bold.
    FontChoice chosen{"Liberation Serif", 145, 700, true, true, false, 255};

    // Cancelled: nothing changes, nothing is stored differently.
    fakeDialogs().fonts.push_back(std::nullopt);
    open("frmProperties", "Invoice", [&](frmPrintOptions& d) {
        // With the font dialog cancelled, every box in the group keeps the font it had.
        const QFont before = box(d, 3)->font();
        d.button("cmdFont2")->click();
        for (int i : group)
            EXPECT_EQ(box(d, i)->font(), before) << i;
        ok(d);
    });
    // Font 2's defaults, size 10 and not bold, are written unchanged by that OK.
    EXPECT_EQ(stored("Invoice", "Font2Size"), "10");
    EXPECT_EQ(stored("Invoice", "Font2Bold"), "False");

    fakeDialogs().fonts.push_back(chosen);
    open("frmProperties", "Invoice", [&](frmPrintOptions& d) {
        QMap<int, QFont> before;
        for (int i : others)
            before.insert(i, box(d, i)->font());
        d.button("cmdFont2")->click();
        // The font dialog is owned by the options dialog.
        EXPECT_EQ(fakeDialogs().owners.back(), &d);
        for (int i : group) {
            SCOPED_TRACE(i);
            EXPECT_EQ(box(d, i)->font().family(), "Liberation Serif");
            EXPECT_EQ(box(d, i)->font().pointSizeF(), 14);
            EXPECT_TRUE(box(d, i)->font().bold());
            EXPECT_TRUE(box(d, i)->font().italic());
            // The stored colour 255 shows as red text.
            EXPECT_EQ(box(d, i)->palette().color(QPalette::Text), QColor(Qt::red));
        }
        for (int i : others)
            EXPECT_EQ(box(d, i)->font(), before[i]) << i;
        ok(d);
    });
    // The font dialog started from the stored font.
    ASSERT_EQ(fakeDialogs().fontStarts.size(), 2);
    // The second run started from Arial at 100 tenths, the 10 points that the first OK wrote.
    EXPECT_EQ(fakeDialogs().fontStarts[1].name, "Arial");
    EXPECT_EQ(fakeDialogs().fontStarts[1].pointSizeTenths, 100);
    const Pairs expected = {{"Font2Bold", "True"}, {"Font2Name", "Liberation Serif"}, {"Font2Size", "14"},
                            {"Font2Italic", "True"}, {"Font2Strikethru", "False"},
                            {"Font2Underline", "True"}, {"Font2Color", "255"}, {"Font1Size", "12"}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored("Invoice", key), value) << key.toStdString();
}

TEST_F(PrintOptions, AChosenLogoIsStoredAtOnceEvenWhenCancelled)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString png = folder.file("shop logo.png");
    ASSERT_TRUE(picture.save(png));
    putIni("[InventoryMain]\nType=0\n");

    // The file dialog's answer, queued before the logo button asks for it.
    fakeDialogs().files.push_back(QStringList{png});
    EXPECT_EQ(open("frmPropStatement", "Customer", [](frmPrintOptions& d) {
                  d.button("cmdLogo")->click();
                  EXPECT_FALSE(d.picture()->pixmap().isNull());
                  cancel(d);
              }),
              QDialog::Rejected);
    // The logo path goes into InventoryMain at once, while Cancel kept the Customer section from
    // being written.
    EXPECT_EQ(stored("InventoryMain", "Logo"), png);
    EXPECT_EQ(stored("Customer", "Label0"), "<missing>");
    const CommonDialogs::FileRequest& asked = fakeDialogs().fileRequests.at(0);
    EXPECT_EQ(asked.title, "Open");
    // With no logo stored yet, the open dialog starts in the test folder.
    EXPECT_EQ(asked.fileName, folder.path());
    EXPECT_EQ(asked.filters.at(0).second, "*.bmp;*.gif;*.jpg;*.wmf;*.ico;*.png");
    EXPECT_FALSE(asked.save);

    // The next opening of any kind shows it and starts the open dialog there.
    fakeDialogs().files.push_back(std::nullopt);
    open("frmPropPay", "Payment", [](frmPrintOptions& d) {
        EXPECT_FALSE(d.picture()->pixmap().isNull());
        d.button("cmdLogo")->click();
        cancel(d);
    });
    // Now it starts at the stored logo, although this run was cancelled too.
    EXPECT_EQ(fakeDialogs().fileRequests.at(1).fileName, png);
    EXPECT_EQ(stored("InventoryMain", "Logo"), png);
}

TEST_F(PrintOptions, ALogoThatIsNoPictureBeepsAfterItWasStored)
{
    const QString text = folder.file("notes.bmp");
    // A file with a picture extension but text content.
    testFile::put(text, "not a picture");

    fakeDialogs().files.push_back(QStringList{text});
    open("frmProperties", "Invoice", [](frmPrintOptions& d) {
        d.button("cmdLogo")->click();
        EXPECT_TRUE(d.picture()->pixmap().isNull());
        cancel(d);
    });
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_EQ(fakeMessages().shown[0].title, "Error Message");
    EXPECT_TRUE(fakeMessages().shown[0].beep);
    // The path was stored before the picture failed to load; the failure is only reported, with a
    // beep, under the error title.
    EXPECT_EQ(stored("InventoryMain", "Logo"), text);
}

TEST_F(PrintOptions, PaymentKindsShareTheirBoxesAndWriteOnlyTheirSection)
{
    // Check2 holds a value that is not a number, and the Invoice section must come out untouched.
    putIni("[Payment]\nCheck2=x\nLabel17=Sum:\n[Invoice]\nLabel0=Sold to:\n");
    const QByteArray invoiceBefore = "[Invoice]\nLabel0=Sold to:\n";
    QSet<int> boxesOf[2];
    const char* kinds[] = {"Payment", "PaymentVen"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(kinds[k]);
        std::unique_ptr<QDialog> dialog = create("frmPropPay", kinds[k]);
        // The caller's title must survive, because the dialog keeps it for payments.
        dialog->setWindowTitle(QStringLiteral("%1 Options").arg(kinds[k]));
        fakeDialogs().fonts.push_back(FontChoice{"Liberation Mono", 90, 400, false, false, true, 0xFF0000});
        run(*dialog, [&](frmPrintOptions& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("%1 Options").arg(kinds[k]));
            boxesOf[k] = captionBoxesOf(d);
            EXPECT_FALSE(tick(d, 2)->isChecked());
            // Payment dialogs have no first-rate control.
            EXPECT_EQ(d.control({OptionControl::Type::TaxRate, 1}), nullptr);
            d.button("cmdFont4")->click();
            for (int i : {17, 18, 19})
                EXPECT_EQ(box(d, i)->font().family(), "Liberation Mono") << i;
            // cmdFont4 governs boxes 17 to 19 only; box 20 keeps its own font.
            EXPECT_NE(box(d, 20)->font().family(), "Liberation Mono");
            ok(d);
        });
        EXPECT_EQ(stored(kinds[k], "Font4Name"), "Liberation Mono");
        // 90 tenths is stored as 9 points, and colour 0xFF0000 as its decimal value 16711680.
        EXPECT_EQ(stored(kinds[k], "Font4Size"), "9");
        EXPECT_EQ(stored(kinds[k], "Font4Strikethru"), "True");
        EXPECT_EQ(stored(kinds[k], "Font4Color"), "16711680");
    }
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    // Both payment kinds carry the same eighteen caption boxes.
    EXPECT_EQ(boxesOf[0], boxesOf[1]);
    EXPECT_EQ(boxesOf[0], (QSet<int>{0, 1, 2, 3, 4, 6, 9, 17, 18, 19, 20, 30, 31, 32, 33, 34, 35, 37}));
    // The unreadable Check2 came back unchecked and was written as 0.
    EXPECT_EQ(stored("Payment", "Check2"), "0");
    EXPECT_EQ(stored("Payment", "Label17"), "Sum:");
    // PaymentVen had no Label17 and writes a single space for it, and the Payment section gets no
    // TaxRate key.
    EXPECT_EQ(printTest::writtenValue("PaymentVen", "Label17"), " ");
    EXPECT_EQ(stored("Payment", "TaxRate"), "<missing>");
    EXPECT_TRUE(iniBytes().contains(invoiceBefore));
}

TEST_F(PrintOptions, APaymentShowsTheCaptionItsOpenerHandsOver)
{
    // The third member is the title the opener hands over, and the created dialog shows it as its
    // window title.
    const OpenPrintOptions request{OpenPrintOptions::Family::Payments, "PaymentVen", "PaymentVen Options"};
    EXPECT_EQ(WindowRegistry::create(request, nullptr)->windowTitle(), "PaymentVen Options");
}

TEST_F(PrintOptions, FreshStatementsShowTheirKindsCaptions)
{
    struct Case { const char* kind; const char* box31; const char* box34; const char* box35; };
    // Boxes 31, 34 and 35 get different defaults for vendor and customer statements, and box 4
    // shows the kind itself.
    for (const Case& c : {Case{"Vendor", "Receive #", "Applay Paid", "Credit"},
                          Case{"Customer", "Invoice #", "Paid Amount", "Balance Due"}}) {
        SCOPED_TRACE(c.kind);
        open("frmPropStatement", c.kind, [&](frmPrintOptions& d) {
            EXPECT_EQ(d.windowTitle(), "Statement Options");
            EXPECT_EQ(textOf(box(d, 31)), c.box31);
            EXPECT_EQ(textOf(box(d, 34)), c.box34);
            EXPECT_EQ(textOf(box(d, 35)), c.box35);
            EXPECT_EQ(textOf(box(d, 4)), c.kind);
            EXPECT_EQ(textOf(box(d, 6)), "Statement");
            EXPECT_TRUE(box(d, 9)->isHidden());
            cancel(d);
        });
    }
    // Cancelling both dialogs left the settings file empty.
    EXPECT_TRUE(iniBytes().isEmpty());
}

TEST_F(PrintOptions, OkOnAFreshVendorStatementChangesWhatTheLayoutPrints)
{
    // Before the dialog writes anything, the layout's own default for font 1 of a vendor statement
    // is 14 points.
    EXPECT_EQ(LayoutSettings::read(appState().iniPath(), "Vendor").font(1).size, 14);
    // ok serves directly as the act, so the dialog's defaults are saved untouched.
    open("frmPropStatement", "Vendor", ok);
    EXPECT_EQ(stored("Vendor", "Font1Size"), "12");
    EXPECT_EQ(stored("Vendor", "Font1Bold"), "False");
    EXPECT_EQ(stored("Vendor", "Label34"), "Applay Paid");
    EXPECT_EQ(stored("Vendor", "Label17"), "");
    EXPECT_EQ(stored("Vendor", "Check10"), "0");
    const LayoutSettings layout = LayoutSettings::read(appState().iniPath(), "Vendor");
    // Once the dialog's defaults are written, the layout follows them: 12 points, not bold, and
    // caption 35.
    EXPECT_EQ(layout.font(1).size, 12);
    EXPECT_FALSE(layout.font(1).bold);
    EXPECT_EQ(layout.caption(35), "Credit");
}

TEST_F(PrintOptions, StatementFontButtonsFourAndFiveEditEachOthersFont)
{
    // Queued in click order: cmdFont4 gets the narrow sans font and cmdFont5 the monospace font.
    fakeDialogs().fonts.push_back(FontChoice{"Liberation Sans Narrow", 110, 700, false, false, false, 0});
    fakeDialogs().fonts.push_back(FontChoice{"Liberation Mono", 90, 400, true, false, false, 0});
    open("frmPropStatement", "Customer", [](frmPrintOptions& d) {
        d.button("cmdFont4")->click();   // "&Payment Font"
        for (int i = 20; i <= 25; ++i)
            EXPECT_EQ(box(d, i)->font().family(), "Liberation Sans Narrow") << i;
        d.button("cmdFont5")->click();   // "Co&mments Font"
        EXPECT_EQ(box(d, 17)->font().family(), "Liberation Mono");
        EXPECT_EQ(box(d, 20)->font().family(), "Liberation Sans Narrow");
        EXPECT_EQ(d.button("cmdFont4")->text(), "&Payment Font");
        ok(d);
    });
    // Stored crosswise: cmdFont4's choice lands under Font5, with 110 tenths as 11, and cmdFont5's
    // italic monospace lands under Font4.
    EXPECT_EQ(stored("Customer", "Font5Name"), "Liberation Sans Narrow");
    EXPECT_EQ(stored("Customer", "Font5Size"), "11");
    EXPECT_EQ(stored("Customer", "Font4Name"), "Liberation Mono");
    EXPECT_EQ(stored("Customer", "Font4Italic"), "True");
}

TEST_F(PrintOptions, TheNoteIsStoredAsTyped)
{
    struct Case { QString typed; QString stored; };
    // An empty note stays empty, and a line break in the note is stored as a space, which keeps
    // the value on one line.
    for (const Case& c : {Case{"", ""}, Case{"Thank you\nfor your business", "Thank you for your business"}}) {
        open("frmPropStatement", "Customer", [&](frmPrintOptions& d) {
            type(box(d, 17), c.typed);
            ok(d);
        });
        EXPECT_EQ(stored("Customer", "Label17"), c.stored);
    }
}

TEST_F(PrintOptions, EachDialogLoadsAfreshAtEveryOpening)
{
    // The first run stores a caption and check 7 for PaymentVen.
    open("frmPropPay", "PaymentVen", [](frmPrintOptions& d) {
        type(box(d, 0), "Vendor:");
        tick(d, 7)->setChecked(true);
        ok(d);
    });
    putIni(iniBytes() + "\n[PaymentVen]\n");   // a second section of that name counts for nothing
    open("frmPropPay", "PaymentVen", [](frmPrintOptions& d) {
        EXPECT_EQ(textOf(box(d, 0)), "Vendor:");
        EXPECT_TRUE(tick(d, 7)->isChecked());
        type(box(d, 0), "Paid to:");
        // The second run's typing is dropped by Cancel, so the first run's values remain.
        cancel(d);
    });
    EXPECT_EQ(stored("PaymentVen", "Label0"), "Vendor:");
    EXPECT_EQ(stored("PaymentVen", "Check7"), "1");
}

TEST_F(PrintOptions, OnlyTheDocumentDialogHasAFontDialogOfItsOwn)
{
    frmMain main;
    // The options dialogs reach the shared common dialog through the current main window; the test
    // clears it again at the end.
    MainWindowPort::setCurrent(&main);
    CommonDlg& shared = main.commonDialog();
    const FontChoice narrow{"Liberation Sans Narrow", 110, 400, false, false, false, 0};
    struct Case { const char* window; const char* kind; const char* button; bool usesShared; };
    for (const Case& c : {Case{"frmProperties", "Invoice", "cmdFont1", false},
                          Case{"frmPropPay", "Payment", "cmdFont1", true},
                          Case{"frmPropStatement", "Vendor", "cmdFont5", true},
                          Case{"frmProperties", "Order", "cmdLogo", true}}) {
        SCOPED_TRACE(c.window);
        // Reset for each case, so a change of FontName can only come from that case's click.
        shared.FontName = "Arial";
        shared.Filename.clear();
        fakeDialogs().fonts.push_back(narrow);
        fakeDialogs().files.push_back(std::nullopt);
        open(c.window, c.kind, [&](frmPrintOptions& d) {
            d.button(c.button)->click();
            EXPECT_EQ(fakeDialogs().owners.back(), &d);
            cancel(d);
        });
        // The logo button of a document dialog asks for a file, starting in the test folder.
        if (QLatin1String(c.button) == QLatin1String("cmdLogo"))
            EXPECT_EQ(fakeDialogs().fileRequests.back().fileName, folder.path());
        else
            EXPECT_EQ(shared.FontName == "Liberation Sans Narrow", c.usesShared);
        // The shared control never keeps a closed dialog as its owner.
        EXPECT_EQ(shared.hOwner, nullptr);
        // Queued answers that went unused are dropped, so they cannot answer the next case.
        fakeDialogs().fonts.clear();
        fakeDialogs().files.clear();
    }
    MainWindowPort::setCurrent(nullptr);
}

TEST_F(PrintOptions, ASettingsFileThatCannotBeWrittenIsReportedAndTheDialogStays)
{
    ASSERT_TRUE(QDir().mkdir(appState().iniPath()));   // a folder where the file belongs
    open("frmPropPay", "Payment", [](frmPrintOptions& d) {
        ok(d);
        // The failed write keeps OK from closing: the result stays 0 and exactly one message is
        // shown.
        EXPECT_EQ(d.result(), 0);
        ASSERT_EQ(fakeMessages().texts().size(), 1);
        EXPECT_TRUE(fakeMessages().texts()[0].contains("could not be written"));
        cancel(d);
    });
    EXPECT_TRUE(QFileInfo(appState().iniPath()).isDir());
}

// What a screen reader says of each control of every options dialog: no two
// share a name, no caption box is a bare "Caption N" or named by the other
// party, each "Don't print" box says what it leaves out.
TEST_F(PrintOptions, EveryControlOfAnOptionsDialogHasANameOfItsOwn)
{
    // What the bridge passes on, for every control a user reaches.
    const auto names = [](QWidget& dialog) {
        // Groups reachable widgets by the accessible name Qt reports and lists their object names
        // under each name; widgets without an interface fall under the empty name.
        QMap<QString, QStringList> byName;
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (!AccessibleNames::isReachable(*w))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            byName[iface ? iface->text(QAccessible::Name) : QString()] << w->objectName();
        }
        return byName;
    };
    const struct {
        const char* window;
        const char* kind;
        QStringList named; // some of the names, as a screen reader reads them
    } cases[] = {
        {"frmProperties", "Invoice",
         {"Customer caption", "Number caption", "Tax caption", "Tax column caption", "Serial column caption",
          "Don't print Product Code column", "Don't print Paid Amount", "Don't print logo"}},
        {"frmProperties", "Order", {"Customer caption", "Don't print Balance Due"}},
        {"frmProperties", "POrder", {"Vendor caption", "Expected Date caption"}},
        {"frmProperties", "Receiver", {"Vendor caption", "Purchase Order # caption"}},
        {"frmPropPay", "Payment", {"Customer caption", "Date caption", "Date column caption"}},
        {"frmPropPay", "PaymentVen", {"Vendor caption", "Number column caption"}},
        {"frmPropStatement", "Customer",
         {"Comments caption", "Payments Date column caption", "Invoices Date column caption",
          "Payments Comment column caption", "Invoices Total column caption", "Don't print Invoices Invoice # column"}},
        {"frmPropStatement", "Vendor", {"Receiving lists Receive # column caption", "Date to caption"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<QDialog> dialog = create(QString::fromLatin1(c.window), QString::fromLatin1(c.kind));
        // The dialog is shown before the names are applied and read.
        dialog->show();
        AccessibleNames::apply(*dialog);
        const QMap<QString, QStringList> byName = names(*dialog);
        for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
            // A name shared by two widgets lists both object names here and fails.
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(' ').toStdString();
            // Rejects a bare "Caption N", names starting with Spare, names ending in a colon, and
            // empty names.
            EXPECT_FALSE(it.key().contains(QRegularExpression(QStringLiteral("^Caption \\d+$|^Spare|:$|^$"))))
                << it.key().toStdString() << " " << it.value().join(' ').toStdString();
        }
        // The listed names are samples that must be present; other names are allowed.
        for (const QString& name : c.named)
            EXPECT_TRUE(byName.contains(name)) << name.toStdString() << " in " << byName.keys().join(" | ").toStdString();
    }
}
