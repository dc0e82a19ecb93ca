#pragma once
#include <QPageLayout>
#include <QString>
#include <array>
#include <vector>

// The font of a report box. The report's own font is Arial 8.25 points.
struct ReportFont {
    QString face = QStringLiteral("Arial");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

// One box of a band: a label with a fixed caption (where "%d" prints the
// print date and "%p" the page number), a field of the current row, or the
// sum of a field over the rows of the band's scope (a group in the group
// bands, the whole report elsewhere). Places are twips within the band.
struct ReportBox {
    enum class Kind { Label, Field, Sum };
    Kind kind = Kind::Label;
    QString name;
    QString caption;
    QString field;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0; // 0: one line of the font
    int align = 0;     // 0 left, 1 right, 2 centred
    ReportFont font;
    bool visible = true;
    QString numberFormat; // "###,##0.00", "0.00", "#0.####"; empty: the number as it stands
    QString dateFormat;   // e.g. "MM.dd.yy", or shortDate; empty: the locale's short date for date values

    // A date format that reads every value as a date, written in the
    // locale's short form.
    static QString shortDate() { return QStringLiteral("Short Date"); }
};

// A horizontal rule within a band.
struct ReportLine {
    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    bool visible = true;
};

struct ReportBand {
    double height = 0;
    bool visible = true;
    std::vector<ReportBox> boxes;
    std::vector<ReportLine> lines;
};

enum class ReportBandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

// A banded report layout: seven bands of fixed height, the boxes and rules
// in them, the orientation and the margins. The group bands print only when
// the rows come grouped. The engine reads it; callers build and dress it.
class ReportDefinition {
public:
    ReportDefinition();

    // The report's name: the preview's caption.
    QString caption;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double leftMargin = 720;
    double topMargin = 720;
    double bottomMargin = 720;

    ReportBand& band(ReportBandKind kind) { return m_bands[size_t(kind)]; }
    const ReportBand& band(ReportBandKind kind) const { return m_bands[size_t(kind)]; }
    // The height a band takes on the page: 0 when hidden.
    double height(ReportBandKind kind) const;

    // A box or rule of any band by its name, without regard to case; null when none has it.
    ReportBox* box(const QString& name);
    const ReportBox* box(const QString& name) const;
    ReportLine* line(const QString& name);
    const ReportLine* line(const QString& name) const;

    // Adds to a band; the returned box is the band's own, for further dressing.
    ReportBox& addLabel(ReportBandKind kind, const QString& name, const QString& caption, double left, double top,
                        double width, int align = 0);
    ReportBox& addField(ReportBandKind kind, const QString& name, const QString& field, double left, double top,
                        double width, int align = 0, const QString& numberFormat = {});
    ReportBox& addSum(ReportBandKind kind, const QString& name, const QString& field, double left, double top,
                      double width, const QString& numberFormat = {});
    ReportLine& addLine(ReportBandKind kind, const QString& name, double left, double top, double width);

private:
    ReportBox& add(ReportBandKind kind, ReportBox::Kind boxKind, const QString& name, double left, double top,
                   double width, int align);

    std::array<ReportBand, 7> m_bands;
};
