/*
 * Runs the template designer window around one TemplateDesign. A factory registered with
 * MainCommands makes a fresh window per opening, copies the opener's members into it and calls
 * load(). load() creates the design for pbRegim, builds the menus, toolbar, rulers and canvas on
 * it, and reads the template file. The file commands pass through mayDiscard before dropping
 * unsaved work, and every successful read or New goes through designReplaced to reset the
 * selection and redraw. The tool buttons, grid box and field combos forward their changes to the
 * design. reject stores the current file in the settings before clearing the design.
 */
#include "templates/frmnewproperties.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/dialogs/commondlg.h"
#include "app/mainwindow/maincommands.h"
#include "app/services/helppages.h"
#include "app/settings/settingentry.h"
#include "app/settings/settingskeys.h"
#include "app/util/module1.h"
#include "templates/designerruler.h"
#include "templates/templatecanvas.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Caption and pattern pairs separated by '|', shared by the open and the save dialog.
const QString kFilter = QStringLiteral("Template Files (*.dtm)|*.dtm|All Files (*.*)|*.*");
// Put before the bare file name in the window title after a successful read or write.
const QString kCaptionPrefix = QStringLiteral("Template: ");

// One drawing tool: its button caption, its tooltip, and the word stored in the design's
// currentTool while the tool is chosen.
struct ToolEntry {
    const char* caption;
    const char* tip;
    const char* word;
};
// Index i here is also button Option1_i, m_tools[i] and the index chooseTool gets; build and
// chooseTool count to 6 by hand, so the count must stay in step with this table.
const std::array<ToolEntry, 6> kTools{{{"Text", "Text Caption", "label"},
                                      {"Frame", "Frame", "shape"},
                                      {"Image", "Image", "image"},
                                      {"Data", "Data Field", "field"},
                                      {"Line", "Line", "line"},
                                      {"BarCode", "Bar Code", "barcode"}}};

}

// The common dialog lives as long as the window, so open and save reuse one instance; the widgets
// are only made later, by load().
frmNewProperties::frmNewProperties(QWidget* owner) : QDialog(owner), m_dialog(std::make_unique<CommonDlg>(this))
{
    setObjectName(QStringLiteral("frmNewProperties"));
    setWindowTitle(QStringLiteral("Invoice Wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(820, 600);
}

frmNewProperties::~frmNewProperties()
{
    // The boxes lose their focus while the window goes: no rule may run then.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// Each call of the factory makes a new window and copies the opener's named members as strings, so
// an absent member becomes an empty string. It then runs load() and hands the window back as a
// plain QDialog.
void frmNewProperties::install()
{
    MainCommands::setDialogFactory(QStringLiteral("frmNewProperties"), [](const MainCommands::Target& t, QWidget* owner) {
        auto w = std::make_unique<frmNewProperties>(owner);
        const auto member = [&t](const char* name) { return t.members.value(QString::fromLatin1(name)).toString(); };
        w->iFile = member("iFile");
        w->mbCurrent_Form = member("mbCurrent_Form");
        w->pbRegim = member("pbRegim");
        w->pbProductCode = member("pbProductCode");
        w->pbInvDescription = member("pbInvDescription");
        w->pbSalesPrice = member("pbSalesPrice");
        w->openerCaption = member("Caption");
        // Openers that set no help context (the document lists) get the designer's page.
        w->helpContext = t.members.value(QStringLiteral("HelpContextID"), 1019).toInt();
        w->load();
        return std::unique_ptr<QDialog>(std::move(w));
    });
}

// The bar must already have a layout, since the button is added to it. The accessible name falls
// back to the caption when the tip is empty.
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

// Runs once, from load(), and only after m_design exists, because the canvas and both rulers are
// built on it.
void frmNewProperties::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("menuBar"));
    root->setMenuBar(menus);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    // Adds one action with an object name, which menuItem looks it up by, and an optional
    // shortcut; an empty key sequence sets none.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                             void (frmNewProperties::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(file, "mnuNew", QStringLiteral("&New"), QKeySequence::New, &frmNewProperties::newDesign);
    item(file, "mnuOpen", QStringLiteral("&Open..."), QKeySequence::Open, &frmNewProperties::openTemplate);
    item(file, "mnuSave", QStringLiteral("&Save"), QKeySequence::Save, &frmNewProperties::saveTemplate);
    item(file, "mnuSaveAs", QStringLiteral("Save &As..."), QKeySequence(), &frmNewProperties::saveTemplateAs);
    file->addSeparator();
    // Close goes through reject, as Escape and the title bar's close button do, so it asks about
    // unsaved changes the same way.
    item(file, "mnuClose", QStringLiteral("&Close"), QKeySequence(), &frmNewProperties::reject);
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    QAction* contents = help->addAction(QStringLiteral("&Contents"));
    contents->setObjectName(QStringLiteral("mnuContents"));
    // Help uses the opener's help context and the title the window has at that moment.
    connect(contents, &QAction::triggered, this, [this] { HelpPages::show(helpContext, windowTitle()); });

    // The toolbar: file commands, tools, grid and the data-field boxes.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("picToolBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    connect(addButton(bar, "cmdNew", QStringLiteral("New"), QStringLiteral("New")), &QToolButton::clicked, this,
            &frmNewProperties::newDesign);
    connect(addButton(bar, "cmdOpen", QStringLiteral("Open"), QStringLiteral("Open")), &QToolButton::clicked, this,
            &frmNewProperties::openTemplate);
    connect(addButton(bar, "cmdSave", QStringLiteral("Save"), QStringLiteral("Save")), &QToolButton::clicked, this,
            &frmNewProperties::saveTemplate);
    connect(addButton(bar, "cmdSaveAs", QStringLiteral("Save As"), QStringLiteral("Save As")), &QToolButton::clicked,
            this, &frmNewProperties::saveTemplateAs);
    addButton(bar, "cmdDelete", QStringLiteral("Delete"), QStringLiteral("Delete"));
    barLayout->addSpacing(8);
    // The buttons are checkable but not grouped, so chooseTool keeps only one of them checked. The
    // object name is set after addButton because it depends on i.
    for (int i = 0; i < 6; ++i) {
        QToolButton* b = addButton(bar, "", QString::fromLatin1(kTools[i].caption), QString::fromLatin1(kTools[i].tip));
        b->setObjectName(QStringLiteral("Option1_%1").arg(i));
        b->setCheckable(true);
        connect(b, &QToolButton::toggled, this, [this, i](bool on) { chooseTool(i, on); });
        m_tools[i] = b;
    }
    barLayout->addSpacing(8);
    // The grid step starts at 2, and its text reaches the design only when editing finishes,
    // through gridLeft.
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
    // One hidden combo per band, 0 to 3; selectElement shows only the one for a selected field's
    // band. activated fires on a user's choice, not on setCurrentIndex.
    for (int k = 0; k < 4; ++k) {
        auto* c = new QComboBox(bar);
        c->setObjectName(QStringLiteral("cmbField_%1").arg(k));
        c->setAccessibleName(QStringLiteral("Data field"));
        c->setEditable(false);
        c->setVisible(false);
        c->setMinimumContentsLength(18);
        connect(c, &QComboBox::activated, this, &frmNewProperties::fieldChosen);
        barLayout->addWidget(c);
        m_fieldCombos[k] = c;
    }
    barLayout->addStretch(1);
    root->addWidget(bar);

    // The work area: the unit button where the rulers meet, the rulers and the page.
    m_workArea = new QWidget(this);
    // Two by two grid: the unit button in the corner at row 0, column 0, the horizontal ruler
    // across the top, the vertical ruler down the left and the canvas in the rest.
    auto* grid = new QGridLayout(m_workArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_canvas = new TemplateCanvas(*m_design, m_workArea);
    m_rulerHor = new DesignerRuler(Qt::Horizontal, *m_canvas, m_workArea);
    m_rulerVer = new DesignerRuler(Qt::Vertical, *m_canvas, m_workArea);
    m_inch = new QToolButton(m_workArea);
    m_inch->setObjectName(QStringLiteral("chkInch"));
    m_inch->setText(QStringLiteral("inch"));
    m_inch->setToolTip(QStringLiteral("inch or cm"));
    m_inch->setAccessibleName(QStringLiteral("inch or cm"));
    m_inch->setCheckable(true);
    // Sized to the two rulers so it fills the corner where they meet. Its font is half the ruler
    // height but at least 6 pixels: a height of 20 gives 10, a height of 10 gives 6.
    m_inch->setFixedSize(m_rulerVer->width(), m_rulerHor->height());
    QFont small = m_inch->font();
    small.setPixelSize(std::max(6, m_rulerHor->height() / 2));
    m_inch->setFont(small);
    // Checked means centimetres: the button text names the unit now in use, and both rulers switch
    // to it.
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

    // The rulers follow the canvas, repainting on every scroll and every design change.
    connect(m_canvas, &TemplateCanvas::scrolled, this, &frmNewProperties::redrawRulers);
    connect(m_canvas, &TemplateCanvas::designChanged, this, &frmNewProperties::redrawRulers);
}

// Looks an action up by the object name given in build, for example "mnuSave"; null when none
// matches.
QAction* frmNewProperties::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Order matters: first the design, then the widgets that refer to it, then the combos' contents,
// then the file read, which may set the title and rebuild the canvas.
void frmNewProperties::load()
{
    m_design = std::make_unique<TemplateDesign>(pbRegim);
    build();
    // The combo boxes list every caption of their band's table, "<none>" first.
    for (int k = 0; k < 4; ++k)
        m_fieldCombos[k]->addItems(m_design->fieldTables().captions(k));
    // A blank or missing iFile falls back to the data file named after the current form plus
    // ".dtm"; if that file is missing too, nothing is read.
    if (iFile.trimmed().isEmpty() || !QFileInfo::exists(iFile))
        iFile = appState().dataFile(mbCurrent_Form + QStringLiteral(".dtm"));
    if (QFileInfo::exists(iFile))
        readTemplate(iFile);
    // An opener's caption stands over the loaded file's name.
    if (!openerCaption.isEmpty())
        setWindowTitle(openerCaption);
    // Whatever the set-up and the read did, the window starts unchanged, so closing it at once
    // asks no question.
    m_snap->setChecked(false);
    m_design->designChanged = false;
}

// Ok takes the path as iFile, sets the title and resets the view; Missing fails without a word;
// Refused and NotLabelTemplate show the reader's message. Only Ok returns true, and the final
// return covers any other status value.
bool frmNewProperties::readTemplate(const QString& path)
{
    const TemplateDocument::ReadResult r = m_design->load(path, appState().DataFolder);
    switch (r.status) {
    case TemplateDocument::ReadStatus::Ok:
        iFile = path;
        setWindowTitle(kCaptionPrefix + Module1::ExtractFileName(path));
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

// The selection is cleared before the canvas rebuilds, which also hides every field combo, because
// the old selection refers to elements of the design that was replaced.
void frmNewProperties::designReplaced()
{
    selectElement(std::nullopt);
    m_canvas->rebuild();
    redrawRulers();
}

void frmNewProperties::redrawRulers()
{
    m_rulerHor->update();
    m_rulerVer->update();
}

bool frmNewProperties::mayDiscard()
{
    return !m_design->designChanged || Module1::ConfirmCloseWithoutSave();
}

// iFile is left as it is; clearing currentFile makes the next Save ask for a file name.
void frmNewProperties::newDesign()
{
    if (!mayDiscard())
        return;
    m_design->clearDesign();
    m_design->currentFile.clear();
    designReplaced();
}

// Every field of the shared dialog is set again here because it still holds the values from the
// last open or save.
void frmNewProperties::openTemplate()
{
    if (!mayDiscard())
        return;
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

// Gives the trimmed chosen path, or an empty string on cancel. The dialog starts in the data
// folder with the current form's name and the default extension dtm.
QString frmNewProperties::chooseSaveFile()
{
    CommonDlg& d = *m_dialog;
    d.DialogTitle = QStringLiteral("Save Template");
    d.Filter = kFilter;
    d.FilterIndex = 1;
    d.InitialDir = appState().DataFolder;
    d.Filename = mbCurrent_Form;
    d.DefaultExt = QStringLiteral("dtm");
    d.hOwner = this;
    d.CancelError = false;
    // Save As asks its own question before replacing a file.
    d.ConfirmOverwrite = false;
    if (!d.ShowSave())
        return QString();
    return d.Filename.trimmed();
}

// On failure the design's error text is shown and the title stays as it was; on success only the
// title changes, and iFile is not touched here.
bool frmNewProperties::writeTemplate(const QString& path)
{
    QString error;
    if (!m_design->save(path, &error)) {
        messages().info(error, QStringLiteral("Save Template"));
        return false;
    }
    setWindowTitle(kCaptionPrefix + Module1::ExtractFileName(path));
    return true;
}

// Writes straight to currentFile when it names an existing file. Otherwise, for example after New,
// it asks for a path first, and unlike Save As it replaces an existing file chosen there without
// asking.
void frmNewProperties::saveTemplate()
{
    QString path = m_design->currentFile;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        path = chooseSaveFile();
        if (path.isEmpty())
            return;
    }
    writeTemplate(path);
}

// Always asks for a path, then asks before replacing an existing file; a No leaves everything as
// it was.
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

// Checking a tool unchecks the others with their signals blocked, so their toggled handlers cannot
// run and reset currentTool. Unchecking a tool sets "none" only when that tool is still the
// current one.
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

// When the design refuses the grid text, the bands are left where they are.
void frmNewProperties::gridLeft()
{
    if (!m_design->setGridText(m_grid->text()))
        return;
    m_canvas->arrangeBands();
}

void frmNewProperties::selectElement(const std::optional<TemplateDocument::Ref>& ref)
{
    m_design->selected = ref;
    int shown = -1;
    if (ref && ref->kind == TemplateElementKind::Field) {
        const TemplateText& field = m_design->document().fields.at(ref->index);
        shown = static_cast<int>(field.band);
        const int row = TemplateFieldTables::FindComboItem(m_design->fieldTables().captions(shown), field.text);
        const QSignalBlocker block(m_fieldCombos[shown]);
        m_fieldCombos[shown]->setCurrentIndex(std::max(0, row));
    }
    for (int k = 0; k < 4; ++k)
        m_fieldCombos[k]->setVisible(k == shown);
}

// The design applies the activated row to the selected field, and the canvas rebuilds only when it
// accepts the row.
void frmNewProperties::fieldChosen(int row)
{
    // Only the box of the selected field's band is shown.
    if (!m_design->applyFieldRow(row))
        return;
    m_canvas->rebuild();
}

// A No to the discard question keeps the window open. Once a close has passed that question, any
// further call returns at once, so the settings are written and the design cleared only once.
void frmNewProperties::reject()
{
    if (m_closing)
        return;
    if (!mayDiscard())
        return;
    m_closing = true;
    // Later openers of this kind open the file last opened or saved; none: empty.
    Ini::Template(mbCurrent_Form).write(m_design->currentFile);
    m_design->clearDesign();
    QDialog::reject();
}

// F1 opens help with the same context as Help > Contents; every other key, Escape included, goes
// to QDialog.
void frmNewProperties::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        HelpPages::show(helpContext, windowTitle());
        return;
    }
    QDialog::keyPressEvent(event);
}

// Repaints the rulers whenever the window becomes active. m_rulerHor is null until build runs
// inside load, so an activation before that is ignored.
bool frmNewProperties::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_rulerHor)
        redrawRulers();
    return QDialog::event(event);
}
