/*
 * Tests CommonDlg, which keeps dialog settings in public fields and turns each Show call into a
 * request to CommonDialogs, served here by fakeDialogs(). The fake answers from queues of canned
 * results (files, fonts, colors, printers, pageSetups), one entry per call in order, with nullopt
 * meaning cancel. It also logs the requests and start values it receives. Then QtCommonDialogs is
 * tested against the real Qt dialogs, which fakeModal() handlers inspect and set. The ColorValue
 * conversions that both sides use are tested last.
 */
#include "app/util/colorvalue.h"
#include "app/dialogs/commondlg.h"
#include "app/dialogs/ui/qtcommondialogs.h"
#include "app/services/ui/currentprinter.h"
#include "fakes.h"
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <gtest/gtest.h>

using FontChoice = CommonDialogs::FontChoice;
using PrintChoice = CommonDialogs::PrintChoice;

// The default extension is added only when the last path part has no dot of its own.
TEST(CommonDlgFile, ChosenPathGetsDefaultExtensionOnlyWhenNameHasNone)
{
    // save picks ShowSave or ShowOpen; expected is the resulting Filename and DefaultFilename.
    struct Case { bool save; QString defaultExt; QString chosen; QString expected; };
    const Case cases[] = {
        {false, "csv", "/data/report", "/data/report.csv"},
        {false, "", "/data/report", "/data/report"},           // no lone trailing dot
        {false, "csv", "/my.dir/file", "/my.dir/file.csv"},    // a dot in the folder is no extension
        {false, "csv", "/data/report.txt", "/data/report.txt"},
        {true, "zip", "/backup/monday", "/backup/monday.zip"},
        {true, "zip", "/backup/monday.tar", "/backup/monday.tar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString() + " ext " + c.defaultExt.toStdString());
        CommonDlg dlg;
        dlg.DefaultExt = c.defaultExt;
        // FLAGS starts at 7 so the test can see a confirmed choice overwrite it with 512.
        dlg.FLAGS = 7;
        fakeDialogs().files.push_back(QStringList{c.chosen});
        // The return value is not used; only the fields are checked.
        c.save ? dlg.ShowSave() : dlg.ShowOpen();
        EXPECT_EQ(dlg.Filename, c.expected);
        // DefaultFilename is updated to the final path as well.
        EXPECT_EQ(dlg.DefaultFilename, c.expected);
        EXPECT_EQ(dlg.FLAGS, 512);
    }
}

TEST(CommonDlgFile, RequestCarriesPropertiesAndOwner)
{
    // The widget given to the constructor owns the first request; setting hOwner later overrides
    // it for the next call.
    QWidget host;
    QWidget caller;
    CommonDlg dlg(&host);
    dlg.DialogTitle = "Open";
    dlg.InitialDir = "/home/shop";
    // Pipe-separated pairs of name and pattern; the request carries them split into pairs.
    dlg.Filter = "Zip Files (*.zip)|*.zip|All Files|*.*";
    dlg.FilterIndex = 2;
    dlg.DefaultFilename = "books.zip";
    dlg.DefaultExt = "zip";
    // Two queued answers, one for each of the two Show calls.
    fakeDialogs().files = {QStringList{"/a.zip"}, QStringList{"/b.zip"}};

    dlg.ShowOpen();
    dlg.hOwner = &caller;
    // Filename, not DefaultFilename, becomes the save request's file name here.
    dlg.Filename = "next.zip";
    dlg.ShowSave();

    const auto& asked = fakeDialogs().fileRequests;
    ASSERT_EQ(asked.size(), 2);
    const CommonDialogs::FileRequest& open = asked[0];
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.owner, &host);
    EXPECT_EQ(open.title, "Open");
    EXPECT_EQ(open.initialDir, "/home/shop");
    EXPECT_EQ(open.fileName, "books.zip");
    EXPECT_EQ(open.filterIndex, 2);
    EXPECT_TRUE(open.defaultExt.isEmpty());   // the open dialog is not given it
    const QList<QPair<QString, QString>> pairs{{"Zip Files (*.zip)", "*.zip"}, {"All Files", "*.*"}};
    EXPECT_EQ(open.filters, pairs);
    EXPECT_TRUE(asked[1].save);
    EXPECT_EQ(asked[1].owner, &caller);
    EXPECT_EQ(asked[1].fileName, "next.zip");
    EXPECT_EQ(asked[1].defaultExt, "zip");
}

// Cancel clears Filename and leaves FLAGS as they were; only with CancelError does it also set the
// error fields.
TEST(CommonDlgFile, CancelIsQuietOrAnErrorAsCancelErrorSays)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        CommonDlg dlg;
        dlg.Filename = "proposal.csv";
        dlg.FLAGS = 0;
        // nullopt is the fake's cancel.
        fakeDialogs().files.push_back(std::nullopt);
        EXPECT_FALSE(save ? dlg.ShowSave() : dlg.ShowOpen());
        EXPECT_TRUE(dlg.Filename.isEmpty());
        EXPECT_EQ(dlg.FLAGS, 0);
        EXPECT_EQ(dlg.ErrorNumber, 0);

        dlg.CancelError = true;
        dlg.Filename = "proposal.csv";
        dlg.FLAGS = 3;
        fakeDialogs().files.push_back(std::nullopt);
        EXPECT_FALSE(save ? dlg.ShowSave() : dlg.ShowOpen());
        // The error number and text expected when a cancel happens with CancelError set.
        EXPECT_EQ(dlg.ErrorNumber, 32755);
        EXPECT_EQ(dlg.ErrorDescription, "Cancel was selected.");
        EXPECT_TRUE(dlg.Filename.isEmpty());
        EXPECT_EQ(dlg.FLAGS, 3);

        // The next confirmed call clears the error.
        fakeDialogs().files.push_back(QStringList{"/tmp/x.csv"});
        // A confirmed choice resets ErrorNumber to 0.
        EXPECT_TRUE(save ? dlg.ShowSave() : dlg.ShowOpen());
        EXPECT_EQ(dlg.ErrorNumber, 0);
    }
}

// With two paths chosen, Filename stays empty, yet FLAGS still become 512.
TEST(CommonDlgFile, SeveralFilesLeaveNoSingleName)
{
    CommonDlg dlg;
    dlg.MultiSelect = true;
    fakeDialogs().files.push_back(QStringList{"/d/a.csv", "/d/b.csv"});
    dlg.ShowOpen();
    EXPECT_TRUE(fakeDialogs().fileRequests.at(0).multiSelect);
    EXPECT_TRUE(dlg.Filename.isEmpty());
    EXPECT_EQ(dlg.FLAGS, 512);
}

TEST(CommonDlgFont, ResultCarriesEveryPropertyAndTheColour)
{
    CommonDlg dlg;
    dlg.CancelError = true;
    dlg.FontName = "Arial";
    dlg.FontSize = 12;
    dlg.FontBold = true;
    dlg.FontItalic = true;
    // In ColorValue's layout, 0x0000FF is red, since the low byte holds red.
    dlg.FontColor = 0x0000FF;
    // Fields in order: name, size in tenths of a point, weight, italic, underline, strikeout,
    // colour.
    fakeDialogs().fonts.push_back(FontChoice{"Liberation Serif", 140, 700, false, true, true, 0xFF0000});
    dlg.ShowFont();

    // fontStarts logs what the dialog was opened with: 12 points becomes 120 tenths and FontBold
    // becomes weight 700.
    const FontChoice& start = fakeDialogs().fontStarts.at(0);
    EXPECT_EQ(start.name, "Arial");
    EXPECT_EQ(start.pointSizeTenths, 120);
    EXPECT_EQ(start.weight, 700);
    EXPECT_TRUE(start.italic);
    EXPECT_EQ(start.color, 0x0000FFu);
    EXPECT_TRUE(start.colorStep);

    // Expected after every ShowFont except a cancel with CancelError, which gives 0.
    EXPECT_EQ(dlg.FLAGS, 74051);
    EXPECT_EQ(dlg.FontName, "Liberation Serif");
    // 140 tenths becomes 14 points.
    EXPECT_EQ(dlg.FontSize, 14);
    EXPECT_TRUE(dlg.FontBold);
    EXPECT_FALSE(dlg.FontItalic);   // bold, non-italic chosen for a bold italic font
    EXPECT_TRUE(dlg.FontUnderline);
    EXPECT_TRUE(dlg.FontStrikethru);
    EXPECT_EQ(dlg.FontColor, 0xFF0000u);
}

// Sizes round half to even (10.5 to 10, 11.5 to 12); weight 400 clears FontBold, 700 sets it, and
// 600 leaves it as it was.
TEST(CommonDlgFont, SizeRoundsHalvesToEvenAndOddWeightsKeepBold)
{
    struct Case { int tenths; int weight; bool boldBefore; int size; bool boldAfter; };
    const Case cases[] = {
        {105, 400, true, 10, false},
        {115, 700, false, 12, true},
        {104, 400, false, 10, false},
        {106, 400, false, 11, false},
        {90, 600, true, 9, true},     // semibold leaves the switch as it was
        {90, 600, false, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tenths);
        CommonDlg dlg;
        dlg.FontBold = c.boldBefore;
        fakeDialogs().fonts.push_back(FontChoice{"Arial", c.tenths, c.weight, false, false, false, 0});
        dlg.ShowFont();
        EXPECT_EQ(dlg.FontSize, c.size);
        EXPECT_EQ(dlg.FontBold, c.boldAfter);
    }
}

// A cancelled font choice throws nothing and leaves name, size and colour as they were.
TEST(CommonDlgFont, CancelSetsFlagsToZeroOnlyWithCancelErrorAndKeepsTheFont)
{
    for (bool cancelError : {false, true}) {
        SCOPED_TRACE(cancelError);
        CommonDlg dlg;
        dlg.CancelError = cancelError;
        dlg.FontName = "Courier";
        dlg.FontSize = 9;
        dlg.FontColor = 0x123456;
        fakeDialogs().fonts.push_back(std::nullopt);
        // Cancel raises no exception even with CancelError set.
        EXPECT_NO_THROW(dlg.ShowFont());
        EXPECT_EQ(dlg.FLAGS, cancelError ? 0 : 74051);
        EXPECT_EQ(dlg.FontName, "Courier");
        EXPECT_EQ(dlg.FontSize, 9);
        EXPECT_EQ(dlg.FontColor, 0x123456u);
    }
}

// Three queued answers: a colour, a plain cancel, and a cancel with CancelError.
TEST(CommonDlgColor, ReturnsTheColourOrNothingOrTheError)
{
    QWidget host;
    QWidget caller;
    CommonDlg dlg(&host);
    dlg.hOwner = &caller;
    dlg.FontColor = 0x00FF00;
    fakeDialogs().colors = {0x808000u, std::nullopt, std::nullopt};

    EXPECT_EQ(dlg.ShowColor(), std::optional<quint32>(0x808000u));
    EXPECT_EQ(dlg.ShowColor(), std::nullopt);
    dlg.CancelError = true;
    EXPECT_EQ(dlg.ShowColor(), std::nullopt);
    EXPECT_EQ(dlg.ErrorNumber, 32755);

    // ShowColor returns the colour and leaves FontColor alone.
    EXPECT_EQ(dlg.FontColor, 0x00FF00u);
    // The colour dialog opens at 0 and not at FontColor.
    EXPECT_EQ(fakeDialogs().colorStarts.at(0), 0u);
    EXPECT_EQ(fakeDialogs().owners.at(0), &host);   // the colour dialog ignores hOwner
}

TEST(CommonDlgPrinter, PageLimitsAreNormalisedBeforeTheDialog)
{
    struct Case { int min, max, from, to; int eMin, eMax, eFrom, eTo; };
    const Case cases[] = {
        {1, 1, 1, 1, 1, 1001, 1, 1},
        {1, 12, 1, 12, 1, 12, 1, 12},
        {0, 0, 0, 0, 1, 1000, 1, 0},
        {3, 9, 5, 2, 3, 9, 5, 5},
        {-2, 5, -1, 4, 1, 5, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.from << " " << c.to);
        CommonDlg dlg;
        dlg.CancelError = true;
        dlg.FLAGS = 4;
        dlg.Copies = 2;
        dlg.Min = c.min;
        dlg.Max = c.max;
        dlg.FromPage = c.from;
        dlg.ToPage = c.to;
        // Fields in order: flags, from page, to page, copies, as the checks below read them back.
        fakeDialogs().printers.push_back(PrintChoice{4 | 2, 2, 3, 5});
        dlg.ShowPrinter();
        const CommonDialogs::PrintRequest& asked = fakeDialogs().printRequests.back();
        EXPECT_EQ(asked.minPage, c.eMin);
        EXPECT_EQ(asked.maxPage, c.eMax);
        EXPECT_EQ(asked.fromPage, c.eFrom);
        EXPECT_EQ(asked.toPage, c.eTo);
        // The flags and copies are passed on unchanged; only the page limits are normalised.
        EXPECT_EQ(asked.flags, 4);
        EXPECT_EQ(asked.copies, 2);
        // A confirmed choice copies the answer's flags, pages and copies back into the fields.
        EXPECT_EQ(dlg.FLAGS, 6);
        EXPECT_EQ(dlg.FromPage, 2);
        EXPECT_EQ(dlg.ToPage, 3);
        EXPECT_EQ(dlg.Copies, 5);
    }
}

// The DialogTitle reaches the print request; a cancel sets FLAGS to 0 only with CancelError and
// keeps pages and copies.
TEST(CommonDlgPrinter, CancelRaisesNothingAndKeepsThePageRange)
{
    for (bool cancelError : {false, true}) {
        SCOPED_TRACE(cancelError);
        CommonDlg dlg;
        dlg.CancelError = cancelError;
        dlg.DialogTitle = "Page Setup";
        dlg.FLAGS = 4;
        dlg.FromPage = 1;
        dlg.ToPage = 7;
        dlg.Copies = 1;
        fakeDialogs().printers.push_back(std::nullopt);
        EXPECT_NO_THROW(dlg.ShowPrinter());
        EXPECT_EQ(fakeDialogs().printRequests.back().title, "Page Setup");
        EXPECT_EQ(dlg.FLAGS, cancelError ? 0 : 4);
        EXPECT_EQ(dlg.FromPage, 1);
        EXPECT_EQ(dlg.ToPage, 7);
        EXPECT_EQ(dlg.Copies, 1);
    }
}

// The queue confirms once and then cancels twice, without and then with CancelError.
TEST(CommonDlgPageSetup, CancelIsAnErrorOnlyWithCancelError)
{
    CommonDlg dlg;
    fakeDialogs().pageSetups = {true, false, false};
    EXPECT_TRUE(dlg.ShowPageSetup());
    EXPECT_FALSE(dlg.ShowPageSetup());
    EXPECT_EQ(dlg.ErrorNumber, 0);
    dlg.CancelError = true;
    EXPECT_FALSE(dlg.ShowPageSetup());
    EXPECT_EQ(dlg.ErrorNumber, 32755);
}

// Red sits in the low byte and blue in the high byte; the table checks both directions.
TEST(ColorValue, ConvertsBothWaysWithBlueInTheHighByte)
{
    struct Case { quint32 value; QColor color; };
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {0x00FF00, QColor(0, 255, 0)},
        {0x808000, QColor(0, 128, 128)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {0xFFFFFF, QColor(255, 255, 255)},
        {0, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ColorValue::toQColor(c.value), c.color);
        EXPECT_EQ(ColorValue::fromQColor(c.color), c.value);
    }
    // Bits above the low 24 are ignored when converting to QColor.
    EXPECT_EQ(ColorValue::toQColor(0x80000000u | 0x0000FF), QColor(255, 0, 0));
    // Alpha is dropped when converting from QColor.
    EXPECT_EQ(ColorValue::fromQColor(QColor(255, 0, 0, 10)), 0x0000FFu);
}

// The Qt dialogs themselves, driven through the modal seam.
TEST(QtCommonDialogs, FiltersBecomeQtNameFilters)
{
    // A name that already has a parenthesised part is kept as is; otherwise the pattern is
    // appended in parentheses, with semicolons turned into spaces.
    const QStringList expected{"Zip Files (*.zip)", "All Files (*.*)", "Pictures (*.bmp *.jpg)",
                               "Text (*.txt;*.csv)"};
    EXPECT_EQ(QtCommonDialogs::nameFilters({{"Zip Files (*.zip)", "*.zip"},
                                            {"All Files", "*.*"},
                                            {"Pictures", "*.bmp;*.jpg"},
                                            {"Text (*.txt;*.csv)", "*.txt;*.csv"}}),
              expected);
}

// The first handler checks the request on the real QFileDialog and accepts one path; the second
// rejects, which gives nullopt.
TEST(QtCommonDialogs, FileDialogGetsTheRequestAndGivesTheChoice)
{
    QtCommonDialogs qt;
    CommonDialogs::FileRequest request;
    request.save = true;
    request.title = "Backup";
    request.filters = {{"Zip Files (*.zip)", "*.zip"}};
    request.defaultExt = "zip";
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<QFileDialog&>(d);
        EXPECT_EQ(f.windowTitle(), "Backup");
        EXPECT_EQ(f.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(f.nameFilters(), QStringList{"Zip Files (*.zip)"});
        EXPECT_EQ(f.defaultSuffix(), "zip");
        f.selectFile(QStringLiteral("/tmp/monday.zip"));
        return int(QDialog::Accepted);
    });
    fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    const auto chosen = qt.chooseFile(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, QStringList{"/tmp/monday.zip"});
    EXPECT_EQ(qt.chooseFile(request), std::nullopt);
}

// An accepted font dialog is followed by a colour dialog: two modal runs for one choice.
TEST(QtCommonDialogs, FontChoiceIsFollowedByTheColourStep)
{
    QtCommonDialogs qt;
    const FontChoice start{"Liberation Sans", 100, 400, false, false, false, 0x0000FF};
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& f = dynamic_cast<QFontDialog&>(d);
        EXPECT_DOUBLE_EQ(f.currentFont().pointSizeF(), 10.0);
        QFont font(QStringLiteral("Liberation Sans"), 14, QFont::Bold);
        font.setUnderline(true);
        font.setStrikeOut(true);
        f.setCurrentFont(font);
        return int(QDialog::Accepted);
    });
    fakeModal().handlers.push_back([](QDialog& d) {
        auto& c = dynamic_cast<QColorDialog&>(d);
        // The start colour 0x0000FF opens the colour dialog as red.
        EXPECT_EQ(c.currentColor(), QColor(255, 0, 0));
        c.setCurrentColor(QColor(0, 0, 255));
        return int(QDialog::Accepted);
    });
    const auto chosen = qt.chooseFont(nullptr, start);
    ASSERT_TRUE(chosen);
    // A 14-point bold font comes back as 140 tenths and weight 700; choosing blue gives 0xFF0000.
    EXPECT_EQ(chosen->pointSizeTenths, 140);
    EXPECT_EQ(chosen->weight, 700);
    EXPECT_TRUE(chosen->underline);
    EXPECT_TRUE(chosen->strikeOut);
    EXPECT_EQ(chosen->color, 0xFF0000u);

    // Cancelling the colour step keeps the font's colour; cancelling the font
    // dialog cancels the whole choice.
    fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Accepted); });
    fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    const auto kept = qt.chooseFont(nullptr, start);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->color, 0x0000FFu);
    EXPECT_EQ(qt.chooseFont(nullptr, start), std::nullopt);
    // 2 + 2 + 1 runs: a rejected font dialog opens no colour dialog.
    EXPECT_EQ(fakeModal().ran.size(), 5);

    // Asked without the colour step, the font dialog alone runs and the colour stays.
    FontChoice plain = start;
    // With colorStep false only the font dialog runs, which the count of 6 confirms.
    plain.colorStep = false;
    fakeModal().handlers.push_back([](QDialog& d) {
        EXPECT_NE(dynamic_cast<QFontDialog*>(&d), nullptr);
        return int(QDialog::Accepted);
    });
    const auto alone = qt.chooseFont(nullptr, plain);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->color, 0x0000FFu);
    EXPECT_EQ(fakeModal().ran.size(), 6);
}

// Accepted unchanged, the font dialog gives back the face the user had, as
// the system draws it: the Windows faces as their Liberation equivalents,
// never another style of the family.
TEST(QtCommonDialogs, AFontAcceptedUnchangedComesBackAsItWas)
{
    // The expected face is the name the dialog gives back.
    struct Case {
        const char* face;
        int weight;
        bool italic;
        const char* expected;
    };
    const Case cases[] = {
        {"DejaVu Sans", 400, false, "DejaVu Sans"},
        {"DejaVu Sans", 700, true, "DejaVu Sans"},
        {"DejaVu Serif", 400, true, "DejaVu Serif"},
        {"Liberation Sans", 700, false, "Liberation Sans"},
        {"Arial", 400, false, "Liberation Sans"},
        {"Arial", 700, true, "Liberation Sans"},
        {"Times New Roman", 400, false, "Liberation Serif"},
        {"Courier New", 400, true, "Liberation Mono"},
    };
    QtCommonDialogs qt;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + (c.italic ? " italic " : " ") + std::to_string(c.weight));
        // Underline true and strikeout false must survive the round trip.
        const FontChoice start{QString::fromLatin1(c.face), 120, c.weight, c.italic, true, false, 0x0000FF};
        // Accept the font unchanged, then reject the colour step so the colour is left alone.
        fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Accepted); });
        fakeModal().handlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
        const auto chosen = qt.chooseFont(nullptr, start);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->name, QString::fromLatin1(c.expected));
        EXPECT_EQ(chosen->italic, c.italic);
        EXPECT_EQ(chosen->weight, c.weight);
        EXPECT_EQ(chosen->pointSizeTenths, 120);
        EXPECT_TRUE(chosen->underline);
        EXPECT_FALSE(chosen->strikeOut);
    }
}

// A choice made in any window's print or page-setup dialog holds for
// everything printed afterwards: both dialogs work on the program's printer.
TEST(QtCommonDialogs, PrintAndPageSetupWorkOnTheOneProgramPrinter)
{
    // Two print dialogs are accepted and a page setup is rejected; each handler records the
    // QPrinter it was given.
    QtCommonDialogs qt;
    QList<QPrinter*> seen;
    for (int i = 0; i < 2; ++i)
        fakeModal().handlers.push_back([&seen](QDialog& d) {
            seen.append(dynamic_cast<QPrintDialog&>(d).printer());
            return int(QDialog::Accepted);
        });
    fakeModal().handlers.push_back([&seen](QDialog& d) {
        seen.append(dynamic_cast<QPageSetupDialog&>(d).printer());
        return int(QDialog::Rejected);
    });
    CommonDialogs::PrintRequest request;
    request.copies = 3;
    ASSERT_TRUE(qt.choosePrinter(request));
    request.copies = 2;
    const auto second = qt.choosePrinter(request);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->copies, 2);
    // A rejected page setup gives false.
    EXPECT_FALSE(qt.pageSetup(nullptr));
    ASSERT_EQ(seen.size(), 3);
    for (QPrinter* printer : seen)
        EXPECT_EQ(printer, &currentPrinter());
    // The last request's copies stay on the shared printer after the call.
    EXPECT_EQ(currentPrinter().copyCount(), 2);
    // Resets the shared printer so later tests do not inherit 2 copies.
    resetCurrentPrinter();
}
