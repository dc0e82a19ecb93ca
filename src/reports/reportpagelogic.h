#pragma once
#include "reports/reportdefinition.h"
#include "reports/reportquery.h"
#include "reports/reportrows.h"
#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class CommonDlg;
class Database;
struct NumberFormats;
class ReportRowSource;

// The report page's logic without widgets: the kind list, the kind in
// effect with its rows, the seven report fonts, the title and the comment.
class ReportPageLogic {
public:
    enum Font { TitleFont, FilterFont, ColumnHeaderFont, PageNumberFont, DataFont, GroupFont, TotalsFont, FontCount };

    // The file of the data folder the report choices are saved in.
    static constexpr const char* ChoicesFile = "InvReport.ini";
    // Restores and saves the kinds' choices in the file at choicesPath.
    explicit ReportPageLogic(QString choicesPath) : m_choicesPath(std::move(choicesPath)) {}

    // The kind list as the page shows it (HidePayment read from the settings
    // file at iniPath; a value that is no number reads as 0).
    static QStringList kindList(const QString& iniPath);
    // The layout's fonts, which every kind change brings back.
    static QFont designFont(Font font);

    // Loads the kind of that list text: its rows as never saved, the layout
    // fonts and the kind's title, then its saved selection from the choices file.
    // False for a text that is no kind. A saved index that is no position of
    // its list gives the "Error Message" box and the other rows load.
    bool chooseKind(const QString& listText);
    const ReportKind* kind() const { return m_rows.kind(); }
    // The chosen kind's list text.
    QString pbCurrent_Form() const { return m_current; }

    ReportRows& rows() { return m_rows; }
    const ReportRows& rows() const { return m_rows; }
    // Writes the rows into the kind's section (the print command's first step).
    bool saveRows() const;

    const QFont& font(Font font) const { return m_fonts[font]; }
    QString title() const { return m_title; }
    QString comment() const { return m_comment; }

    // A font command through the common-dialog control; Cancel leaves the
    // font. "Column Header Font" also sets the page-number font, not bold.
    void chooseFont(Font font, CommonDlg& dialog);
    // "Report Header" and "Report Comments": an empty answer or Cancel keeps the text.
    void editTitle();
    void editComment();

    const QString& choicesPath() const { return m_choicesPath; }

    // What the print command makes of the rows: the report dressed with the
    // fonts, title and comment, a column per shown row in row order, totals,
    // the group header, fitted to paper of that size (twips, portrait), and
    // the queries it reads.
    struct PrintLayout {
        enum Outcome { NoColumn, TooManyColumns, Ready };
        Outcome outcome = NoColumn;
        ReportDefinition report;
        ReportQuery::Statement rows;
        ReportQuery::Statement groups; // empty without a group row
        QString groupField;

        // The report's rows read, grouped when it has a group row; null when
        // the database refused a query (its errors kept for ShowDbErrors).
        std::shared_ptr<ReportRowSource> readRows(Database& db) const;
    };
    // The columns take the number formats given.
    PrintLayout layout(bool printFilter, const Database& db, const NumberFormats& formats, QSizeF paper) const;
    // The print button: a date row's box that holds no date stops it with a
    // message, before anything is saved. Else it saves the rows, lays them
    // out on the program printer's paper and shows the report modally. No shown column: nothing
    // more; "Too many columns" or a refused query: a message and no report.
    // Read on db (none: a blank message) in the formats given.
    void print(Database* db, const NumberFormats& formats, bool printFilter);

private:
    void initReportFonts();

    QString m_choicesPath;
    ReportRows m_rows;
    QString m_current;
    QString m_title;
    QString m_comment;
    std::array<QFont, FontCount> m_fonts;
};
