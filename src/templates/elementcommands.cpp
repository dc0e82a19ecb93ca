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

bool ElementCommands::splitsRecord(const QString& text)
{
    for (QChar c : text)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

bool ElementCommands::font()
{
    if (!m_design.selected)
        return false;
    const auto& ref = *m_design.selected;
    TemplateDocument& doc = m_design.document();
    FontOf f;
    switch (ref.kind) {
    case Kind::Label: f = fontOf(doc.labels[ref.index]); break;
    case Kind::Field: f = fontOf(doc.fields[ref.index]); break;
    case Kind::Barcode: f = fontOf(doc.barcodes[ref.index]); break;
    default: return false;
    }

    // A system colour opens as the colour it stands for; kept when the user
    // leaves the colour as it was offered.
    const quint32 shownColor = ColorValue::fromQColor(ColorValue::fromStored(*f.color));
    m_dialog.CancelError = true;
    m_dialog.FontBold = *f.bold;
    m_dialog.FontItalic = *f.italic;
    m_dialog.FontName = *f.name;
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
    bool changed = assign(*f.bold, m_dialog.FontBold);
    changed |= assign(*f.italic, m_dialog.FontItalic);
    changed |= assign(*f.name, face);
    changed |= assign(*f.size, double(m_dialog.FontSize));
    changed |= assign(*f.strikethru, m_dialog.FontStrikethru);
    changed |= assign(*f.underline, m_dialog.FontUnderline);
    if (m_dialog.FontColor != shownColor)
        changed |= assign(*f.color, int32_t(m_dialog.FontColor & 0xFFFFFF));
    m_design.designChanged |= changed;
    return changed;
}

bool ElementCommands::backColor()
{
    if (!m_design.selected)
        return false;
    const auto& ref = *m_design.selected;
    TemplateDocument& doc = m_design.document();
    int32_t* color = nullptr;
    if (ref.kind == Kind::Label)
        color = &doc.labels[ref.index].backColor;
    else if (ref.kind == Kind::Field)
        color = &doc.fields[ref.index].backColor;
    else
        return false;
    m_dialog.DialogTitle = QStringLiteral("Back Color");
    const std::optional<quint32> chosen = m_dialog.ShowColor();
    if (!chosen)
        return false;
    const bool changed = assign(*color, int32_t(*chosen & 0xFFFFFF));
    m_design.designChanged |= changed;
    return changed;
}

bool ElementCommands::lineColor()
{
    if (!m_design.selected || m_design.selected->kind != Kind::Line)
        return false;
    TemplateLine& line = m_design.document().lines[m_design.selected->index];
    m_dialog.DialogTitle = QStringLiteral("Back Color");
    const std::optional<quint32> chosen = m_dialog.ShowColor();
    if (!chosen)
        return false;
    const bool changed = assign(line.color, int32_t(*chosen & 0xFFFFFF));
    m_design.designChanged |= changed;
    return changed;
}

bool ElementCommands::shapeColor()
{
    if (!m_design.selected || m_design.selected->kind != Kind::Shape)
        return false;
    TemplateShape& shape = m_design.document().shapes[m_design.selected->index];
    m_dialog.DialogTitle = QStringLiteral("Back Color");
    const std::optional<quint32> chosen = m_dialog.ShowColor();
    if (!chosen)
        return false;
    const bool changed = assign(shape.borderColor, int32_t(*chosen & 0xFFFFFF));
    m_design.designChanged |= changed;
    return changed;
}

bool ElementCommands::align(int alignment)
{
    if (!m_design.selected || alignment < 0 || alignment > 2)
        return false;
    const auto& ref = *m_design.selected;
    TemplateDocument& doc = m_design.document();
    TemplateText* text = ref.kind == Kind::Label   ? &doc.labels[ref.index]
                         : ref.kind == Kind::Field ? &doc.fields[ref.index]
                                                   : nullptr;
    if (!text)
        return false;
    const bool changed = assign(text->alignment, alignment);
    m_design.designChanged |= changed;
    return changed;
}

bool ElementCommands::borderWidth(int width)
{
    if (!m_design.selected || m_design.selected->kind != Kind::Shape || width < MinWidth || width > MaxWidth)
        return false;
    const bool changed = assign(m_design.document().shapes[m_design.selected->index].borderWidth, width);
    m_design.designChanged |= changed;
    return changed;
}

bool ElementCommands::lineWidth(int width)
{
    if (width < MinWidth || width > MaxWidth)
        return false;
    // Lines drawn from now on take the width, whatever is selected.
    m_design.defaultLineWidth = width;
    if (!m_design.selected || m_design.selected->kind != Kind::Line)
        return false;
    const bool changed = assign(m_design.document().lines[m_design.selected->index].borderWidth, width);
    m_design.designChanged |= changed;
    return changed;
}

bool ElementCommands::shapeKind(int outline)
{
    if (!m_design.selected || m_design.selected->kind != Kind::Shape || (outline != 0 && outline != 4))
        return false;
    const bool changed = assign(m_design.document().shapes[m_design.selected->index].outline, outline);
    m_design.designChanged |= changed;
    return changed;
}

bool ElementCommands::loadPicture()
{
    m_dialog.DialogTitle = QStringLiteral("Open");
    m_dialog.CancelError = false;
    m_dialog.Filter = PictureFilter;
    m_dialog.Filename.clear();
    m_dialog.FLAGS = 0;
    m_dialog.ShowOpen();
    const QString path = m_dialog.Filename;
    if (path.isEmpty() || m_dialog.FLAGS == 0)
        return false;
    if (!m_design.selected || m_design.selected->kind != Kind::Image)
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
    TemplateImage& image = m_design.document().images[m_design.selected->index];
    // A frame too small to fit into keeps its size and still takes the path.
    if (const auto fitted = TemplateDesign::fitPicture(TemplateDesign::naturalSize(picture->image()), image.height,
                                                       image.width)) {
        image.height = fitted->height();
        image.width = fitted->width();
    }
    image.path = path;
    m_design.designChanged = true;
    return true;
}
