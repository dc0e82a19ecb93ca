#pragma once
#include "templates/templatedesign.h"
#include <QDialog>
#include <array>
#include <memory>

class CommonDlg;
class DesignerRuler;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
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
    QLineEdit* gridBox() const { return m_grid; }
    QCheckBox* snapBox() const { return m_snap; }
    QToolButton* unitButton() const { return m_inch; }

    // Selects an element (none: nothing); a field shows its band's data-field box.
    void selectElement(const std::optional<TemplateDocument::Ref>& ref);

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
    // With unsaved changes, asks whether to drop them; true to go on.
    bool mayDiscard();
    void redrawRulers();

    std::unique_ptr<TemplateDesign> m_design;
    std::unique_ptr<CommonDlg> m_dialog;
    TemplateCanvas* m_canvas = nullptr;
    DesignerRuler* m_rulerHor = nullptr;
    DesignerRuler* m_rulerVer = nullptr;
    QWidget* m_workArea = nullptr;
    std::array<QToolButton*, 6> m_tools{};
    std::array<QComboBox*, 4> m_fieldCombos{};
    QLineEdit* m_grid = nullptr;
    QCheckBox* m_snap = nullptr;
    QToolButton* m_inch = nullptr;
    bool m_closing = false;
};
