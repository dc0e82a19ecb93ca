/*
 * The Reports page: a list of report kinds and a grid of twelve criteria rows whose widgets mirror
 * the ReportRows held by m_logic. Each widget's user signal writes straight into those rows.
 * showRows and showRow write the rows back into the widgets, using signal blockers or signals that
 * only user actions send, so the writing does not feed back into the rows. Choosing a kind loads
 * it and redraws the grid. The value boxes of date rows open a calendar instead of taking keys.
 * Print, Save As and the menu commands hand off to m_logic or to the CSV export.
 */
#include "app/db/windowsession.h"
#include "app/core/appstate.h"
#include "reports/ui/reportlistdin.h"
#include "reports/reportquery.h"
#include "app/core/appcontext.h"
#include "app/dialogs/ui/calendar.h"
#include "app/dialogs/commondlg.h"
#include "app/core/mainwindowport.h"
#include "app/core/mainpages.h"
#include "app/util/twips.h"
#include "reports/reportcsvexport.h"
#include "reports/reportkind.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The room, in characters of the box's font, that the widest of `texts` takes.
int roomFor(const QWidget* box, const QStringList& texts)
{
    // The widest text's advance is divided by the width of 'x', rounded up, plus one. For example,
    // 95 px with a 7 px 'x' gives (95 + 6) / 7 + 1 = 15.
    const QFontMetrics fm(box->font());
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, fm.horizontalAdvance(t));
    // The lower bound of 1 keeps a zero-width 'x' from dividing by zero.
    const int x = std::max(1, fm.horizontalAdvance(QLatin1Char('x')));
    return (widest + x - 1) / x + 1;
}

// Every column caption and every condition of every kind.
QStringList allColumnCaptions()
{
    // The captions of every kind are gathered, so the combos are sized once and keep that width
    // whatever kind is chosen.
    QStringList captions;
    for (const ReportKind& kind : ReportKind::all())
        for (const ReportColumn& c : kind.columns)
            captions << c.caption;
    return captions;
}

QStringList allConditions()
{
    QStringList ops;
    // Repeated operators across types do no harm, because only the widest one counts.
    for (auto type : {ReportColumnType::Str, ReportColumnType::Str2, ReportColumnType::Num, ReportColumnType::Num2,
                      ReportColumnType::Date})
        ops << ReportKind::operators(type);
    return ops;
}

}

ReportListDin::ReportListDin(QWidget* parent)
    : QWidget(parent)
    , m_logic(appState().dataFile(QString::fromLatin1(ReportPageLogic::ChoicesFile)))
{
    setObjectName(QStringLiteral("ReportListDin"));
    setWindowTitle(QStringLiteral("Reports"));
    setAccessibleName(QStringLiteral("Reports"));
    // Twips per pixel are taken from the parent when there is one, so the sizes follow the screen
    // the page is shown on.
    m_tpp = Twips::perPixel(parent ? parent : this);
    // The widgets must exist before the list is filled, since a change of current row calls
    // ListReports_Click, which writes into them.
    build();
    // Page load: the kind list, then the first kind.
    ListReports->addItems(ReportPageLogic::kindList(appState().iniPath()));
    // Every kind's name shows whole, with room for a scroll bar.
    ListReports->setMinimumWidth(ListReports->sizeHintForColumn(0) + 2 * ListReports->frameWidth()
                                 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + Twips::toPixels(120, m_tpp));
    // Making "Inventory Report" current fires currentRowChanged, which loads that kind into the
    // grid.
    const QList<QListWidgetItem*> first = ListReports->findItems(QStringLiteral("Inventory Report"), Qt::MatchExactly);
    if (!first.isEmpty())
        ListReports->setCurrentItem(first.front());
}

ReportListDin::~ReportListDin() = default;

void ReportListDin::install()
{
    // Each request for the Report page builds a new ReportListDin under the given parent.
    MainPages::setFactory(MainPages::Kind::Report,
                          [](const MainPages::Page&, QWidget* parent) -> QWidget* { return new ReportListDin(parent); });
}

void ReportListDin::build()
{
    auto px = [this](int twips) { return Twips::toPixels(twips, m_tpp); };
    auto name = [](QWidget* w, const QString& objectName, const QString& caption) {
        w->setObjectName(objectName);
        w->setAccessibleName(caption);
    };
    // Laid out by their captions' and contents' room, not at fixed places:
    // headings, kind names and boxes never overlap or get cut, whatever the
    // font; a hidden box keeps its room so the columns stay put.
    auto keepRoom = [](QWidget* w) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    };
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(px(60), px(30), px(60), px(30));
    auto* left = new QVBoxLayout;
    page->addLayout(left);

    ListReports = new QListWidget(this);
    name(ListReports, QStringLiteral("ListReports"), QStringLiteral("Report kinds"));
    QFont bold = ListReports->font();
    bold.setBold(true);
    ListReports->setFont(bold);
    ListReports->setMinimumHeight(px(2400));
    // A click or a key that chooses another kind loads it.
    connect(ListReports, &QListWidget::currentRowChanged, this, [this] { ListReports_Click(); });

    cmdOK = new QPushButton(QStringLiteral("&Print  Report"), this);
    name(cmdOK, QStringLiteral("cmdOK"), QStringLiteral("Print  Report"));
    cmdOK->setMinimumSize(px(2220), px(408));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    left->addWidget(cmdOK, 0, Qt::AlignHCenter);
    left->addWidget(ListReports, 1);

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    name(cmdClose, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    // The Close button is made but hidden; its click closes this widget.
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    Frame1 = new QGroupBox(QString(46, QLatin1Char(' ')) + QStringLiteral("Report Wizard"), this);
    name(Frame1, QStringLiteral("Frame1"), QStringLiteral("Report Wizard"));
    page->addWidget(Frame1, 0, Qt::AlignTop);
    page->addStretch(1);
    auto* grid = new QGridLayout(Frame1);
    grid->setHorizontalSpacing(px(90));
    grid->setVerticalSpacing(px(30));
    // These are the grid columns. The first value spans FirstCol to SecondCol, so a wide box can
    // cover "to:" and the second box.
    enum Column { GroupCol, ShowCol, ColumnCol, ConditionCol, FirstCol, ToCol, SecondCol, SumCol, SortCol, Columns };

    // Each heading over its column(s); "Print Report Filter" over the values.
    const struct {
        const char* caption;
        int column;
        int span;
    } headings[] = {{"Group by:", GroupCol, 1}, {"Show  Report columns:", ShowCol, 3}, {"Sum:", SumCol, 1},
                    {"Sort by:", SortCol, 1}};
    int index = 0;
    for (const auto& h : headings) {
        auto* l = new QLabel(QString::fromLatin1(h.caption), Frame1);
        name(l, QStringLiteral("Label2_%1").arg(index++), QString::fromLatin1(h.caption));
        // "Show  Report columns:" spans three columns, ShowCol through ConditionCol, over the
        // tick, the column combo and the condition combo.
        grid->addWidget(l, 0, h.column, 1, h.span);
    }
    chkFilter = new QCheckBox(QStringLiteral("Print Report Filter"), Frame1);
    name(chkFilter, QStringLiteral("chkFilter"), QStringLiteral("Print Report Filter"));
    // The filter tick sits over FirstCol, ToCol and SecondCol (span 3).
    grid->addWidget(chkFilter, 0, FirstCol, 1, SecondCol - FirstCol + 1);

    m_groupOptions = new QButtonGroup(this);
    m_sortOptions = new QButtonGroup(this);
    const QStringList captions = allColumnCaptions();
    const QStringList conditions = allConditions();
    for (int i = 0; i < ReportRows::Count; ++i) {
        const QString n = QString::number(i + 1);
        // Grid row 0 holds the headings, so criteria row i sits on grid row i + 1.
        const int row = i + 1;
        grpReport[i] = new QRadioButton(Frame1);
        name(grpReport[i], QStringLiteral("grpReport_%1").arg(i), QStringLiteral("Row %1 group by").arg(n));
        grid->addWidget(grpReport[i], row, GroupCol, Qt::AlignHCenter);
        // The button id is the row index, which idClicked hands back to setGroupRow.
        m_groupOptions->addButton(grpReport[i], i);

        chkReport[i] = new QCheckBox(Frame1);
        name(chkReport[i], QStringLiteral("chkReport_%1").arg(i), QStringLiteral("Row %1 show").arg(n));
        grid->addWidget(chkReport[i], row, ShowCol);
        // clicked is emitted only on user action, so setChecked in showRow does not write back.
        connect(chkReport[i], &QCheckBox::clicked, this, [this, i](bool on) { m_logic.rows().setShow(i, on); });

        Combo1[i] = new QComboBox(Frame1);
        name(Combo1[i], QStringLiteral("Combo1_%1").arg(i), QStringLiteral("Row %1 column").arg(n));
        // As wide as the longest column caption of any kind, so no kind moves the columns.
        Combo1[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        Combo1[i]->setMinimumContentsLength(roomFor(Combo1[i], captions));
        grid->addWidget(Combo1[i], row, ColumnCol);
        // activated fires only on a user choice. The new column resets the row's operator, so
        // showRow refills the condition combo.
        connect(Combo1[i], &QComboBox::activated, this, [this, i](int column) {
            m_logic.rows().setColumn(i, column);
            showRow(i);
        });

        Combo2[i] = new QComboBox(Frame1);
        name(Combo2[i], QStringLiteral("Combo2_%1").arg(i), QStringLiteral("Row %1 condition").arg(n));
        Combo2[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        Combo2[i]->setMinimumContentsLength(roomFor(Combo2[i], conditions));
        // A hidden condition combo keeps its room, so the value columns do not shift left for a
        // "Nothing" row.
        keepRoom(Combo2[i]);
        grid->addWidget(Combo2[i], row, ConditionCol);
        connect(Combo2[i], &QComboBox::activated, this, [this, i](int op) {
            m_logic.rows().setOperator(i, op);
            showRow(i);
        });

        // A wide first value takes the room of "to:" and the second value.
        Text1[i] = new QLineEdit(Frame1);
        name(Text1[i], QStringLiteral("Text1_%1").arg(i), QStringLiteral("Row %1 value").arg(n));
        // Text1 starts at the narrow width; showRow sets 1215 or 2000 twips later from firstWidth.
        Text1[i]->setFixedWidth(px(ReportRows::ValueWidth));
        keepRoom(Text1[i]);
        grid->addWidget(Text1[i], row, FirstCol, 1, SecondCol - FirstCol + 1, Qt::AlignLeft);
        Text1[i]->installEventFilter(this);
        // textChanged also fires on setText, which is why showRow blocks these boxes while filling
        // them.
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { m_logic.rows().setFirst(i, t); });

        Label1[i] = new QLabel(QStringLiteral("to:"), Frame1);
        name(Label1[i], QStringLiteral("Label1_%1").arg(i), QStringLiteral("to:"));
        keepRoom(Label1[i]);
        grid->addWidget(Label1[i], row, ToCol);

        Text2[i] = new QLineEdit(Frame1);
        name(Text2[i], QStringLiteral("Text2_%1").arg(i), QStringLiteral("Row %1 second value").arg(n));
        Text2[i]->setFixedWidth(px(ReportRows::ValueWidth));
        keepRoom(Text2[i]);
        grid->addWidget(Text2[i], row, SecondCol);
        Text2[i]->installEventFilter(this);
        connect(Text2[i], &QLineEdit::textChanged, this, [this, i](const QString& t) { m_logic.rows().setSecond(i, t); });

        sbtTotal[i] = new QCheckBox(Frame1);
        name(sbtTotal[i], QStringLiteral("sbtTotal_%1").arg(i), QStringLiteral("Row %1 sum").arg(n));
        grid->addWidget(sbtTotal[i], row, SumCol, Qt::AlignHCenter);
        connect(sbtTotal[i], &QCheckBox::clicked, this, [this, i](bool on) { m_logic.rows().setSum(i, on); });

        srtReport[i] = new QRadioButton(Frame1);
        name(srtReport[i], QStringLiteral("srtReport_%1").arg(i), QStringLiteral("Row %1 sort by").arg(n));
        grid->addWidget(srtReport[i], row, SortCol, Qt::AlignHCenter);
        m_sortOptions->addButton(srtReport[i], i);
    }
    // The first value's column is as wide as one value box; "to:" and the
    // second value follow it.
    grid->setColumnMinimumWidth(FirstCol, px(ReportRows::ValueWidth));
    static_assert(Columns == 9);
    // The groups are exclusive, so a user click can only move the choice to another row, never
    // clear it.
    connect(m_groupOptions, &QButtonGroup::idClicked, this, [this](int i) { m_logic.rows().setGroupRow(i); });
    connect(m_sortOptions, &QButtonGroup::idClicked, this, [this](int i) { m_logic.rows().setSortRow(i); });
}

void ReportListDin::ListReports_Click()
{
    // With no current item, for example an empty kind list, there is nothing to load.
    if (!ListReports->currentItem())
        return;
    // The choice goes to m_logic by the item's text, then every row is redrawn from what m_logic
    // now holds.
    m_logic.chooseKind(ListReports->currentItem()->text());
    showRows();
}

void ReportListDin::showRows()
{
    const ReportKind* kind = m_logic.kind();
    QStringList captions;
    // With no kind every column combo is left empty.
    if (kind)
        for (const ReportColumn& c : kind->columns)
            captions << c.caption;
    for (int i = 0; i < ReportRows::Count; ++i) {
        // The blocker keeps clear() and addItems() from sending signals for the row's combo.
        const QSignalBlocker block(Combo1[i]);
        Combo1[i]->clear();
        Combo1[i]->addItems(captions);
        showRow(i);
    }
    // An option group cannot be emptied while it is exclusive.
    for (QButtonGroup* options : {m_groupOptions, m_sortOptions}) {
        // Exclusivity is turned off while the buttons are set, so that a group or sort row of -1
        // can leave every button unchecked.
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
    // The blockers stop the programmatic changes below from writing back into the rows.
    const QSignalBlocker b1(Combo1[i]), b2(Combo2[i]), b3(Text1[i]), b4(Text2[i]);
    Combo1[i]->setCurrentIndex(r.column);
    const QStringList ops = rows.operators(i);
    Combo2[i]->clear();
    Combo2[i]->addItems(ops);
    // An op of -1 leaves the condition combo with no current item.
    Combo2[i]->setCurrentIndex(r.op);
    Combo2[i]->setVisible(!ops.isEmpty());
    chkReport[i]->setChecked(r.show);
    sbtTotal[i]->setChecked(r.sum);
    // setText clears the undo history and moves the cursor even for an equal text, so it is called
    // only when the text differs.
    if (Text1[i]->text() != r.first)
        Text1[i]->setText(r.first);
    if (Text2[i]->text() != r.second)
        Text2[i]->setText(r.second);
    // The width in twips (1215 or 2000) is converted with the page's twips per pixel.
    Text1[i]->setFixedWidth(Twips::toPixels(rows.firstWidth(i), m_tpp));
    Text1[i]->setVisible(rows.showsFirst(i));
    // The "to:" label and the second box show only for "From".
    Label1[i]->setVisible(rows.showsSecond(i));
    Text2[i]->setVisible(rows.showsSecond(i));
}

bool ReportListDin::eventFilter(QObject* watched, QEvent* event)
{
    // Find the row whose value box the event belongs to; boxes of other widgets fall through to
    // the base filter.
    for (int i = 0; i < ReportRows::Count; ++i) {
        if (watched != Text1[i] && watched != Text2[i])
            continue;
        // In a row that is not a date row, the box takes its events as usual.
        if (!m_logic.rows().isDateRow(i))
            break;
        // A mouse press or double click opens the picker.
        bool pick = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Focus keys still move between boxes; every other key opens the picker.
            const bool focusKey = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                                   || key == Qt::Key_Meta || key == Qt::Key_AltGr;
            // Tab, Backtab and bare modifier keys pass through, so focus can still move and key
            // combinations still start.
            if (focusKey || modifierOnly)
                break;
            pick = true;
        }
        if (!pick)
            break;
        pickDate(static_cast<QLineEdit*>(watched));
        // Returning true consumes the event, so a typed key never reaches the box and a click does
        // not place the cursor.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The picker writes in ReportQuery::dateForm(), which is the form the query reads the date rows
// in.
void ReportListDin::pickDate(QLineEdit* box)
{
    // Also after Esc: the picker then gives the date it started with.
    Calendar::pickInto(box, ReportQuery::dateForm());
}

void ReportListDin::cmdOK_Click()
{
    // The print uses the window session's connection and formats, together with the Print Report
    // Filter tick.
    m_logic.print(windowSession().DbConnection.get(), windowSession().formats(), chkFilter->isChecked());
}

CommonDlg& ReportListDin::dialog()
{
    // Hosted in the main window, the page uses that window's common dialog. Otherwise it creates
    // its own once and keeps it for later calls.
    if (auto* main = dynamic_cast<MainWindowPort*>(window()))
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
    // The CSV export reads the same rows the grid shows, over the session's connection.
    ReportCsvExport::mnuSaveAs_Click(windowSession().DbConnection.get(), m_logic.rows(), this);
}

void ReportListDin::mnuRHeader_Click()
{
    m_logic.editTitle();
}

void ReportListDin::mnuComments_Click()
{
    m_logic.editComment();
}

void ReportListDin::mnuRHFont_Click()
{
    // Each font menu passes its own ReactPageLogic font slot to fontCommand, which uses the page's
    // dialog.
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
