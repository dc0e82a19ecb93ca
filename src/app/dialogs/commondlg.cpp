/*
 * Runs the common-dialog control's Show operations. Each one copies the public properties into a
 * request for commonDialogs(), runs the dialog, and writes what the user chose back into those
 * properties. Every path ends in finish(), which clears or sets the error pair and passes the
 * confirmation through. owner() prefers hOwner over the window given at construction.
 */
#include "app/dialogs/commondlg.h"
#include "app/core/appcontext.h"
#include <QFileInfo>

CommonDlg::CommonDlg(QWidget* ownWindow) : m_ownWindow(ownWindow) {}

QWidget* CommonDlg::owner() const
{
    return hOwner ? hOwner : m_ownWindow;
}

QList<QPair<QString, QString>> CommonDlg::ConvertFilter(const QString& filter)
{
    QList<QPair<QString, QString>> out;
    if (filter.isEmpty())
        return out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Walks the parts two at a time, so an odd last part is dropped. For example, "Text|*.txt|All"
    // gives only ("Text", "*.txt").
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out.append({parts.at(i), parts.at(i + 1)});
    return out;
}

int CommonDlg::roundPointSize(int tenths)
{
    // Rounds halves to even: 125 tenths gives 12, 135 gives 14, and 126 gives 13.
    int points = tenths / 10;
    const int rest = tenths % 10;
    if (rest > 5 || (rest == 5 && points % 2 != 0))
        ++points;
    return points;
}

QString CommonDlg::withDefaultExt(const QString& path) const
{
    // Only the name counts: a dot in a folder name is no extension. Without a
    // default extension the name stays as chosen (no lone trailing dot).
    if (DefaultExt.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + DefaultExt;
}

bool CommonDlg::finish(bool confirmed, bool raisesError)
{
    // Only the file, colour and page-setup paths pass raisesError, so a cancelled font or print
    // dialog never sets an error here.
    const bool error = !confirmed && raisesError && CancelError;
    ErrorNumber = error ? CancelErrorNumber : 0;
    ErrorDescription = error ? QStringLiteral("Cancel was selected.") : QString();
    return confirmed;
}

bool CommonDlg::showFile(bool save)
{
    CommonDialogs::FileRequest request;
    request.save = save;
    request.multiSelect = !save && MultiSelect;
    request.owner = owner();
    request.title = DialogTitle;
    request.initialDir = InitialDir;
    request.fileName = Filename;
    request.filters = ConvertFilter(Filter);
    request.filterIndex = FilterIndex;
    if (save) {
        request.defaultExt = DefaultExt;
        request.confirmOverwrite = ConfirmOverwrite;
    }

    // The proposal is already in the request. Clearing Filename first means a cancel, or a choice
    // of several files, hands back an empty name.
    Filename.clear();
    const std::optional<QStringList> chosen = commonDialogs().chooseFile(request);
    if (!chosen)
        return finish(false, true);
    // Several files chosen: no single name to hand back.
    if (chosen->size() == 1)
        Filename = withDefaultExt(chosen->first());
    // Replaces any flags the caller set.
    FLAGS = FileConfirmed;
    return finish(true, true);
}

bool CommonDlg::ShowOpen()
{
    return showFile(false);
}

bool CommonDlg::ShowSave()
{
    return showFile(true);
}

bool CommonDlg::ShowFont(bool colorStep)
{
    CommonDialogs::FontChoice start;
    // The starting face name is cut to 31 characters.
    start.name = FontName.left(31);
    start.pointSizeTenths = FontSize * 10;
    start.weight = FontBold ? 700 : 400;
    start.italic = FontItalic;
    start.underline = FontUnderline;
    start.strikeOut = FontStrikethru;
    start.color = FontColor;
    start.colorStep = colorStep;

    // Set before the dialog, so FLAGS stays FontFlags after a confirm.
    FLAGS = FontFlags;
    const auto chosen = commonDialogs().chooseFont(owner(), start);
    if (!chosen) {
        if (CancelError)
            FLAGS = 0;
        return finish(false, false);
    }
    FontName = chosen->name;
    FontSize = roundPointSize(chosen->pointSizeTenths);
    FontColor = chosen->color;
    // Weights between normal and bold (a semibold face) leave the switch alone.
    if (chosen->weight == 400)
        FontBold = false;
    else if (chosen->weight == 700)
        FontBold = true;
    FontItalic = chosen->italic;
    FontUnderline = chosen->underline;
    FontStrikethru = chosen->strikeOut;
    return finish(true, false);
}

std::optional<quint32> CommonDlg::ShowColor()
{
    // Starts from colour 0 and is owned by the construction window. The error pair is set, but the
    // optional is what the caller reads.
    const auto chosen = commonDialogs().chooseColor(m_ownWindow, 0, DialogTitle);
    finish(chosen.has_value(), true);
    return chosen;
}

bool CommonDlg::ShowPrinter()
{
    CommonDialogs::PrintRequest request;
    request.owner = owner();
    request.title = DialogTitle;
    request.flags = FLAGS;
    // If Min is not below Max, the range becomes Min to Min + 1000. For example, Min 5 and Max 0
    // give pages 5 to 1005.
    request.minPage = Min <= 0 ? 1 : Min;
    request.maxPage = Min >= Max ? Min + 1000 : Max;
    request.fromPage = FromPage <= 0 ? 1 : FromPage;
    // Compares against the raw FromPage. For example, FromPage 3 and ToPage 0 give the range 3 to
    // 3.
    request.toPage = ToPage < FromPage ? FromPage : ToPage;
    request.copies = Copies;

    const auto chosen = commonDialogs().choosePrinter(request);
    if (!chosen) {
        if (CancelError)
            FLAGS = 0;
        return finish(false, false);
    }
    Copies = chosen->copies;
    FLAGS = chosen->flags;
    FromPage = chosen->fromPage;
    ToPage = chosen->toPage;
    return finish(true, false);
}

bool CommonDlg::ShowPageSetup()
{
    // The dialog's own result is the confirmation. No property changes.
    return finish(commonDialogs().pageSetup(m_ownWindow), true);
}
