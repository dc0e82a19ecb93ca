/*
 * Wraps Qt's file, font, colour, print and page-setup dialogs behind the CommonDialogs requests,
 * each run through modalRunner() and returning std::nullopt (or false) when the person cancels.
 * The print dialog's flags word is translated both ways: its bits choose the dialog's options and
 * starting range on the way in, and are rebuilt from what the printer holds on the way out. The
 * print and page-setup dialogs share the printer from currentPrinter(), so what one sets there
 * stays for later calls.
 */
#include "app/dialogs/ui/qtcommondialogs.h"
#include "app/core/appcontext.h"
#include "app/services/ui/currentprinter.h"
#include "app/util/colorvalue.h"
#include "app/util/fontfaces.h"
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// Bits of the print dialog's flags word.
constexpr int kSelection = 1;
constexpr int kPageNums = 2;
constexpr int kNoSelection = 4;
constexpr int kNoPageNums = 8;
constexpr int kCollate = 16;
constexpr int kPrintToFile = 32;
constexpr int kDisablePrintToFile = 0x80000;
constexpr int kHidePrintToFile = 0x100000;
}

// Example: ("Text files", "*.txt;*.csv") becomes "Text files (*.txt *.csv)"; ("Text (*.txt)",
// "*.txt") is kept as it stands, so its patterns are not shown twice.
QStringList QtCommonDialogs::nameFilters(const QList<QPair<QString, QString>>& filters)
{
    QStringList out;
    for (const auto& [description, pattern] : filters) {
        // Qt separates patterns with spaces, so semicolons are turned into spaces before the
        // comparison and the append.
        const QString patterns = QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        // Qt takes the patterns from the parentheses at the end of the text;
        // most descriptions already show them there.
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))
            || description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
            out << description;
        else
            out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

std::optional<QStringList> QtCommonDialogs::askFile(const FileRequest& request)
{
    QFileDialog dlg(request.owner, request.title, request.initialDir);
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.save)
        dlg.setFileMode(QFileDialog::AnyFile);
    else
        dlg.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(request.filters);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex is one-based and clamped: with three filters, 0 selects the first and 5
        // selects the third.
        const int index = qBound(1, request.filterIndex, int(filters.size()));
        dlg.selectNameFilter(filters.at(index - 1));
    }
    if (request.save && !request.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (request.save && !request.defaultExt.isEmpty())
        dlg.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dlg.selectFile(request.fileName);
    // Both a rejected dialog and an accepted one with no file selected give nullopt, so a caller
    // never gets an empty list.
    if (modalRunner().run(dlg) != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

std::optional<CommonDialogs::FontChoice> QtCommonDialogs::askFont(QWidget* owner,
                                                                      const FontChoice& start)
{
    QFont font(start.name);
    // Sizes travel in tenths of a point: 105 becomes 10.5 pt. Anything outside 1 to 72 points is
    // clamped before the dialog sees it.
    font.setPointSizeF(qBound(1.0, start.pointSizeTenths / 10.0, 72.0));
    font.setWeight(QFont::Weight(qBound(1, start.weight, 1000)));
    font.setItalic(start.italic);
    font.setUnderline(start.underline);
    font.setStrikeOut(start.strikeOut);

    QFontDialog dlg(FontFaces::installed(font), owner);
    if (modalRunner().run(dlg) != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dlg.currentFont();

    FontChoice out;
    out.name = chosen.family();
    // Clamped to the same range again on the way back, so 10.5 pt returns 105.
    out.pointSizeTenths = qRound(qBound(1.0, chosen.pointSizeF(), 72.0) * 10.0);
    out.weight = chosen.weight();
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strikeOut = chosen.strikeOut();
    // Qt's font dialog has no colour, so the start colour is kept unless the colour step below
    // picks another.
    out.color = start.color;
    if (!start.colorStep)
        return out;
    // The colour step: cancelling it keeps the colour the font had.
    QColorDialog colorDlg(ColorValue::toQColor(start.color), owner);
    colorDlg.setWindowTitle(QStringLiteral("Font Color"));
    out.color = modalRunner().run(colorDlg) == QDialog::Accepted
        ? ColorValue::fromQColor(colorDlg.currentColor())
        : start.color;
    return out;
}

std::optional<quint32> QtCommonDialogs::askColor(QWidget* owner, quint32 initial, const QString& title)
{
    // Sixteen custom colours, all white, at every call.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));
    QColorDialog dlg(ColorValue::toQColor(initial), owner);
    if (!title.isEmpty())
        dlg.setWindowTitle(title);
    if (modalRunner().run(dlg) != QDialog::Accepted)
        return std::nullopt;
    return ColorValue::fromQColor(dlg.currentColor());
}

std::optional<CommonDialogs::PrintChoice> QtCommonDialogs::askPrinter(const PrintRequest& request)
{
    QPrinter& printer = currentPrinter();
    printer.setCopyCount(qMax(1, request.copies));
    // A range with fromPage greater than toPage is not set on the printer, and the printer's
    // existing range is left as it is.
    if (request.fromPage <= request.toPage)
        printer.setFromTo(request.fromPage, request.toPage);
    if (request.flags & kCollate)
        printer.setCollateCopies(true);

    QPrintDialog dlg(&printer, request.owner);
    if (!request.title.isEmpty())
        dlg.setWindowTitle(request.title);
    // The maximum is raised to at least the minimum, so an inverted min/max pair cannot reach the
    // dialog.
    dlg.setMinMax(request.minPage, qMax(request.minPage, request.maxPage));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintCollateCopies
        | QAbstractPrintDialog::PrintShowPageSize;
    if (!(request.flags & kNoSelection))
        options |= QAbstractPrintDialog::PrintSelection;
    if (!(request.flags & kNoPageNums))
        options |= QAbstractPrintDialog::PrintPageRange;
    // Either of the two print-to-file bits removes the option from the dialog.
    if (!(request.flags & (kDisablePrintToFile | kHidePrintToFile)))
        options |= QAbstractPrintDialog::PrintToFile;
    dlg.setOptions(options);
    // kPageNums wins over kSelection, and kSelection is ignored when kNoSelection is also set.
    if (request.flags & kPageNums)
        dlg.setPrintRange(QAbstractPrintDialog::PageRange);
    else if ((request.flags & kSelection) && !(request.flags & kNoSelection))
        dlg.setPrintRange(QAbstractPrintDialog::Selection);
    else
        dlg.setPrintRange(QAbstractPrintDialog::AllPages);

    if (modalRunner().run(dlg) != QDialog::Accepted)
        return std::nullopt;

    PrintChoice out;
    // The four choice bits come only from what the dialog left in the printer. Every other bit of
    // the request passes through unchanged.
    out.flags = request.flags & ~(kSelection | kPageNums | kCollate | kPrintToFile);
    out.fromPage = request.fromPage;
    out.toPage = request.toPage;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        out.flags |= kPageNums;
        out.fromPage = printer.fromPage();
        out.toPage = printer.toPage();
        break;
    case QPrinter::Selection:
        out.flags |= kSelection;
        break;
    default:
        break;
    }
    if (printer.collateCopies())
        out.flags |= kCollate;
    // An output file name left on the shared printer counts as print to file.
    if (!printer.outputFileName().isEmpty())
        out.flags |= kPrintToFile;
    out.copies = printer.copyCount();
    return out;
}

bool QtCommonDialogs::askPageSetup(QWidget* owner)
{
    QPageSetupDialog dlg(&currentPrinter(), owner);
    return modalRunner().run(dlg) == QDialog::Accepted;
}
