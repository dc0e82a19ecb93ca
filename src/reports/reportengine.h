#pragma once
#include "printing/displaylist.h"
#include "printing/pagesource.h"
#include "printing/textmeasurer.h"
#include "reports/reportdefinition.h"
#include "reports/reportrowsource.h"
#include <QDate>
#include <functional>
#include <list>
#include <memory>
#include <QHash>

// Prints a report definition over its rows as numbered pages. Pages are
// counted at once by arithmetic on the fixed band heights; a page's texts
// and rules are laid out into a display list only when the page is drawn,
// and the last few pages are kept, so a report over a large table shows its
// first page at once and turns to any page quickly. Screen and paper draw
// the same laid-out items.
class ReportEngine : public PageSource {
public:
    // The page size in twips in the definition's orientation; the print
    // date shown by "%d".
    ReportEngine(ReportDefinition definition, std::shared_ptr<const ReportRowSource> rows, QSizeF pageSize,
                 QDate printDate);
    ~ReportEngine() override;

    const ReportDefinition& definition() const { return m_def; }
    const ReportRowSource& rows() const { return *m_rows; }

    int pageCount() const override { return int(m_pageStarts.size()); }
    QSizeF pageSize() const override { return m_pageSize; }
    QPageLayout::Orientation orientation() const override { return m_def.orientation; }
    void drawPage(QPainter& painter, int page, double zoom) const override;

    // The items of one page (1 ... pageCount()), laid out now unless kept
    // from a recent drawing.
    std::shared_ptr<const DisplayList> pageItems(int page) const;
    // How many page layouts were made so far.
    int layoutsMade() const { return m_layouts; }

    // The sum of a field over a group's rows, or over the report (group -1);
    // Null counts as 0.
    double sum(const QString& field, int group = -1) const;

    // A value as a box prints it: its number format, its date format.
    static QString display(const QVariant& value, const ReportBox& box);

private:
    // Where a page begins: a group, the part of it, and the row in it.
    enum class Phase { GroupHeader, Detail, GroupFooter, ReportFooter };
    struct Cursor {
        int group = 0;
        Phase phase = Phase::GroupHeader;
        int row = 0;
    };
    // Receives the bands in page order.
    struct Placement {
        ReportBandKind band;
        int page;
        double top;
        int group;
        int row; // into the rows of the source
    };
    using Sink = std::function<void(const Placement&)>;
    // Flows the report from the start of a page; with `only` set it stops
    // once that page is complete, else it records where every page begins.
    // `starts` receives the cursor of each page after the first.
    void flow(int fromPage, const Sink& sink, std::vector<Cursor>* starts) const;
    std::shared_ptr<DisplayList> layout(int page) const;
    void placeBand(DisplayList& list, const Placement& at) const;
    QString text(const ReportBox& box, const Placement& at) const;
    QString cut(const ReportBox& box, const QFont& font, const QString& text) const;

    ReportDefinition m_def;
    std::shared_ptr<const ReportRowSource> m_rows;
    QSizeF m_pageSize;
    QString m_printDate;
    TextMeasurer m_measurer;
    std::vector<Cursor> m_pageStarts;

    mutable std::list<std::pair<int, std::shared_ptr<DisplayList>>> m_recent;
    mutable int m_layouts = 0;
    // Per summed field (lower case): each group's sum, then the report's.
    mutable QHash<QString, std::vector<double>> m_sums;
};
