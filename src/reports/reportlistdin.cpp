/*
 * Builds the report page's widgets and keeps them in step with a ReportPageLogic, placing every
 * control in twips. Each row's controls write their edits into m_logic.rows(). showRows and
 * showRow write the rows back with signals blocked, so redrawing never echoes into the model.
 * Choosing a kind in the list loads it through chooseKind and redraws every row, and eventFilter
 * turns typing or clicks in a date row's value boxes into a calendar pick. Menu handlers forward
 * to the logic; font commands use the main window's common dialog when there is one.
 */
#include "reports/reportlistdin.h"
#include "app/core/appcontext.h"
#include "app/dialogs/calendar.h"
#include "app/dialogs/commondlg.h"
#include "app/mainwindow/frmmain.h"
#include "app/mainwindow/mainpages.h"
#include "app/util/twips.h"
#include "lists/filterlogic.h"
#include "reports/reportcsvexport.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Row tops in twips: 349 apart, 350 before the last.
int rowTop(int i)
{
    // Tops grow by 349 per row from 585, so row 0 sits at 585, row 1 at 934 and row 2 at 1283; the
    // last row is pinned at 4425 instead of following the formula.
    return i == ReportRows::Count - 1 ? 4425 : 585 + 349 * i;
}

// How a picked date is written into a value box: four-digit years, so a
// date read back never changes its century.
QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

}

ReportListDin::ReportListDin(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportListDin"));
    setWindowTitle(QStringLiteral("Reports"));
    setAccessibleName(QStringLiteral("Reports"));
    // The twips-per-pixel ratio is measured on the parent when there is one, and it must be set
    // before build(), which converts every placement with it.
    m_tpp = Twips::perPixel(parent ? parent : this);
    build();
    // Page load: the kind list, then the first kind.
    ListReports->addItems(ReportPageLogic::kindList());
    // Selecting the item fires currentRowChanged, already connected in build(), so the constructor
    // ends with that kind loaded and its rows shown; if the text is not in the list, nothing is
    // selected and no kind is loaded.
    const QList<QListWidgetItem*> first = ListReports->findItems(QStringLiteral("Inventory Report"), Qt::MatchExactly);
    if (!first.isEmpty())
        ListReports->setCurrentItem(first.front());
}

ReportListDin::~ReportListDin() = default;

void ReportListDin::install()
{
    // Registers a factory so the main window's page machinery creates this widget, parented to its
    // host, whenever a Report page is opened.
    MainPages::setFactory(MainPages::Kind::Report,
                          [](const MainPages::Page&, QWidget* parent) -> QWidget* { return new ReportListDin(parent); });
}

void ReportListDin::build()
{
    // All geometry below is given in twips and converted with m_tpp, so the layout follows the
    // screen's pixel density.
    auto px = [this](int twips) { return Twips::toPixels(twips, m_tpp); };
    auto place = [&](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto name = [](QWidget* w, const QString& objectName, const QString& caption) {
        w->setObjectName(objectName);
        w->setAccessibleName(caption);
    };

    ListReports = new QListWidget(this);
    name(ListReports, QStringLiteral("ListReports"), QStringLiteral("Report kinds"));
    QFont bold = ListReports->font();
    bold.setBold(true);
    ListReports->setFont(bold);
    place(ListReports, 60, 615, 2610, 4272);
    // A click or a key that chooses another kind loads it.
    connect(ListReports, &QListWidget::currentRowChanged, this, [this] { ListReports_Click(); });

    cmdOK = new QPushButton(QStringLiteral("&Print  Report"), this);
    name(cmdOK, QStringLiteral("cmdOK"), QStringLiteral("Print  Report"));
    place(cmdOK, 288, 144, 2220, 408);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    name(cmdClose, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    // The Close button is created hidden, but its clicked signal still closes the widget if it is
    // ever shown.
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    Frame1 = new QGroupBox(QString(46, QLatin1Char(' ')) + QStringLiteral("Report Wizard"), this);
    name(Frame1, QStringLiteral("Frame1"), QStringLiteral("Report Wizard"));
    place(Frame1, 2700, 30, 7092, 4845);

    const struct {
        const char* caption;
        int left;
        int width;
    } headings[] = {{"Group by:", 60, 700}, {"Show  Report columns:", 435, 1900}, {"Sum:", 6180, 450}, {"Sort by:", 6600, 700}};
    // The heading labels are named Label2_0 to Label2_3, in the order of the table above.
    int index = 0;
    for (const auto& h : headings) {
        auto* l = new QLabel(QString::fromLatin1(h.caption), Frame1);
        name(l, QStringLiteral("Label2_%1").arg(index++), QString::fromLatin1(h.caption));
        place(l, h.left, 300, h.width, 240);
    }
    chkFilter = new QCheckBox(QStringLiteral("Print Report Filter"), Frame1);
    name(chkFilter, QStringLiteral("chkFilter"), QStringLiteral("Print Report Filter"));
    place(chkFilter, 3300, 300, 2200, 240);

    // Each row's radio buttons join a group whose id is the row index, so idClicked reports the
    // row directly; the groups are exclusive, so there is one group row and one sort row at a
    // time.
    m_groupOptions = new QButtonGroup(this);
    m_sortOptions = new QButtonGroup(this);
    for (int i = 0; i < ReportRows::Count; ++i) {
        const QString n = QString::number(i + 1);
        const int top = rowTop(i);
        grpReport[i] = new QRadioButton(Frame1);
        name(grpReport[i], QStringLiteral("grpReport_%1").arg(i), QStringLiteral("Row %1 group by").arg(n));
        place(grpReport[i], 150, top, 240, 300);
        m_groupOptions->addButton(grpReport[i], i);

        chkReport[i] = new QCheckBox(Frame1);
        name(chkReport[i], QStringLiteral("chkReport_%1").arg(i), QStringLiteral("Row %1 show").arg(n));
        place(chkReport[i], 435, top, 240, 300);
        // Show and sum write straight into the rows and need no redraw, because they change no
        // other control of the row.
        connect(chkReport[i], &QCheckBox::clicked, this, [this, i](bool on) { m_logic.rows().setShow(i, on); });

        Combo1[i] = new QComboBox(Frame1);
        name(Combo1[i], QStringLiteral("Combo1_%1").arg(i), QStringLiteral("Row %1 column").arg(n));
        place(Combo1[i], 690, top, 1725, 315);
        // A new column or condition changes which operators, boxes and widths the row has, so the
        // row is redrawn from the model after the value is stored.
        connect(Combo1[i], &QComboBox::activated, this, [this, i](int column) {
            m_logic.rows().setColumn(i, column);
            showRow(i);
        });

        Combo2[i] = new QComboBox(Frame1);
        name(Combo2[i], QStringLiteral("Combo2_%1").arg(i), QStringLiteral("Row %1 condition").arg(n));
        place(Combo2[i], 2460, top, 795, 315);
        connect(Combo2[i], &QComboBox::activated, this, [this, i](int op) {
            m_logic.rows().setOperator(i, op);
            showRow(i);
        });

        Text1[i] = new QLineEdit(Frame1);
        name(Text1[i], QStringLiteral("Text1_%1").arg(i), QStringLiteral("Row %1 value").arg(n));
        place(Text1[i], 3300, top, ReportRows::ValueWidth, 315);
        // The filter lets date rows replace key presses and clicks with a calendar pick instead of
        // typed text.
        Text1[i]->installEventFilter(this);
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { m_logic.rows().setFirst(i, t); });

        Label1[i] = new QLabel(QStringLiteral("to:"), Frame1);
        name(Label1[i], QStringLiteral("Label1_%1").arg(i), QStringLiteral("to:"));
        place(Label1[i], 4590, top + 30, 240, 255);

        Text2[i] = new QLineEdit(Frame1);
        name(Text2[i], QStringLiteral("Text2_%1").arg(i), QStringLiteral("Row %1 second value").arg(n));
        place(Text2[i], 4830, top, ReportRows::ValueWidth, 315);
        Text2[i]->installEventFilter(this);
        connect(Text2[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { m_logic.rows().setSecond(i, t); });

        sbtTotal[i] = new QCheckBox(Frame1);
        name(sbtTotal[i], QStringLiteral("sbtTotal_%1").arg(i), QStringLiteral("Row %1 sum").arg(n));
        place(sbtTotal[i], 6240, top, 240, 300);
        connect(sbtTotal[i], &QCheckBox::clicked, this, [this, i](bool on) { m_logic.rows().setSum(i, on); });

        srtReport[i] = new QRadioButton(Frame1);
        name(srtReport[i], QStringLiteral("srtReport_%1").arg(i), QStringLiteral("Row %1 sort by").arg(n));
        place(srtReport[i], 6690, top, 240, 300);
        m_sortOptions->addButton(srtReport[i], i);
    }
    connect(m_groupOptions, &QButtonGroup::idClicked, this, [this](int i) { m_logic.rows().setGroupRow(i); });
    connect(m_sortOptions, &QButtonGroup::idClicked, this, [this](int i) { m_logic.rows().setSortRow(i); });
}

void ReportListDin::ListReports_Click()
{
    // currentRowChanged also fires when the selection is cleared; with no current item there is no
    // kind to load.
    if (!ListReports->currentItem())
        return;
    m_logic.chooseKind(ListReports->currentItem()->text());
    showRows();
}

void ReportListDin::showRows()
{
    const ReportKind* kind = m_logic.kind();
    QStringList captions;
    // With no kind in effect the column lists are refilled empty.
    if (kind)
        for (const ReportColumn& c : kind->columns)
            captions << c.caption;
    for (int i = 0; i < ReportRows::Count; ++i) {
        // Blocking keeps the clear and refill from emitting signals into the row handlers while
        // the list is rebuilt.
        const QSignalBlocker block(Combo1[i]);
        Combo1[i]->clear();
        Combo1[i]->addItems(captions);
        showRow(i);
    }
    // An option group cannot be emptied while it is exclusive.
    for (QButtonGroup* options : {m_groupOptions, m_sortOptions}) {
        // With exclusivity off, each button is checked exactly when its id matches the chosen row,
        // so a chosen row outside 0 ... Count - 1 leaves every button unchecked.
        options->setExclusive(false);
        const int chosen = options == m_groupOptions ? m_logic.rows().groupRow() : m_logic.rows().sortRow();
        for (int i = 0; i < ReportRows::Count; ++i)
            options->button(i)->setChecked(i == chosen);
        options->setExclusive(true);
    }
}

void ReportListDin::showRow(int i)
{
    const ReportRows& rows = m_logic.rows();
    const ReportRow& r = rows.row(i);
    // Blocking stops textChanged from sending the shown values back through setFirst and setSecond
    // while the row is redrawn from the model.
    const QSignalBlocker b1(Combo1[i]), b2(Combo2[i]), b3(Text1[i]), b4(Text2[i]);
    Combo1[i]->setCurrentIndex(r.column);
    const QStringList ops = rows.operators(i);
    Combo2[i]->clear();
    Combo2[i]->addItems(ops);
    // The operator list depends on the row's column, and an empty list hides the condition box.
    Combo2[i]->setCurrentIndex(r.op);
    Combo2[i]->setVisible(!ops.isEmpty());
    chkReport[i]->setChecked(r.show);
    sbtTotal[i]->setChecked(r.sum);
    // Text is replaced only when it differs, because setText resets the cursor and undo history of
    // a box the user may be typing in.
    if (Text1[i]->text() != r.first)
        Text1[i]->setText(r.first);
    if (Text2[i]->text() != r.second)
        Text2[i]->setText(r.second);
    // The first box's width depends on the row, while the second always goes back to ValueWidth.
    Text1[i]->resize(Twips::toPixels(rows.firstWidth(i), m_tpp), Text1[i]->height());
    Text2[i]->resize(Twips::toPixels(ReportRows::ValueWidth, m_tpp), Text2[i]->height());
    Text1[i]->setVisible(rows.showsFirst(i));
    Label1[i]->setVisible(rows.showsSecond(i));
    Text2[i]->setVisible(rows.showsSecond(i));
}

bool ReportListDin::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < ReportRows::Count; ++i) {
        // Only the value boxes are watched; any other object falls through to the base filter.
        if (watched != Text1[i] && watched != Text2[i])
            continue;
        // Boxes of rows that are not date rows keep normal editing.
        if (!m_logic.rows().isDateRow(i))
            break;
        bool pick = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Focus keys still move between boxes; every other key opens the picker.
            const bool focusKey = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                                   || key == Qt::Key_Meta || key == Qt::Key_AltGr;
            if (focusKey || modifierOnly)
                break;
            pick = true;
        }
        if (!pick)
            break;
        // The event is consumed so the key or click never reaches the box; its text comes only
        // from the calendar.
        pickDate(static_cast<QLineEdit*>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ReportListDin::pickDate(QLineEdit* box)
{
    // The calendar opens on the date already in the box, or on the application clock's today when
    // the text does not read as a date.
    const QDate start = FilterLogic::readDate(box->text()).value_or(appClock().today());
    // Also after Esc: the picker then gives the date it started with.
    box->setText(dateText(Calendar::pickBelow(box, start)));
}

void ReportListDin::cmdOK_Click()
{
    // The filter check box decides whether the report prints its filter description.
    m_logic.print(chkFilter->isChecked());
}

CommonDlg& ReportListDin::dialog()
{
    // Hosted in the main window, the page shares that window's common dialog; standalone, it
    // creates its own on first use and keeps it for later font commands.
    if (auto* main = qobject_cast<frmMain*>(window()))
        return main->commonDialog();
    if (!m_ownDialog)
        m_ownDialog = std::make_unique<CommonDlg>(this);
    return *m_ownDialog;
}

void ReportListDin::fontCommand(ReportPageLogic::Font font)
{
    m_logic.chooseFont(font, dialog());
}

void ReportListDin::mnuSaveAs_Click()
{
    // The export reads the rows as they stand in the logic, including edits that printing has not
    // saved yet.
    ReportCsvExport::mnuSaveAs_Click(m_logic.rows(), this);
}

void ReportListDin::mnuRHeader_Click()
{
    m_logic.editTitle();
}

void ReportListDin::mnuComments_Click()
{
    m_logic.editComment();
}

// Each font menu command opens the dialog on one report font; the change lasts until another kind
// is chosen, because chooseKind resets the fonts.
void ReportListDin::mnuRHFont_Click()
{
    fontCommand(ReportPageLogic::TitleFont);
}

void ReportListDin::mnuRFfont_Click()
{
    fontCommand(ReportPageLogic::FilterFont);
}

void ReportListDin::mnuCHFont_Click()
{
    fontCommand(ReportPageLogic::ColumnHeaderFont);
}

void ReportListDin::mnuGFont_Click()
{
    fontCommand(ReportPageLogic::GroupFont);
}

void ReportListDin::mnuDFont_Click()
{
    fontCommand(ReportPageLogic::DataFont);
}

void ReportListDin::mnuTOFont_Click()
{
    fontCommand(ReportPageLogic::TotalsFont);
}
