/*
 * Holds the report page's state apart from any widgets and turns it into a printed report.
 * chooseKind loads a kind's rows, resets the title and fonts to the design, and then restores the
 * saved choices; the font and text commands edit that state. print checks the date boxes, saves
 * the rows and calls layout. layout builds a ReportQuery from the rows and dresses a grouped or
 * flat ReportLayout definition with columns, totals and the group header. The PrintLayout it
 * returns carries the statements that readRows runs when the report window asks for data.
 */
#include "reports/reportpagelogic.h"
#include "app/core/appcontext.h"
#include "app/dialogs/commondlg.h"
#include "app/db/database.h"
#include "app/settings/settingskeys.h"
#include "app/db/connectionerrors.h"
#include "printing/previewengine.h"
#include "printing/printtarget.h"
#include "reports/reportlayout.h"
#include "reports/reportrowsource.h"
#include "reports/reportwindow.h"
#include <algorithm>
#include <cmath>

QStringList ReportPageLogic::kindList(const QString& iniPath)
{
    bool number = false;
    // Only a value that parses as exactly 1 hides: "1" or "1.0" hide, while "2" and "yes" do not.
    const double hide = Ini::HidePayment().read(iniPath).trimmed().toDouble(&number);
    return ReportKind::listTexts(number && hide == 1);
}

QFont ReportPageLogic::designFont(Font font)
{
    QFont f(QStringLiteral("Arial"));
    switch (font) {
    case TitleFont:
        f.setPointSizeF(14.4);
        f.setBold(true);
        break;
    case FilterFont:
    case DataFont:
    case PageNumberFont:
        f.setPointSizeF(8.25);
        break;
    case ColumnHeaderFont:
    case GroupFont:
    case TotalsFont:
    // FontCount shares the bold header style, so the switch covers every enumerator and each one
    // returns a defined font.
    case FontCount:
        f.setPointSizeF(8.4);
        f.setBold(true);
        break;
    }
    return f;
}

void ReportPageLogic::initReportFonts()
{
    for (int f = 0; f < FontCount; ++f)
        m_fonts[f] = designFont(static_cast<Font>(f));
}

bool ReportPageLogic::chooseKind(const QString& listText)
{
    const ReportKind* kind = ReportKind::find(listText);
    if (!kind)
        return false;
    m_rows.load(*kind);
    m_title = kind->title;
    initReportFonts();
    m_current = listText;
    // Restore runs last so the saved choices overwrite the freshly loaded rows; each failure gives
    // its own error box but stops neither the load nor the return of true.
    for (const QString& failure : m_rows.restore(m_choicesPath))
        messages().error(failure);
    return true;
}

bool ReportPageLogic::saveRows() const
{
    return m_rows.save(m_choicesPath);
}

void ReportPageLogic::chooseFont(Font font, CommonDlg& dialog)
{
    QFont& f = m_fonts[font];
    dialog.CancelError = true;
    dialog.FontBold = f.bold();
    dialog.FontItalic = f.italic();
    dialog.FontName = f.family();
    // The dialog takes the size in tenths of a point, rounded: 8.25 pt becomes 83 before
    // roundPointSize.
    dialog.FontSize = CommonDlg::roundPointSize(int(std::lround(f.pointSizeF() * 10)));
    dialog.FontStrikethru = f.strikeOut();
    dialog.FontUnderline = f.underline();
    // A report font has no colour: the font dialog alone.
    if (!dialog.ShowFont(false))
        return;
    f.setBold(dialog.FontBold);
    f.setItalic(dialog.FontItalic);
    f.setFamily(dialog.FontName);
    // The chosen size is applied as whole points clamped to 1 ... 72, so a design size such as 8.4
    // becomes an integer once the dialog is accepted.
    f.setPointSize(std::clamp(dialog.FontSize, 1, 72));
    f.setStrikeOut(dialog.FontStrikethru);
    f.setUnderline(dialog.FontUnderline);
    if (font == ColumnHeaderFont) {
        QFont& page = m_fonts[PageNumberFont];
        page.setItalic(f.italic());
        page.setFamily(f.family());
        page.setPointSize(f.pointSize());
        page.setStrikeOut(f.strikeOut());
        page.setUnderline(f.underline());
        page.setBold(false);
    }
}

void ReportPageLogic::editTitle()
{
    const std::optional<QString> answer = messages().input(QStringLiteral("Your can Edit the Report Header"),
                                                           QStringLiteral("EditBox Report header"), m_title);
    if (answer && !answer->isEmpty())
        m_title = *answer;
}

void ReportPageLogic::editComment()
{
    const std::optional<QString> answer = messages().input(QStringLiteral("Your can Edit the Report Comments"),
                                                           QStringLiteral("EditBox Report comments"), m_comment);
    if (answer && !answer->isEmpty())
        m_comment = *answer;
}

ReportPageLogic::PrintLayout ReportPageLogic::layout(bool printFilter, const Database& db, const NumberFormats& formats,
                                                     QSizeF paper) const
{
    PrintLayout out;
    const ReportQuery query(m_rows, db);
    // Whether the report is grouped comes from the query, which counts a group row only when it
    // has a column.
    const bool grouped = query.grouped();
    ReportDefinition report = grouped ? ReportLayout::rptCommon() : ReportLayout::rptCommon2();
    report.caption = m_title;
    const auto dress = [&](const char* name, Font font) {
        if (ReportBox* box = report.box(QString::fromLatin1(name)))
            box->font = ReportLayout::font(m_fonts[font]);
    };
    dress("lblHeaderReport", TitleFont);
    report.box(QStringLiteral("lblHeaderReport"))->caption = m_title;
    for (const char* name : {"lblReportFilter", "lblFilter", "LblDate", "lblComment"})
        dress(name, FilterFont);
    dress("lblPage", PageNumberFont);
    dress("lblPageNom", PageNumberFont);
    report.box(QStringLiteral("lblComment"))->caption = m_comment;

    int n = 0; // columns placed
    int t = 0; // totals placed
    for (int i = 0; i < ReportRows::Count; ++i) {
        const ReportRow& row = m_rows.row(i);
        // Rows without a column neither print nor group.
        if (row.column == 0)
            continue;
        const ReportColumn& column = m_rows.columnOf(i);
        // n < Columns - 1 stops at 12 placed columns. Example: rows 0 and 2 shown, with row 2 a
        // summed number column, give columns 1 and 2 and Total1 under column 2. A group row that
        // is not shown still sets up the group header.
        if (row.show && n < ReportLayout::Columns - 1) {
            ReportLayout::setupColumn(report, ++n, column, m_fonts[DataFont], m_fonts[ColumnHeaderFont], formats);
            // A summed text or date column adds nothing.
            if (row.sum && column.isNumber() && t < ReportLayout::Totals)
                ReportLayout::setupTotal(report, n, ++t, column.field, m_fonts[TotalsFont]);
        }
        if (i == query.groupRow())
            ReportLayout::setupGroup(report, column, m_fonts[GroupFont]);
    }
    // With no shown column the outcome stays NoColumn and the report is left empty.
    if (n == 0)
        return out;

    // Too wide for the paper upright: turned, or refused when it is too wide for that too.
    const double right = ReportLayout::rightEdge(report, n);
    // Example with a width of 12240 and a height of 15840: a right edge of 11500 turns the page
    // (12500 > 12240, 12000 ≤ 15840), while 15400 is refused (15900 > 15840).
    if (right + 1000 > paper.width()) {
        if (right + 500 > paper.height()) {
            out.outcome = PrintLayout::TooManyColumns;
            return out;
        }
        report.orientation = QPageLayout::Landscape;
    }
    // finish runs after the orientation is settled, and it needs the final counts to hide the
    // unused boxes.
    ReportLayout::finish(report, n, t);
    if (printFilter) {
        report.box(QStringLiteral("lblReportFilter"))->caption = query.description();
        report.box(QStringLiteral("lblReportFilter"))->visible = true;
        report.box(QStringLiteral("lblFilter"))->visible = true;
    }

    out.outcome = PrintLayout::Ready;
    out.report = std::move(report);
    out.rows = query.rowsStatement();
    if (grouped) {
        out.groups = query.groupsStatement();
        out.groupField = query.groupColumn()->field;
    }
    return out;
}

std::shared_ptr<ReportRowSource> ReportPageLogic::PrintLayout::readRows(Database& db) const
{
    auto source = std::make_shared<ReportRowSource>();
    // An empty groups statement means a flat report read in one query; otherwise groups and rows
    // are read together and matched on groupField.
    const bool read = groups.isEmpty() ? source->read(db, rows.sql, rows.binds)
                                       : source->readGrouped(db, groups.sql, groups.binds, rows.sql, rows.binds,
                                                             groupField);
    return read ? source : nullptr;
}

void ReportPageLogic::print(Database* db, const NumberFormats& formats, bool printFilter)
{
    // The date check comes first, so a refused print saves nothing.
    if (const std::optional<QString> refusal = ReportQuery::dateRefusal(m_rows)) {
        messages().info(*refusal);
        return;
    }
    // A failed save is reported, but printing goes on.
    if (!saveRows())
        messages().error(QStringLiteral("The report's choices could not be saved in ") + m_choicesPath);
    bool shown = false;
    // Printing needs some row that has a column and is shown; otherwise print stops without a
    // message.
    for (int i = 0; i < ReportRows::Count; ++i)
        shown = shown || (m_rows.row(i).column != 0 && m_rows.row(i).show);
    if (!shown)
        return;
    if (!db) {
        messages().info(QString());
        return;
    }
    // The paper is measured upright so that layout can decide for itself whether to turn it.
    const QSizeF paper = PreviewEngine::pageSizeTwips(PrintTarget::program().pageLayout(), QPageLayout::Portrait);
    PrintLayout made = layout(printFilter, *db, formats, paper);
    if (made.outcome == PrintLayout::NoColumn)
        return;
    if (made.outcome == PrintLayout::TooManyColumns) {
        messages().info(QStringLiteral("Too many columns"));
        return;
    }
    // Errors are cleared first, so a failed read reports only the errors of this report's queries.
    db->clearErrors();
    // The window calls the reader itself; a false return is treated as a refused query and
    // reported from the database's errors.
    if (!ReportWindow::show(std::move(made.report), [&] { return made.readRows(*db); }))
        ConnectionErrors::ShowConnectionErrors(*db);
}
