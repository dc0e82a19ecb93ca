#pragma once
#include "templates/labels/labellayout.h"
#include <QSizeF>
#include <functional>
#include <memory>

class LabelSheet;
class QPageLayout;
class PrintTarget;
class QWidget;

// The label wizard's logic: the boxes and switches, the layout after every
// change, the rules run when a box is left, the font of the box last
// entered, and the sheet that Print hands to the preview. LabelBC shows it.
class LabelBCLogic {
public:
    enum class FontTarget { Description, Price, Code };

    // `printable` gives the printable page in twips, `paper` the whole sheet
    // of paper; the program's come from its printer.
    LabelBCLogic(std::function<QSizeF()> printable, std::function<QSizeF()> paper);
    // Both from the program's printer.
    LabelBCLogic();

    // Where the rules' messages go; by default straight to a plain box. The
    // rule has set the box's new text before it says why.
    using Say = std::function<void(const QString& text)>;
    void setSay(Say say);

    // Load: the opener's code, description and price; CODE 39 selected.
    void load(const QString& productCode, const QString& description, const QString& salesPrice);

    LabelForm& form() { return m_layout.form; }
    const LabelForm& form() const { return m_layout.form; }
    const LabelValues& values() const { return m_layout.values; }
    const LabelLayout& layout() const { return m_layout; }

    // Lays the label out again from the boxes; a code the encoder rejects is
    // reported once, when the code or the symbology has just changed.
    void UpdateLabelLayout();

    // What leaving a box does before the layout (the quantity's rule runs no layout).
    void leaveMargin();
    void leaveLabelHeight();
    void leaveBarCodeHeight();
    void leaveBarCodeLength();
    void leaveLabelLength();
    void leaveQuantity();
    // A quantity above LabelLayout::MaxQuantity is said and becomes the
    // most. Leaving the box and Print run it.
    void boundQuantity();
    void twoColumnsClicked();

    FontTarget fontTarget() const { return m_target; }
    void setFontTarget(FontTarget target) { m_target = target; }
    LayoutFont& targetFont();
    // The font dialog for the target box; a cancel changes nothing.
    void chooseFont(QWidget* owner);
    // The page setup dialog on the program's printer; the owner only parents it.
    void pageSetup(QWidget* owner);
    // The sheet of the label as it stands, on the printer's paper.
    std::shared_ptr<LabelSheet> sheet() const;

    static QString statusText() { return QStringLiteral("Create any label"); }
    static QString tooLargeText() { return QStringLiteral("The too large label"); }
    static QString tooManyText();
    // A printer's printable area and its paper, in twips.
    static QSizeF printableOf(const QPageLayout& layout);
    static QSizeF paperOf(const QPageLayout& layout);

private:
    void say(const QString& text);

    std::function<QSizeF()> m_printable;
    std::function<QSizeF()> m_paper;
    LabelLayout m_layout;
    FontTarget m_target = FontTarget::Description;
    Say m_say;
};
