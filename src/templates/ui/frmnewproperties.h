#pragma once
#include "templates/templatedesign.h"
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class CommonDlg;
class DesignerRuler;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;
class TemplateCanvas;

// The template designer: one template of a document kind, or a label
// template, drawn on bands. The design and its rules live in TemplateDesign;
// this window shows it and turns menus, buttons, boxes and drags into calls.
// Every opening makes a window of its own, set from the opener's members.
class frmNewProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmNewProperties(QWidget* owner = nullptr);
    ~frmNewProperties() override;

    // What the opener hands over.
    QString iFile;
    QString mbCurrent_Form;
    QString pbRegim;
    QString pbProductCode;
    QString pbInvDescription;
    QString pbSalesPrice;
    int helpContext = 1019;
    QString openerCaption;

    // Installs the window for the openers' "frmNewProperties" target.
    static void install();

    // Builds the design for `pbRegim` and reads the template to open.
    void load();

    // Every command of the window runs through one of these: what is typed
    // in the label box or the grid box is taken first, as leaving the box
    // with Tab would.
    void onCommand(QAction* item, std::function<void()> run);
    void onCommand(QAbstractButton* button, std::function<void()> run);

    // The file commands.
    void newDesign();
    void openTemplate();
    void saveTemplate();
    void saveTemplateAs();

    TemplateDesign& design() { return *m_design; }
    TemplateCanvas* canvas() const { return m_canvas; }
    DesignerRuler* ruler(Qt::Orientation o) const { return o == Qt::Horizontal ? m_rulerHor : m_rulerVer; }
    QComboBox* fieldCombo(int band) const { return m_fieldCombos.at(band); }
    QToolButton* tool(int index) const { return m_tools.at(index); }
    QAction* menuItem(const QString& name) const;
    // The alignment items of the label menu (field: of the data-field
    // menu), in alignment order: left, right, centre.
    static const QStringList& alignItems(bool field);
    // The border width items of the frame menu (line: the line width items
    // of the line menu), one for each width from the narrowest.
    static const QStringList& widthItems(bool line);
    // A menu of the menu bar by name (its item is `menuItem(name)`).
    QMenu* menu(const QString& name) const;
    QLineEdit* gridBox() const { return m_grid; }
    QCheckBox* snapBox() const { return m_snap; }
    QToolButton* unitButton() const { return m_inch; }
    // The box a label's text is typed in, over the label (hidden otherwise).
    QLineEdit* labelEditor() const { return m_labelEditor; }

    // Selects an element as a click does, with its kind's handles and menu
    // (none: no handles, no element menu); a field shows its band's
    // data-field box.
    void selectElement(const std::optional<TemplateDocument::Ref>& ref);
    // Selects a label, field, image or barcode: places the six handles
    // (hidden) and shows the kind's menu; IsSelected(true) shows the handles.
    void MakeSelected(const TemplateDocument::Ref& ref);
    void IsSelected(bool show);
    // Selects a frame, with its eight handles; a line, with its end handles.
    void MakeSelected2(const TemplateDocument::Ref& ref);
    void MakeLineSelected(const TemplateDocument::Ref& ref);
    // Hides the element menus and the data-field boxes, unchecks the
    // alignment items and releases the tools but the barcode one.
    void HideElementMenus();
    void UncheckShapeWidthMenus();
    void UncheckLineWidthMenus();
    // Fills the four data-field boxes from their bands' tables.
    void FillFieldCombos();

    // Draws an element again after a command changed it, and its handles
    // when it is the one selected.
    void elementChanged(const TemplateDocument::Ref& ref);
    // The Edit menu's Delete (also the toolbar's and the Delete key on a
    // frame or line): hides the selected element, which stays selected.
    void deleteCommand();

    // The next data-field row of each band carries on across openings of
    // the designer in this process; a window reads it at load and gives it back.
    static std::array<int, TemplateFieldTables::BandCount>& carriedFieldRows();

signals:
    // New or a read put another design in the window: references into the
    // old one (the clipboard's source) no longer hold.
    void designWasReplaced();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    QToolButton* addButton(QWidget* bar, const char* name, const QString& caption, const QString& tip);
    bool readTemplate(const QString& path);
    QString chooseSaveFile();
    bool writeTemplate(const QString& path);
    void designReplaced();
    void chooseTool(int index, bool checked);
    void gridLeft();
    void fieldChosen(int row);
    // Shows the data-field box of a band (-1: none).
    void showFieldBox(int band);
    // With unsaved changes, asks whether to drop them; true to go on.
    bool mayDiscard();
    void redrawRulers();
    void buildElementMenus(class QMenuBar* menus, QAction* before);
    void createFromDrag(TemplateBand band, QPointF start, QPointF last);
    void bandMenu(TemplateBand band, QPointF at, QPoint globalPos);
    void elementPressed(TemplateDocument::Ref ref, Qt::MouseButton button, QPoint globalPos);
    void handleMenu(QPoint globalPos);
    void elementMoved(TemplateDocument::Ref ref, QPointF topLeft);
    void elementResized(TemplateDocument::Ref ref, QRectF box);
    void lineEndsDragged(TemplateDocument::Ref ref, QPointF first, QPointF second);
    void showKindMenu(TemplateElementKind kind);
    void popup(TemplateElementKind kind, QPoint globalPos);
    void editLabel(TemplateDocument::Ref ref);
    void labelTyped();
    // Takes what is typed in an open box through its rule, as leaving it
    // does; false when the rule refused it and the command must not run.
    bool takeTyped();

    std::unique_ptr<TemplateDesign> m_design;
    std::unique_ptr<CommonDlg> m_dialog;
    TemplateCanvas* m_canvas = nullptr;
    DesignerRuler* m_rulerHor = nullptr;
    DesignerRuler* m_rulerVer = nullptr;
    QWidget* m_workArea = nullptr;
    std::array<QToolButton*, 6> m_tools{};
    std::array<QComboBox*, 4> m_fieldCombos{};
    QStackedWidget* m_fieldBoxes = nullptr;
    QLineEdit* m_grid = nullptr;
    QCheckBox* m_snap = nullptr;
    QToolButton* m_inch = nullptr;
    std::array<QMenu*, 6> m_kindMenus{};
    QMenu* m_editMenu = nullptr;
    QLineEdit* m_labelEditor = nullptr;
    std::optional<TemplateDocument::Ref> m_editedLabel;
    bool m_bandMenuOpen = false;
    bool m_closing = false;
};
