#pragma once
#include "printing/layoutsettings.h"
#include "printing/pageproducer.h"
#include <QFont>
#include <optional>

// What the blocks of a fixed layout share while they lay out one key: the
// preview's page state and display list, the batch's settings snapshot and
// the measurer. Positions given to it are offsets from the page state's left
// and top margins; every item lands on BuildPage.
class LayoutContext {
public:
    LayoutContext(PreviewContext& preview, const LayoutSettings& settings)
        : m_preview(preview), m_settings(settings)
    {
    }

    PreviewPageState& state() const { return m_preview.state; }
    const LayoutSettings& settings() const { return m_settings; }
    // The number formats the values print in.
    const NumberFormats& formats() const { return m_preview.formats; }
    const QString& kind() const { return m_settings.kind(); }

    // Label<index>, or the given text when the key is missing.
    QString caption(int index, const QString& missing) const { return m_settings.caption(index, missing); }
    // Check<index> read as a number, 0 when missing.
    double check(int index) const;
    bool checkOn(int index) const { return check(index) == 1; }
    // The title of the kind: Label6, or the kind word when missing.
    QString title() const { return caption(6, kind()); }
    // Font group n of the settings; a given `bold` overrides the group's weight.
    LayoutFont font(int n, std::optional<bool> bold = std::nullopt) const;

    // Text in a font at an offset from the margins; align 0 left edge, 1 right edge.
    void text(const LayoutFont& font, double x, double y, int align, const QString& text) const;
    // Returns the line's position in the list, for moveLine().
    int line(double x1, double y1, double x2, double y2, double drawWidth) const;
    // Puts a line added before at a new place, on BuildPage.
    void moveLine(int index, double x1, double y1, double x2, double y2, double drawWidth) const;
    // The preview's logo.
    void logo(double x, double y, double width, double height) const;

    double width(const LayoutFont& font, const QString& text) const;
    // Height of "A" in the font, or `failed` when it cannot be measured.
    double letterHeight(const LayoutFont& font, double failed) const;

    // Opens the next page of the document: BuildPage and DocPage + 1.
    void nextPage() const;
    // The continuation page header at the top right: "<title> # <number>      Page  <n>",
    // size 8 in the face and italic of `face`, coloured `color`.
    void pageHeader(const LayoutFont& face, quint32 color) const;
    // The page a totals block or its comments go on to: the next page with
    // the page header alone, in font 3's face and font 4's colour.
    void nextTotalsPage() const;
    // A totals block of `height` twips that does not fit above the bottom
    // margin at CursorY starts at 300 on the next totals page.
    void fitTotals(double height) const;
    // The same with any text before "      Page  <n>".
    void pageLine(const LayoutFont& face, quint32 color, const QString& lead) const;

private:
    static QFont qfont(const LayoutFont& font);

    PreviewContext& m_preview;
    const LayoutSettings& m_settings;
};
