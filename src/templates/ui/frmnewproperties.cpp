/*
 * Runs the template designer window. load creates the TemplateDesign and builds the
 * File/Edit/element menus, the toolbar, the rulers and the canvas. It then installs the command
 * binding and reads a template. Canvas signals (drags, presses, moves, resizes, menu requests) are
 * routed into TemplateDesign edits and then into reselection. Selection decides which single
 * element menu and which band's data-field box are visible and which check marks they show. Menu
 * and button commands pass through onCommand, so an open typed entry is taken before any of them
 * runs. A function-static row counter carries the next data-field rows from one designer window to
 * the next.
 */
#include "templates/ui/frmnewproperties.h"
#include "app/dialogs/ui/menubarentries.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/dialogs/commondlg.h"
#include "app/dialogs/ui/openentry.h"
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include "app/core/helppages.h"
#include "app/settings/settingentry.h"
#include "app/settings/settingskeys.h"
#include "app/util/closequestion.h"
#include "app/util/pathnames.h"
#include "templates/ui/designercommandbinding.h"
#include "templates/ui/designerruler.h"
#include "templates/elementcommands.h"
#include "templates/ui/templatecanvas.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsItem>
#include <functional>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("Template Files (*.dtm)|*.dtm|All Files (*.*)|*.*");
const QString kCaptionPrefix = QStringLiteral("Template: ");

// One toolbar tool: the button caption, its tooltip, and the word stored in
// TemplateDesign::currentTool while the tool is chosen.
struct ToolEntry {
    const char* caption;
    const char* tip;
    const char* word;
};
// The box a label's text is typed in: Enter or leaving it keeps the text,
// Esc drops it (and does not close the designer).
class LabelEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Called on Esc in place of QLineEdit's own handling. The key stays accepted, so it never
    // reaches the dialog.
    std::function<void()> cancelled;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            if (cancelled)
                cancelled();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// Index i is tool button Option1_i and m_tools[i]. Index 5, the barcode tool, is the one
// HideElementMenus leaves alone.
const std::array<ToolEntry, 6> kTools{{{"Text", "Text Caption", "label"},
                                      {"Frame", "Frame", "shape"},
                                      {"Image", "Image", "image"},
                                      {"Data", "Data Field", "field"},
                                      {"Line", "Line", "line"},
                                      {"BarCode", "Bar Code", "barcode"}}};

}

// Only the bare dialog is set up here. Widgets, menus and the design are created later by load(),
// which the registered opener calls.
frmNewProperties::frmNewProperties(QWidget* owner) : QDialog(owner), m_dialog(std::make_unique<CommonDlg>(this))
{
    setObjectName(QStringLiteral("frmNewProperties"));
    setWindowTitle(QStringLiteral("Invoice Wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(820, 600);
}

frmNewProperties::~frmNewProperties()
{
    // The design may be missing if load() never ran. Otherwise its next field rows are saved for
    // the next designer window.
    if (m_design)
        carriedFieldRows() = m_design->nextFieldRow;
    // The boxes lose their focus while the window goes: no rule may run then.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Registers a factory for OpenTemplateDesigner requests. It copies the request into the window's
// fields and calls load(), which builds everything, before returning the dialog.
void frmNewProperties::install()
{
    WindowRegistry::install<OpenTemplateDesigner>([](const OpenTemplateDesigner& t, QWidget* owner) {
        auto w = std::make_unique<frmNewProperties>(owner);
        w->iFile = t.file;
        w->mbCurrent_Form = t.section;
        w->pbRegim = t.kind;
        w->pbProductCode = t.productCode;
        w->pbInvDescription = t.description;
        w->pbSalesPrice = t.salesPrice;
        w->openerCaption = t.caption;
        w->helpContext = t.help;
        w->load();
        return std::unique_ptr<QDialog>(std::move(w));
    });
}

// The tooltip is also used as the accessible name when it is given. The button is appended to the
// bar's existing layout, so the bar must have a layout first.
QToolButton* frmNewProperties::addButton(QWidget* bar, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(tip);
    b->setAccessibleName(tip.isEmpty() ? caption : tip);
    b->setAutoRaise(true);
    bar->layout()->addWidget(b);
    return b;
}

void frmNewProperties::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("menuBar"));
    root->setMenuBar(menus);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    // Adds a File menu action bound to a member slot through onCommand, so every File command
    // first takes any typed entry. An empty key sequence sets no shortcut.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                             void (frmNewProperties::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        onCommand(a, [this, slot] { (this->*slot)(); });
        return a;
    };
    item(file, "mnuNew", QStringLiteral("&New"), QKeySequence::New, &frmNewProperties::newDesign);
    item(file, "mnuOpen", QStringLiteral("&Open..."), QKeySequence::Open, &frmNewProperties::openTemplate);
    item(file, "mnuSave", QStringLiteral("&Save"), QKeySequence::Save, &frmNewProperties::saveTemplate);
    item(file, "mnuSaveAs", QStringLiteral("Save &As..."), QKeySequence(), &frmNewProperties::saveTemplateAs);
    file->addSeparator();
    item(file, "mnuClose", QStringLiteral("&Close"), QKeySequence(), &frmNewProperties::reject);
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    // Element menus and Edit are inserted before Help's menu action, so Help stays last in the
    // bar.
    buildElementMenus(menus, help->menuAction());
    MenuBarEntries::of(*menus);
    QAction* contents = help->addAction(QStringLiteral("&Contents"));
    contents->setObjectName(QStringLiteral("mnuContents"));
    onCommand(contents, [this] { HelpPages::show(helpContext, windowTitle()); });

    // The toolbar: file commands, tools, grid and the data-field boxes.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("picToolBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    const auto fileButton = [&](const char* name, const QString& caption, void (frmNewProperties::*slot)()) {
        onCommand(addButton(bar, name, caption, caption), [this, slot] { (this->*slot)(); });
    };
    fileButton("cmdNew", QStringLiteral("New"), &frmNewProperties::newDesign);
    fileButton("cmdOpen", QStringLiteral("Open"), &frmNewProperties::openTemplate);
    fileButton("cmdSave", QStringLiteral("Save"), &frmNewProperties::saveTemplate);
    fileButton("cmdSaveAs", QStringLiteral("Save As"), &frmNewProperties::saveTemplateAs);
    fileButton("cmdDelete", QStringLiteral("Delete"), &frmNewProperties::deleteCommand);
    barLayout->addSpacing(8);
    // The tool buttons are checkable, and toggling one first takes any typed entry and then
    // updates currentTool through chooseTool.
    for (int i = 0; i < 6; ++i) {
        QToolButton* b = addButton(bar, "", QString::fromLatin1(kTools[i].caption), QString::fromLatin1(kTools[i].tip));
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        b->setCheckable(true);
        connect(b, &QToolButton::toggled, this, [this, i](bool on) {
            takeTyped();
            chooseTool(i, on);
        });
        m_tools[i] = b;
    }
    barLayout->addSpacing(8);
    // The grid step starts as "2" mm. It is only applied when editing ends, through gridLeft.
    m_grid = new QLineEdit(QStringLiteral("2"), bar);
    m_grid->setObjectName(QStringLiteral("txtGrid"));
    m_grid->setAccessibleName(QStringLiteral("Grid step in mm"));
    m_grid->setAlignment(Qt::AlignRight);
    m_grid->setFixedWidth(40);
    connect(m_grid, &QLineEdit::editingFinished, this, &frmNewProperties::gridLeft);
    barLayout->addWidget(m_grid);
    auto* mm = new QLabel(QStringLiteral("mm"), bar);
    mm->setObjectName(QStringLiteral("Label1"));
    barLayout->addWidget(mm);
    m_snap = new QCheckBox(QStringLiteral("Snap to grid"), bar);
    m_snap->setObjectName(QStringLiteral("chkGrid"));
    m_snap->setAccessibleName(QStringLiteral("Snap to grid"));
    barLayout->addWidget(m_snap);
    // The data-field boxes share one place that is always kept, empty while
    // no field is selected, so selecting a field never widens the window.
    m_fieldBoxes = new QStackedWidget(bar);
    m_fieldBoxes->setObjectName(QStringLiteral("fraFieldBoxes"));
    // Page 0 is the empty widget. Band k's combo becomes page k + 1, which is what showFieldBox
    // uses when it picks a combo by band.
    m_fieldBoxes->addWidget(new QWidget(m_fieldBoxes));
    for (int k = 0; k < 4; ++k) {
        auto* c = new QComboBox(m_fieldBoxes);
        c->setObjectName(QStringLiteral("cmbField_%1").arg(k));
        c->setAccessibleName(QStringLiteral("Data field"));
        c->setEditable(false);
        c->setMinimumContentsLength(18);
        connect(c, &QComboBox::activated, this, &frmNewProperties::fieldChosen);
        m_fieldBoxes->addWidget(c);
        m_fieldCombos[k] = c;
    }
    m_fieldBoxes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    barLayout->addWidget(m_fieldBoxes);
    barLayout->addStretch(1);
    root->addWidget(bar);

    // The work area: the unit button where the rulers meet, the rulers and the page.
    m_workArea = new QWidget(this);
    auto* grid = new QGridLayout(m_workArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The canvas holds a reference to *m_design, so load() must create the design before build()
    // runs.
    m_canvas = new TemplateCanvas(*m_design, m_workArea);
    m_rulerHor = new DesignerRuler(Qt::Horizontal, *m_canvas, m_workArea);
    m_rulerVer = new DesignerRuler(Qt::Vertical, *m_canvas, m_workArea);
    m_inch = new QToolButton(m_workArea);
    m_inch->setObjectName(QStringLiteral("chkInch"));
    m_inch->setText(QStringLiteral("inch"));
    m_inch->setToolTip(QStringLiteral("inch or cm"));
    m_inch->setAccessibleName(QStringLiteral("inch or cm"));
    m_inch->setCheckable(true);
    // The unit button fills the corner where the rulers meet, so its size is the vertical ruler's
    // width by the horizontal ruler's height. Its font is half the ruler height, never below 6
    // pixels.
    m_inch->setFixedSize(m_rulerVer->width(), m_rulerHor->height());
    QFont small = m_inch->font();
    small.setPixelSize(std::max(6, m_rulerHor->height() / 2));
    m_inch->setFont(small);
    connect(m_inch, &QToolButton::toggled, this, [this](bool cm) {
        m_inch->setText(cm ? QStringLiteral("cm") : QStringLiteral("inch"));
        m_rulerHor->setCentimetres(cm);
        m_rulerVer->setCentimetres(cm);
    });
    grid->addWidget(m_inch, 0, 0);
    grid->addWidget(m_rulerHor, 0, 1);
    grid->addWidget(m_rulerVer, 1, 0);
    grid->addWidget(m_canvas, 1, 1);
    root->addWidget(m_workArea, 1);

    connect(m_snap, &QCheckBox::toggled, this, [this](bool on) { m_design->snapToGrid = on; });
    connect(m_canvas, &TemplateCanvas::bandDragged, this, &frmNewProperties::createFromDrag);
    connect(m_canvas, &TemplateCanvas::bandMenuRequested, this, &frmNewProperties::bandMenu);
    connect(m_canvas, &TemplateCanvas::elementPressed, this, &frmNewProperties::elementPressed);
    connect(m_canvas, &TemplateCanvas::handleMenuRequested, this, &frmNewProperties::handleMenu);
    connect(m_canvas, &TemplateCanvas::elementMoved, this, &frmNewProperties::elementMoved);
    connect(m_canvas, &TemplateCanvas::elementResized, this, &frmNewProperties::elementResized);
    connect(m_canvas, &TemplateCanvas::lineEndsDragged, this, &frmNewProperties::lineEndsDragged);
    // Delete on the canvas triggers the Edit menu's action instead of calling deleteCommand
    // directly, so it goes through onCommand and takes typed text first.
    connect(m_canvas, &TemplateCanvas::deleteKeyPressed, this, [this] { menuItem(QStringLiteral("mnuDelete"))->trigger(); });
    connect(m_canvas, &TemplateCanvas::labelEditRequested, this, &frmNewProperties::editLabel);
    auto* editor = new LabelEditor(m_canvas->viewport());
    editor->setObjectName(QStringLiteral("txtLabel"));
    editor->setAccessibleName(QStringLiteral("Label text"));
    editor->hide();
    // Cancelling clears m_editedLabel before hiding the box. When the box loses focus and
    // editingFinished fires, labelTyped then finds nothing to store.
    editor->cancelled = [this] {
        m_editedLabel.reset();
        m_labelEditor->hide();
        m_canvas->setFocus();
    };
    connect(editor, &QLineEdit::editingFinished, this, &frmNewProperties::labelTyped);
    m_labelEditor = editor;
    connect(m_canvas, &TemplateCanvas::scrolled, this, &frmNewProperties::redrawRulers);
    connect(m_canvas, &TemplateCanvas::designChanged, this, &frmNewProperties::redrawRulers);
}

QAction* frmNewProperties::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

QMenu* frmNewProperties::menu(const QString& name) const
{
    return findChild<QMenu*>(name);
}

void frmNewProperties::buildElementMenus(QMenuBar* menus, QAction* before)
{
    // The menu object and its menu-bar action get the same object name, so both menu() and
    // menuItem() can find them by that name.
    const auto addMenu = [this](QWidget* owner, const char* name, const QString& caption) {
        auto* m = new QMenu(caption, owner);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto add = [](QMenu* m, const char* name, const QString& caption, bool checkable = false) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    // Adds the Cut, Copy and Delete items with object names built from the kind, such as
    // mnuCutLabel and mnuDeleteField. cutGap puts the text between "Cut" and the word, which is
    // two spaces for the field menu.
    const auto clipboardItems = [&add](QMenu* m, const char* kind, const QString& word, const QString& cutGap) {
        m->addSeparator();
        add(m, QStringLiteral("mnuCut%1").arg(QLatin1String(kind)).toLatin1().constData(),
            QStringLiteral("C&ut") + cutGap + word);
        add(m, QStringLiteral("mnuCopy%1").arg(QLatin1String(kind)).toLatin1().constData(),
            QStringLiteral("&Copy ") + word);
        add(m, QStringLiteral("mnuDelete%1").arg(QLatin1String(kind)).toLatin1().constData(),
            QStringLiteral("&Delete ") + word);
    };
    const QString one = QStringLiteral(" ");

    m_editMenu = addMenu(menus, "mnuEdit", QStringLiteral("&Edit"));
    add(m_editMenu, "mnuCut", QStringLiteral("Cu&t"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    add(m_editMenu, "mnuCopy", QStringLiteral("&Copy"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste = add(m_editMenu, "mnuPaste", QStringLiteral("&Paste"));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // Nothing to paste until the first copy or cut.
    paste->setEnabled(false);
    onCommand(add(m_editMenu, "mnuDelete", QStringLiteral("&Delete")), [this] { deleteCommand(); });
    // The band's pop-up forgets its paste point once it closes, after the
    // command chosen from it has run.
    connect(m_editMenu, &QMenu::aboutToHide, this, [this] {
        if (!m_bandMenuOpen)
            return;
        QMetaObject::invokeMethod(this, [this] {
            m_bandMenuOpen = false;
            m_design->pasteBand.reset();
            m_design->pastePoint = QPointF(0, 0);
        }, Qt::QueuedConnection);
    });
    menus->insertMenu(before, m_editMenu);

    QMenu* label = addMenu(menus, "mnuLabel", QStringLiteral("&Label"));
    add(label, "mnuFont", QStringLiteral("&Font"));
    add(label, "mnuBackColor", QStringLiteral("&Back Color"));
    // The label alignment group is kept but never shown.
    QAction* align = add(label, "mnuAllign", QStringLiteral("Allign"));
    align->setVisible(false);
    add(label, "mnuLeftJustify", QStringLiteral("&Left Justify"), true)->setVisible(false);
    add(label, "mnuRightJustify", QStringLiteral("&Right Justify"), true)->setVisible(false);
    add(label, "mnuCenter", QStringLiteral("&Center"), true)->setVisible(false);
    clipboardItems(label, "Label", QStringLiteral("label"), one);

    QMenu* field = addMenu(menus, "mnuDataField", QStringLiteral("&Data Field"));
    add(field, "mnuFontData", QStringLiteral("&Font"));
    add(field, "mnuBackColorData", QStringLiteral("&Back Color"));
    field->addSeparator();
    add(field, "mnuAllignF", QStringLiteral("Allign:"))->setEnabled(false);
    add(field, "mnuLeftJustifyF", QStringLiteral("&Left Justify"), true);
    add(field, "mnuRightJustifyF", QStringLiteral("&RightJustify"), true);
    add(field, "mnuCenterF", QStringLiteral("&Center"), true);
    clipboardItems(field, "Field", QStringLiteral("field"), QStringLiteral("  "));

    QMenu* shape = addMenu(menus, "mnuShape", QStringLiteral("&Shape"));
    add(shape, "mnuRectangle", QStringLiteral("&Rectangle"), true)->setChecked(true);
    add(shape, "mnuRounded", QStringLiteral("R&ounded Rectangle"), true);
    add(shape, "mnuShapeColor", QStringLiteral("Shape &Color"));
    QMenu* widths = addMenu(shape, "mnuWidth", QStringLiteral("&Border Width"));
    // One checkable item for each width from MinWidth to MaxWidth; the item at index n is
    // captioned MinWidth + n. Its object name comes from widthItems, so the two stay in step.
    for (int n = 0; n < widthItems(false).size(); ++n)
        add(widths, widthItems(false).at(n).toLatin1().constData(), QString::number(ElementCommands::MinWidth + n),
            true);
    shape->addMenu(widths);
    clipboardItems(shape, "Shape", QStringLiteral("shape"), one);

    QMenu* image = addMenu(menus, "mnuImage", QStringLiteral("&Image"));
    add(image, "mnuLoadPicture", QStringLiteral("&Load Picture"));
    clipboardItems(image, "Image", QStringLiteral("image"), one);

    QMenu* barcode = addMenu(menus, "mnuBarCode", QStringLiteral("&Bar Code"));
    add(barcode, "mnuBarCodeProperties", QStringLiteral("&Properties"));
    add(barcode, "mnuFontBarCode", QStringLiteral("&Font"));
    clipboardItems(barcode, "BarCode", QStringLiteral("barcode"), one);

    QMenu* line = addMenu(menus, "mnuLine", QStringLiteral("&Line"));
    add(line, "mnuLineColor", QStringLiteral("Line C&olor"));
    QMenu* lineWidths = addMenu(line, "mnuLineWidth", QStringLiteral("Line &Width"));
    for (int n = 0; n < widthItems(true).size(); ++n)
        add(lineWidths, widthItems(true).at(n).toLatin1().constData(), QString::number(ElementCommands::MinWidth + n),
            true);
    line->addMenu(lineWidths);
    clipboardItems(line, "Line", QStringLiteral("line"), one);

    // showKindMenu and popup index this list by the integer value of TemplateElementKind, so this
    // order must follow the enum's order.
    m_kindMenus = {label, field, image, barcode, shape, line};
    for (QMenu* m : m_kindMenus) {
        menus->insertMenu(before, m);
        // The element menus start hidden. Selecting an element shows only the menu for its kind.
        m->menuAction()->setVisible(false);
    }
}

void frmNewProperties::load()
{
    m_design = std::make_unique<TemplateDesign>(pbRegim);
    build();
    // Installed after build(), because the binding works on the menus build() just created.
    DesignerCommandBinding::install(*this);
    // The combo boxes list every caption of their band's table, "<none>" first.
    FillFieldCombos();
    // Each new window continues the field-row numbering left by earlier designer windows.
    m_design->nextFieldRow = carriedFieldRows();
    // A blank or missing file name falls back to a data file named after the form section with
    // ".dtm" added. If that file does not exist either, the window opens with an empty design.
    if (iFile.trimmed().isEmpty() || !QFileInfo::exists(iFile))
        iFile = appState().dataFile(mbCurrent_Form + QStringLiteral(".dtm"));
    if (QFileInfo::exists(iFile))
        readTemplate(iFile);
    // An opener's caption stands over the loaded file's name.
    if (!openerCaption.isEmpty())
        setWindowTitle(openerCaption);
    // Snap is cleared and the change flag is reset last, so building and loading never count as
    // unsaved changes.
    m_snap->setChecked(false);
    m_design->snapToGrid = false;
    m_design->designChanged = false;
}

bool frmNewProperties::readTemplate(const QString& path)
{
    const TemplateDocument::ReadResult r = m_design->load(path, appState().DataFolder);
    // A missing file fails without a message. A refused file or one that is not a label template
    // shows the reader's message. The window title and the selection change only on Ok.
    switch (r.status) {
    case TemplateDocument::ReadStatus::Ok:
        iFile = path;
        setWindowTitle(kCaptionPrefix + PathNames::ExtractFileName(path));
        designReplaced();
        return true;
    case TemplateDocument::ReadStatus::Missing:
        return false;
    case TemplateDocument::ReadStatus::Refused:
    case TemplateDocument::ReadStatus::NotLabelTemplate:
        messages().info(r.message);
        return false;
    }
    return false;
}

void frmNewProperties::designReplaced()
{
    // Selection is cleared before the canvas is rebuilt, so no handles or element menus stay on an
    // element from the old design.
    selectElement(std::nullopt);
    m_canvas->rebuild();
    redrawRulers();
    emit designWasReplaced();
}

void frmNewProperties::redrawRulers()
{
    m_rulerHor->update();
    m_rulerVer->update();
}

bool frmNewProperties::mayDiscard()
{
    // With no unsaved change this returns true without asking. Otherwise the user's answer to the
    // close question decides.
    return !m_design->designChanged || CloseQuestion::ConfirmCloseWithoutSave();
}

void frmNewProperties::newDesign()
{
    if (!mayDiscard())
        return;
    m_design->clearDesign();
    m_design->currentFile.clear();
    designReplaced();
}

void frmNewProperties::openTemplate()
{
    if (!mayDiscard())
        return;
    // The one CommonDlg is shared with chooseSaveFile, so each use sets every field it relies on,
    // clearing what the other use left behind.
    CommonDlg& d = *m_dialog;
    d.DialogTitle = QStringLiteral("Open Template File");
    d.Filter = kFilter;
    d.FilterIndex = 1;
    d.Filename.clear();
    d.InitialDir.clear();
    d.DefaultExt.clear();
    d.hOwner = this;
    d.CancelError = false;
    if (!d.ShowOpen() || d.Filename.isEmpty())
        return;
    // Only an existing file can be chosen.
    if (!QFileInfo(d.Filename).isFile())
        return;
    readTemplate(d.Filename);
}

QString frmNewProperties::chooseSaveFile()
{
    CommonDlg& d = *m_dialog;
    d.DialogTitle = QStringLiteral("Save Template");
    d.Filter = kFilter;
    d.FilterIndex = 1;
    // The save dialog starts in the data folder and suggests the form section as the file name,
    // with "dtm" added when no extension is typed.
    d.InitialDir = appState().DataFolder;
    d.Filename = mbCurrent_Form;
    d.DefaultExt = QStringLiteral("dtm");
    d.hOwner = this;
    d.CancelError = false;
    // Save As asks its own question before replacing a file.
    d.ConfirmOverwrite = false;
    if (!d.ShowSave())
        return QString();
    // An empty string means the dialog was cancelled. A name made only of spaces trims down to
    // empty too and is treated the same way.
    return d.Filename.trimmed();
}

bool frmNewProperties::writeTemplate(const QString& path)
{
    QString error;
    // On failure the save's own error text is shown and the title keeps the old file name.
    if (!m_design->save(path, &error)) {
        messages().info(error, QStringLiteral("Save Template"));
        return false;
    }
    setWindowTitle(kCaptionPrefix + PathNames::ExtractFileName(path));
    return true;
}

void frmNewProperties::saveTemplate()
{
    QString path = m_design->currentFile;
    // Save only asks for a name when the design has no current file or that path is no longer a
    // regular file.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        path = chooseSaveFile();
        if (path.isEmpty())
            return;
    }
    writeTemplate(path);
}

void frmNewProperties::saveTemplateAs()
{
    const QString path = chooseSaveFile();
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)
        && !messages().askYesNo(QStringLiteral("Are you sure you want to replace existing file?"),
                                QStringLiteral("Save Template")))
        return;
    writeTemplate(path);
}

void frmNewProperties::chooseTool(int index, bool checked)
{
    if (checked) {
        // One tool at a time.
        for (int i = 0; i < 6; ++i)
            if (i != index && m_tools[i]->isChecked()) {
                const QSignalBlocker block(m_tools[i]);
                m_tools[i]->setChecked(false);
            }
        m_design->currentTool = QString::fromLatin1(kTools[index].word);
    } else if (m_design->currentTool == QLatin1String(kTools[index].word)) {
        m_design->currentTool = QStringLiteral("none");
    }
}

void frmNewProperties::gridLeft()
{
    // Rejected grid text leaves the bands where they are. Accepted text lays them out again.
    if (!m_design->setGridText(m_grid->text()))
        return;
    m_canvas->arrangeBands();
}

std::array<int, TemplateFieldTables::BandCount>& frmNewProperties::carriedFieldRows()
{
    // A function-local static: one copy for the whole process, zero-filled at first use. It is
    // shared by every designer window and outlives each of them.
    static std::array<int, TemplateFieldTables::BandCount> rows{};
    return rows;
}

void frmNewProperties::FillFieldCombos()
{
    for (int k = 0; k < 4; ++k) {
        m_fieldCombos[k]->clear();
        // Each of the four band combos is refilled from the design's item list for that band.
        m_fieldCombos[k]->addItems(m_design->fieldComboItems(k));
    }
}

void frmNewProperties::selectElement(const std::optional<TemplateDocument::Ref>& ref)
{
    // Clearing the selection hides the handles, every element menu and the data-field box.
    if (!ref) {
        m_design->selected.reset();
        m_canvas->hideHandles();
        for (QMenu* m : m_kindMenus)
            m->menuAction()->setVisible(false);
        showFieldBox(-1);
        return;
    }
    // Shapes and lines have their own routines, which also show the handles. Labels, fields,
    // images and barcodes go through MakeSelected and then IsSelected(true), which shows the
    // handles.
    switch (ref->kind) {
    case TemplateElementKind::Shape:
        MakeSelected2(*ref);
        break;
    case TemplateElementKind::Line:
        MakeLineSelected(*ref);
        break;
    default:
        MakeSelected(*ref);
        IsSelected(true);
        break;
    }
}

void frmNewProperties::showFieldBox(int band)
{
    // Band 0 shows the combo on page 1. Any band outside 0..3, such as -1, shows the empty page 0.
    if (band >= 0 && band < static_cast<int>(m_fieldCombos.size()))
        m_fieldBoxes->setCurrentWidget(m_fieldCombos[band]);
    else
        m_fieldBoxes->setCurrentIndex(0);
}

void frmNewProperties::HideElementMenus()
{
    for (QMenu* m : m_kindMenus)
        m->menuAction()->setVisible(false);
    showFieldBox(-1);
    // The alignment checks of both the label and the field menus are cleared; MakeSelected then
    // sets the one that applies.
    for (bool field : {false, true})
        for (const QString& name : alignItems(field))
            menuItem(name)->setChecked(false);
    // The tools but the barcode one are released; the chosen tool stays.
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker block(m_tools[i]);
        m_tools[i]->setChecked(false);
    }
}

void frmNewProperties::UncheckShapeWidthMenus()
{
    for (const QString& name : widthItems(false))
        menuItem(name)->setChecked(false);
}

void frmNewProperties::UncheckLineWidthMenus()
{
    for (const QString& name : widthItems(true))
        menuItem(name)->setChecked(false);
}

const QStringList& frmNewProperties::alignItems(bool field)
{
    static const QStringList label{QStringLiteral("mnuLeftJustify"), QStringLiteral("mnuRightJustify"),
                                   QStringLiteral("mnuCenter")};
    static const QStringList data{QStringLiteral("mnuLeftJustifyF"), QStringLiteral("mnuRightJustifyF"),
                                  QStringLiteral("mnuCenterF")};
    return field ? data : label;
}

const QStringList& frmNewProperties::widthItems(bool line)
{
    static const auto numbered = [](const QString& prefix) {
        QStringList names;
        for (int n = ElementCommands::MinWidth; n <= ElementCommands::MaxWidth; ++n)
            names << prefix + QString::number(n);
        return names;
    };
    static const QStringList frame = numbered(QStringLiteral("mnuWidth"));
    static const QStringList lines = numbered(QStringLiteral("mnuLWidth"));
    return line ? lines : frame;
}

void frmNewProperties::showKindMenu(TemplateElementKind kind)
{
    // Indexes m_kindMenus by the kind's integer value; see the order set in buildElementMenus.
    m_kindMenus[static_cast<int>(kind)]->menuAction()->setVisible(true);
}

void frmNewProperties::MakeSelected(const TemplateDocument::Ref& ref)
{
    m_design->selected = ref;
    HideElementMenus();
    if (ref.kind == TemplateElementKind::Label || ref.kind == TemplateElementKind::Field) {
        const bool label = ref.kind == TemplateElementKind::Label;
        const TemplateText& e = label ? m_design->document().labels.at(ref.index)
                                      : m_design->document().fields.at(ref.index);
        // Alignment 0, 1 or 2 checks Left Justify, Right Justify or Center in that order. Any
        // other value leaves all three unchecked.
        if (e.alignment >= 0 && e.alignment <= 2)
            menuItem(alignItems(!label).at(e.alignment))->setChecked(true);
        if (!label) {
            // The band's data-field box shows the field's caption, "<none>" for none.
            const int band = static_cast<int>(e.band);
            QComboBox* combo = m_fieldCombos[band];
            const int row = TemplateFieldTables::FindComboItem(m_design->fieldComboItems(band), e.text);
            // Blocks the combo's signals while its index is set, so the selection change does not
            // reach anything connected to it.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(e.text.trimmed().isEmpty() ? 0 : std::max(0, row));
            showFieldBox(band);
        }
    }
    showKindMenu(ref.kind);
}

void frmNewProperties::IsSelected(bool show)
{
    if (show && m_design->selected)
        m_canvas->showHandles(m_design->selected);
    else
        m_canvas->hideHandles();
}

void frmNewProperties::MakeSelected2(const TemplateDocument::Ref& ref)
{
    m_design->selected = ref;
    m_canvas->showHandles(ref);
    HideElementMenus();
    UncheckShapeWidthMenus();
    const TemplateShape& s = m_design->document().shapes.at(ref.index);
    // An outline value of 4 checks Rounded Rectangle. Any other value checks Rectangle.
    menuItem(QStringLiteral("mnuRounded"))->setChecked(s.outline == 4);
    menuItem(QStringLiteral("mnuRectangle"))->setChecked(s.outline != 4);
    // The width item at index borderWidth - MinWidth is checked. A width outside
    // MinWidth..MaxWidth leaves all width items unchecked.
    if (s.borderWidth >= ElementCommands::MinWidth && s.borderWidth <= ElementCommands::MaxWidth)
        menuItem(widthItems(false).at(s.borderWidth - ElementCommands::MinWidth))->setChecked(true);
    showKindMenu(ref.kind);
}

void frmNewProperties::MakeLineSelected(const TemplateDocument::Ref& ref)
{
    m_design->selected = ref;
    m_canvas->showHandles(ref);
    HideElementMenus();
    UncheckLineWidthMenus();
    const int width = m_design->document().lines.at(ref.index).borderWidth;
    if (width >= ElementCommands::MinWidth && width <= ElementCommands::MaxWidth)
        menuItem(widthItems(true).at(width - ElementCommands::MinWidth))->setChecked(true);
    showKindMenu(ref.kind);
}

void frmNewProperties::elementChanged(const TemplateDocument::Ref& ref)
{
    m_canvas->refresh(ref);
    // The selection is refreshed only when the changed element is the selected one and is still
    // visible. Otherwise only its drawing is refreshed.
    if (m_design->selected == ref && m_design->element(ref).visible)
        selectElement(ref);
}

void frmNewProperties::deleteCommand()
{
    const auto ref = m_design->selected;
    if (!ref)
        return;
    m_design->deleteElement(*ref);
    m_canvas->refresh(*ref);
    // It stays selected, its menu where it is; only the handles go.
    m_canvas->hideHandles();
}

void frmNewProperties::createFromDrag(TemplateBand band, QPointF start, QPointF last)
{
    // No element is created when createElement returns nothing, and then tools, selection and the
    // row counter stay as they are.
    const auto ref = m_design->createElement(m_design->currentTool, band, start, last, pbProductCode);
    if (!ref)
        return;
    // Creating an element may move nextFieldRow, so the shared counter is updated at once, not
    // only when the window closes.
    carriedFieldRows() = m_design->nextFieldRow;
    m_canvas->refresh(*ref);
    selectElement(*ref);
    // One element a tool: it is put down.
    m_design->currentTool = QStringLiteral("none");
    // Signals are blocked, so chooseTool does not run again for buttons it has just reset.
    for (QToolButton* b : m_tools) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
}

void frmNewProperties::bandMenu(TemplateBand band, QPointF at, QPoint globalPos)
{
    // The paste point is stored before the pop-up opens, so a paste picked from it lands where the
    // band was clicked. The reset queued on aboutToHide clears it afterwards.
    m_design->pasteBand = band;
    m_design->pastePoint = at;
    m_bandMenuOpen = true;
    m_editMenu->popup(globalPos);
}

void frmNewProperties::popup(TemplateElementKind kind, QPoint globalPos)
{
    m_kindMenus[static_cast<int>(kind)]->popup(globalPos);
}

void frmNewProperties::elementPressed(TemplateDocument::Ref ref, Qt::MouseButton button, QPoint globalPos)
{
    // Any press selects the element. For example, a middle click on a shape or line opens its
    // menu, while an image or barcode opens its menu only on a right click.
    selectElement(ref);
    // Labels and fields have no pop-up of their own.
    if (button != Qt::LeftButton
        && (ref.kind == TemplateElementKind::Shape || ref.kind == TemplateElementKind::Line
            || (button == Qt::RightButton
                && (ref.kind == TemplateElementKind::Image || ref.kind == TemplateElementKind::Barcode))))
        popup(ref.kind, globalPos);
}

void frmNewProperties::editLabel(TemplateDocument::Ref ref)
{
    const TemplateText& label = m_design->document().labels.at(ref.index);
    // The label item's scene rectangle is mapped into viewport coordinates, where the editor lives
    // as a child widget. The box is at least 60 pixels wide and at least as tall as its size hint.
    const QRectF scene = m_canvas->elementItem(ref)->sceneBoundingRect();
    const QRect at = m_canvas->mapFromScene(scene).boundingRect();
    m_editedLabel = ref;
    m_labelEditor->setText(label.text);
    m_labelEditor->setGeometry(at.x(), at.y(), std::max(at.width(), 60), std::max(at.height(), m_labelEditor->sizeHint().height()));
    m_labelEditor->show();
    m_labelEditor->selectAll();
    m_labelEditor->setFocus();
}

void frmNewProperties::labelTyped()
{
    if (!m_editedLabel)
        return;
    // The edited reference is cleared before hide(), because hiding can end editing again. A
    // second editingFinished then returns at the check above.
    const TemplateDocument::Ref ref = *m_editedLabel;
    m_editedLabel.reset();
    m_labelEditor->hide();
    // The index is checked again because the labels may have changed while the box was open.
    if (ref.index >= m_design->document().labels.size())
        return;
    TemplateText& label = m_design->document().labels[ref.index];
    // A changed text is a change of the design.
    if (label.text != m_labelEditor->text()) {
        label.text = m_labelEditor->text();
        m_design->designChanged = true;
        m_canvas->refresh(ref);
    }
}

bool frmNewProperties::takeTyped()
{
    return OpenEntry::of(*this).take();
}

void frmNewProperties::onCommand(QAction* item, std::function<void()> run)
{
    // A command runs only when takeTyped succeeds, so a typed entry that cannot be taken blocks
    // the command.
    connect(item, &QAction::triggered, this, [this, run = std::move(run)] {
        if (takeTyped())
            run();
    });
}

void frmNewProperties::onCommand(QAbstractButton* button, std::function<void()> run)
{
    connect(button, &QAbstractButton::clicked, this, [this, run = std::move(run)] {
        if (takeTyped())
            run();
    });
}

void frmNewProperties::handleMenu(QPoint globalPos)
{
    const auto& sel = m_design->selected;
    // Labels and fields show their menu from a handle request, because pressing them opens no
    // pop-up.
    if (sel && (sel->kind == TemplateElementKind::Label || sel->kind == TemplateElementKind::Field))
        popup(sel->kind, globalPos);
}

void frmNewProperties::elementMoved(TemplateDocument::Ref ref, QPointF topLeft)
{
    // Every canvas edit follows the same steps: change the design, redraw the element, then select
    // it again so menus and handles match its new state.
    m_design->moveElement(ref, topLeft.x(), topLeft.y());
    m_canvas->refresh(ref);
    selectElement(ref);
}

void frmNewProperties::elementResized(TemplateDocument::Ref ref, QRectF box)
{
    // A barcode is laid out again at its new size, an image's picture follows its frame.
    m_design->resizeElement(ref, box);
    m_canvas->refresh(ref);
    selectElement(ref);
}

void frmNewProperties::lineEndsDragged(TemplateDocument::Ref ref, QPointF first, QPointF second)
{
    m_design->setLineEnds(ref, first, second);
    m_canvas->refresh(ref);
    selectElement(ref);
}

void frmNewProperties::fieldChosen(int row)
{
    // Only the box of the selected field's band is shown.
    if (!m_design->applyFieldRow(row))
        return;
    m_canvas->refresh(*m_design->selected);
}

void frmNewProperties::reject()
{
    // m_closing stops a second close from saving again while the first one is still closing.
    if (m_closing)
        return;
    // A label typed and not yet left is a change the question counts.
    if (!takeTyped() || !mayDiscard())
        return;
    m_closing = true;
    carriedFieldRows() = m_design->nextFieldRow;
    // Later openers of this kind open the file last opened or saved; none: empty.
    Ini::Template(mbCurrent_Form).write(appState().iniPath(), m_design->currentFile);
    m_design->clearDesign();
    QDialog::reject();
}

void frmNewProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // Help opens whether or not the typed entry could be taken.
        takeTyped();
        HelpPages::show(helpContext, windowTitle());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmNewProperties::event(QEvent* event)
{
    // m_rulerHor is null until build() runs. The rulers are repainted each time the window becomes
    // active.
    if (event->type() == QEvent::WindowActivate && m_rulerHor)
        redrawRulers();
    return QDialog::event(event);
}
