#include "reports/reportpagelogic.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/dialogs/commondlg.h"
#include "app/settings/settingskeys.h"
#include <algorithm>
#include <cmath>

QStringList ReportPageLogic::kindList()
{
    bool number = false;
    const double hide = Ini::HidePayment().read().trimmed().toDouble(&number);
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
    case FontCount:
        f.setPointSizeF(8.4);
        f.setBold(true);
        break;
    }
    return f;
}

QString ReportPageLogic::iniPath()
{
    return appState().dataFile(QStringLiteral("InvReport.ini"));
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
    for (const QString& failure : m_rows.restore(iniPath()))
        messages().error(failure);
    return true;
}

bool ReportPageLogic::saveRows() const
{
    return m_rows.save(iniPath());
}

void ReportPageLogic::chooseFont(Font font, CommonDlg& dialog)
{
    QFont& f = m_fonts[font];
    dialog.CancelError = true;
    dialog.FontBold = f.bold();
    dialog.FontItalic = f.italic();
    dialog.FontName = f.family();
    dialog.FontSize = CommonDlg::roundPointSize(int(std::lround(f.pointSizeF() * 10)));
    dialog.FontStrikethru = f.strikeOut();
    dialog.FontUnderline = f.underline();
    if (!dialog.ShowFont())
        return;
    f.setBold(dialog.FontBold);
    f.setItalic(dialog.FontItalic);
    f.setFamily(dialog.FontName);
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
