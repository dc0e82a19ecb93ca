/*
 * Applies editing commands to the selected element of a TemplateDesign, asking the user through a
 * CommonDlg for fonts, colours and picture files. Each command finds its target with selectedAs,
 * which gives null unless the selection is of the expected kind. It writes fields through assign,
 * and reports through changed, which marks the design changed only when a value actually differed.
 * Font names and picture paths that hold a comma, a quote or a line break are refused via
 * splitsRecord before being stored. Commands return true only when they changed something.
 */
#include "templates/elementcommands.h"
#include "app/core/appcontext.h"
#include "app/dialogs/commondlg.h"
#include "app/util/colorvalue.h"
#include "app/util/fontfaces.h"
#include "templates/templatedesign.h"
#include "templates/templatepictures.h"
#include <QFileInfo>
#include <cmath>

// WMF is left out: Qt cannot read it, so offering it would only lead to a refusal.
const QString ElementCommands::PictureFilter =
    QStringLiteral("Image Files |*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.ico");

namespace {

using Kind = TemplateElementKind;

// The font of an element that has one, as the commands see it.
struct FontOf {
    // Pointers into the selected element, valid only while that element stays in the design.
    QString* name;
    double* size;
    bool* bold;
    bool* italic;
    bool* underline;
    bool* strikethru;
    int32_t* color;
};

template <typename T>
FontOf fontOf(T& e)
{
    return {&e.fontName, &e.fontSize, &e.bold, &e.italic, &e.underline, &e.strikethru, &e.foreColor};
}

// Sets a value and says whether it differed.
template <typename T, typename U>
bool assign(T& target, const U& value)
{
    if (target == value)
        return false;
    target = value;
    return true;
}

QString refusedText(const QString& what, const QString& text)
{
    return QStringLiteral("The %1 \"%2\" cannot be kept in a template: it holds a comma, a quote or a line break.")
        .arg(what, text);
}

}

ElementCommands::ElementCommands(TemplateDesign& design, CommonDlg& dialog) : m_design(design), m_dialog(dialog) {}

template <typename T>
T* ElementCommands::selectedAs(TemplateElementKind kind) const
{
    // The cast relies on each kind always being stored as the type the caller names.
    if (!m_design.selected || m_design.selected->kind != kind)
        return nullptr;
    return &static_cast<T&>(m_design.element(*m_design.selected));
}

bool ElementCommands::changed(bool differs)
{
    if (differs)
        m_design.designChanged = true;
    return differs;
}

bool ElementCommands::splitsRecord(const QString& text)
{
    for (QChar c : text)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

bool ElementCommands::font()
{
    FontOf f;
    // Labels and fields are both TemplateText, so both are tried before barcodes.
    if (auto* label = selectedAs<TemplateText>(Kind::Label))
        f = fontOf(*label);
    else if (auto* field = selectedAs<TemplateText>(Kind::Field))
        f = fontOf(*field);
    else if (auto* code = selectedAs<TemplateBarcode>(Kind::Barcode))
        f = fontOf(*code);
    else
        return false;

    // A system colour opens as the colour it stands for; kept when the user
    // leaves the colour as it was offered.
    const quint32 shownColor = ColorValue::fromQColor(ColorValue::fromStored(*f.color));
    m_dialog.CancelError = true;
    m_dialog.FontBold = *f.bold;
    m_dialog.FontItalic = *f.italic;
    m_dialog.FontName = *f.name;
    // The size goes to the dialog in tenths of a point; for example, 10.25 becomes 103.
    m_dialog.FontSize = CommonDlg::roundPointSize(int(std::lround(*f.size * 10)));
    m_dialog.FontStrikethru = *f.strikethru;
    m_dialog.FontUnderline = *f.underline;
    m_dialog.FontColor = shownColor;
    if (!m_dialog.ShowFont())
        return false;

    const QString face = FontFaces::storedFace(m_dialog.FontName, *f.name);
    if (splitsRecord(face)) {
        messages().error(refusedText(QStringLiteral("font name"), face));
        return false;
    }
    // Uses |= rather than ||, so every field is assigned even after one has already differed.
    bool differs = assign(*f.bold, m_dialog.FontBold);
    differs |= assign(*f.italic, m_dialog.FontItalic);
    differs |= assign(*f.name, face);
    differs |= assign(*f.size, double(m_dialog.FontSize));
    differs |= assign(*f.strikethru, m_dialog.FontStrikethru);
    differs |= assign(*f.underline, m_dialog.FontUnderline);
    // Only a colour the user actually changed is written, so a stored system colour survives a
    // dialog that merely showed it. The mask keeps the low 24 colour bits.
    if (m_dialog.FontColor != shownColor)
        differs |= assign(*f.color, int32_t(m_dialog.FontColor & 0xFFFFFF));
    return changed(differs);
}

bool ElementCommands::backColor()
{
    int32_t* color = nullptr;
    if (auto* label = selectedAs<TemplateText>(Kind::Label))
        color = &label->backColor;
    else if (auto* field = selectedAs<TemplateText>(Kind::Field))
        color = &field->backColor;
    return chooseColor(color);
}

bool ElementCommands::lineColor()
{
    auto* line = selectedAs<TemplateLine>(Kind::Line);
    return chooseColor(line ? &line->color : nullptr);
}

bool ElementCommands::shapeColor()
{
    auto* shape = selectedAs<TemplateShape>(Kind::Shape);
    return chooseColor(shape ? &shape->borderColor : nullptr);
}

bool ElementCommands::chooseColor(int32_t* color)
{
    // Null when the selection is not of a kind the command handles.
    if (!color)
        return false;
    // Every colour command's dialog has this title.
    m_dialog.DialogTitle = QStringLiteral("Back Color");
    const std::optional<quint32> chosen = m_dialog.ShowColor();
    // A cancelled dialog gives no value and changes nothing.
    return chosen && changed(assign(*color, int32_t(*chosen & 0xFFFFFF)));
}

bool ElementCommands::align(int alignment)
{
    // Only 0, 1 and 2 are accepted.
    if (alignment < 0 || alignment > 2)
        return false;
    TemplateText* text = selectedAs<TemplateText>(Kind::Label);
    if (!text)
        text = selectedAs<TemplateText>(Kind::Field);
    return text && changed(assign(text->alignment, alignment));
}

bool ElementCommands::borderWidth(int width)
{
    auto* shape = selectedAs<TemplateShape>(Kind::Shape);
    return shape && width >= MinWidth && width <= MaxWidth && changed(assign(shape->borderWidth, width));
}

bool ElementCommands::lineWidth(int width)
{
    if (width < MinWidth || width > MaxWidth)
        return false;
    // Lines drawn from now on take the width, whatever is selected.
    m_design.defaultLineWidth = width;
    auto* line = selectedAs<TemplateLine>(Kind::Line);
    return line && changed(assign(line->borderWidth, width));
}

bool ElementCommands::shapeKind(int outline)
{
    auto* shape = selectedAs<TemplateShape>(Kind::Shape);
    // Only outline values 0 and 4 are accepted.
    return shape && (outline == 0 || outline == 4) && changed(assign(shape->outline, outline));
}

bool ElementCommands::loadPicture()
{
    m_dialog.DialogTitle = QStringLiteral("Open");
    m_dialog.CancelError = false;
    m_dialog.Filter = PictureFilter;
    m_dialog.Filename.clear();
    // Cleared before showing the dialog, so a zero left afterwards counts as no file taken.
    m_dialog.FLAGS = 0;
    m_dialog.ShowOpen();
    const QString path = m_dialog.Filename;
    if (path.isEmpty() || m_dialog.FLAGS == 0)
        return false;
    // The selection is checked only after the dialog has closed.
    auto* image = selectedAs<TemplateImage>(Kind::Image);
    if (!image)
        return false;

    if (splitsRecord(path)) {
        messages().info(refusedText(QStringLiteral("picture path"), path));
        return false;
    }
    TemplatePictures pictures;
    const auto picture = pictures.picture(path);
    if (!picture || picture->isEmpty()) {
        messages().info(QStringLiteral("The file \"%1\" holds no picture this program can read.")
                            .arg(QFileInfo(path).fileName()));
        return false;
    }
    // A frame too small to fit into keeps its size and still takes the path.
    if (const auto fitted = TemplateDesign::fitPicture(TemplateDesign::naturalSize(picture->image()), image->height,
                                                       image->width)) {
        image->height = fitted->height();
        image->width = fitted->width();
    }
    // The path is stored even when the picture could not be fitted, and the design is marked
    // changed.
    image->path = path;
    m_design.designChanged = true;
    return true;
}
