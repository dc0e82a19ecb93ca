#pragma once
#include "templates/templatedocument.h"
#include <QString>
#include <cstdint>

class CommonDlg;
class TemplateDesign;

// The commands of the designer's element menus that change how the selected
// element looks: font, colours, alignment, widths, frame kind and picture.
// Each acts on the design's selected element and only on the kinds it is
// for; with nothing selected, another kind, a cancelled dialog or a refused
// choice it changes nothing. A command that changes the element marks the
// design changed and returns true, so the window redraws it.
class ElementCommands {
public:
    // The filter of the picture dialog; PNG and JPEG files are offered too.
    static const QString PictureFilter;
    static constexpr int MinWidth = 1;
    static constexpr int MaxWidth = 10;

    // `dialog` is the designer's own common dialog.
    ElementCommands(TemplateDesign& design, CommonDlg& dialog);

    // Font of a label, data field or barcode.
    bool font();
    // Background colour of a label or data field (an image keeps none).
    bool backColor();
    // Colour of a line.
    bool lineColor();
    // Outline colour of a frame.
    bool shapeColor();
    // Alignment of a label or data field: 0 left, 1 right, 2 centred.
    bool align(int alignment);
    // Border width 1 to 10 of a frame. The window checks width item `width`
    // whatever is selected.
    bool borderWidth(int width);
    // Width 1 to 10 of the selected line and of every line drawn later.
    bool lineWidth(int width);
    // Frame kind: 0 rectangle, 4 rounded rectangle.
    bool shapeKind(int outline);
    // Asks for a picture file and fits it into the selected image element.
    bool loadPicture();

    // A text the template file cannot hold as it stands (it would split
    // the record).
    static bool splitsRecord(const QString& text);

private:
    // The selected element when it is of this kind, else null.
    template <typename T>
    T* selectedAs(TemplateElementKind kind) const;
    // Shows the colour dialog and gives the colour to `color` (null: none).
    bool chooseColor(int32_t* color);
    // Marks the design changed when something differs; gives `differs`.
    bool changed(bool differs);

    TemplateDesign& m_design;
    CommonDlg& m_dialog;
};
