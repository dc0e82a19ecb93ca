/*
 * A criteria dialog that edits FilterLogic through one control per FilterLogic key: a check box
 * for each row, an editable operator combo for each key named "cmb…", and a line edit for the
 * rest, plus two date pickers. Form_Load copies the section's saved state into the controls, then
 * lays them out. accept copies the controls back, refuses unreadable dates and, depending on the
 * mode, stores a statement period, report criteria or a list choice. Places are given in twips,
 * converted at 15 per pixel, then moved by section, widened to fit their text, named for screen
 * readers and put in tab order. Each static call builds a dialog, loads a section, runs it modally
 * and returns what accept stored.
 */
#include "lists/ui/filter.h"
#include "app/dialogs/ui/openentry.h"
#include "app/core/appstate.h"
#include "app/core/appcontext.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "app/dialogs/ui/calendar.h"
#include "app/services/messageservice.h"
#include "app/services/modalrunner.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>

namespace {

using K = FilterLogic::Key;
using Row = FilterLogic::Row;

// The window's back colour &H00FFC0C0, which disabled boxes take too.
const QColor kBack(0xC0, 0xC0, 0xFF);

// Converts at a fixed 15 twips per pixel, which is 96 dpi. Integer division truncates, so 6036
// twips gives 402 pixels.
int px(int twips) { return twips / 15; }

QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// The operator entries of the rows that have an operator box.
QStringList operatorsOf(K key)
{
    // Amount rows compare by order or equality; every other operator row offers Like and =. The
    // first entry is what Form_Load shows when nothing is saved.
    if (key == K::cmbTotal || key == K::cmbBalance)
        return {">", "<", "=", "<>"};
    return {"Like", "="};
}

}

Filter::Filter(QWidget* parent)
    : QDialog(parent)
    , m_logic(appState().iniPath())
{
    setObjectName(QStringLiteral("Filter"));
    setWindowTitle(QStringLiteral("Filter"));
    // The dialog starts at the design's 402 by 167 pixels. fitTexts may widen it later, but never
    // makes it narrower than 402.
    setFixedSize(px(6036), px(2508));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);
    setAutoFillBackground(true);
    build();
}

void Filter::build()
{
    // Controls are created in key order and stored at their key's index, so m_controls[key] is
    // that key's control everywhere else. The control type follows from isCheck and the "cmb" name
    // prefix.
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        const K key = static_cast<K>(k);
        const QString name = FilterLogic::keyName(key);
        QWidget* w = nullptr;
        if (FilterLogic::isCheck(key)) {
            auto* c = new QCheckBox(this);
            // Ticking or clearing a row's check box enables or greys the rest of that row at once.
            connect(c, &QCheckBox::toggled, this, [this, key] { enableRow(FilterLogic::rowOf(key)); });
            w = c;
        } else if (name.startsWith(QLatin1String("cmb"))) {
            auto* c = new QComboBox(this);
            c->setEditable(true);
            c->addItems(operatorsOf(key));
            w = c;
        } else {
            auto* e = new QLineEdit(this);
            // The dialog watches every line edit. eventFilter acts only on the two amount boxes,
            // when they lose focus, and the two date boxes, when clicked.
            e->installEventFilter(this);
            w = e;
        }
        w->setObjectName(name);
        w->setAutoFillBackground(true);
        m_controls[k] = w;
    }
    // Index 0 is the from picker and 1 the to picker. calendarButton, layOut, fitTexts and
    // nameControls all rely on that order.
    for (K key : {K::txtDateFrom, K::txtDateTo}) {
        auto* b = new QToolButton(this);
        b->setText(QStringLiteral("..."));
        b->setObjectName(key == K::txtDateFrom ? QStringLiteral("cmdCalendarFrom") : QStringLiteral("cmdCalendarTo"));
        connect(b, &QToolButton::clicked, this, [this, key] { pickDate(key); });
        m_calendar[key == K::txtDateFrom ? 0 : 1] = b;
    }
    lblTo = new QLabel(QStringLiteral("to:"), this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    Label1 = new QLabel(QStringLiteral("to:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Company Name"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Label2 stays hidden unless layOut finds statement mode.
    Label2->hide();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Return in any box, which then goes through accept.
    ok->setDefault(true);
    ok->setGeometry(twips(4980, 1440, 960, 420));
    connect(ok, &QPushButton::clicked, this, &Filter::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(twips(4980, 1935, 960, 420));
    connect(cancel, &QPushButton::clicked, this, &Filter::reject);
}

QLineEdit* Filter::box(K key) const { return qobject_cast<QLineEdit*>(m_controls[key]); }
QComboBox* Filter::operatorBox(K key) const { return qobject_cast<QComboBox*>(m_controls[key]); }
QCheckBox* Filter::check(Row row) const { return qobject_cast<QCheckBox*>(m_controls[FilterLogic::checkOf(row)]); }
QToolButton* Filter::calendarButton(K dateBox) const { return m_calendar[dateBox == K::txtDateFrom ? 0 : 1]; }

void Filter::Form_Load(const QString& section)
{
    // The name box is the caller's in statement mode.
    m_logic.setValue(K::txtName, box(K::txtName)->text());
    // The name box's text is handed to the logic before it loads the section. This is how
    // statementPeriod's company name reaches statement mode.
    m_logic.Form_Load(section);
    setWindowTitle(m_logic.windowCaption());
    // Each control takes the logic's state according to its type: check boxes take the ticked
    // flag, combos the operator text, line edits the value.
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        const K key = static_cast<K>(k);
        if (auto* c = qobject_cast<QCheckBox*>(m_controls[k]))
            c->setChecked(m_logic.checked(key));
        else if (auto* c = qobject_cast<QComboBox*>(m_controls[k]))
            // With none saved, the first operator: a ticked row with a value then filters.
            c->setEditText(m_logic.value(key).isEmpty() ? c->itemText(0) : m_logic.value(key));
        else
            box(key)->setText(m_logic.value(key));
    }
    // This pass runs after every box is set, because setChecked emits toggled only when the state
    // changes. An unchanged check box would otherwise leave its row's enabled state unsynced.
    for (Row r : {Row::Date, Row::Number, Row::Name, Row::Total, Row::Balance, Row::Group, Row::Location})
        enableRow(r);
    // Layout comes last because the visible rows, captions and moves depend on the section just
    // loaded.
    layOut();
}

void Filter::layOut()
{
    // The design's places, then what the section changes.
    const QList<QPair<K, QRect>> places = {
        {K::chkLocation, twips(108, 36, 1656, 285)},  {K::cmbLocation, twips(1800, 36, 825, 288)},
        {K::txtLocation, twips(3204, 36, 2340, 315)}, {K::chkDate, twips(90, 348, 1656, 285)},
        {K::txtDateFrom, twips(1800, 384, 960, 285)}, {K::txtDateTo, twips(3720, 384, 996, 300)},
        {K::chkNumber, twips(90, 708, 1605, 285)},    {K::txtNumberFrom, twips(1800, 729, 1335, 315)},
        {K::txtNumber, twips(3744, 729, 1740, 285)},  {K::chkName, twips(72, 1104, 1545, 285)},
        {K::cmbName, twips(1800, 1104, 825, 288)},    {K::txtName, twips(2700, 1104, 2805, 315)},
        {K::chkTotal, twips(90, 1452, 1185, 285)},    {K::cmbTotal, twips(1800, 1452, 825, 288)},
        {K::txtTotal, twips(2700, 1452, 1725, 315)},  {K::chkBalance, twips(90, 1800, 1320, 285)},
        {K::cmbBalance, twips(1800, 1800, 825, 288)}, {K::txtBalance, twips(2700, 1800, 1725, 315)},
        {K::chkGroup, twips(90, 2148, 1185, 285)},    {K::cmbGroup, twips(1800, 2148, 825, 288)},
        {K::txtGroup, twips(2700, 2148, 1725, 315)},
    };
    // Each listed key first gets its design place; the section-specific moves below start from
    // these.
    for (const auto& [key, rect] : places)
        m_controls[key]->setGeometry(rect);
    m_calendar[0]->setGeometry(twips(2772, 384, 336, 300));
    m_calendar[1]->setGeometry(twips(4716, 384, 375, 336));
    lblTo->setGeometry(twips(3276, 432, 372, 240));
    // Statement mode renames Label1 further down, so its text is restored before it is sized.
    Label1->setText(QStringLiteral("to:"));
    Label1->adjustSize();
    Label1->move(px(3276), px(792));
    Label2->adjustSize();
    Label2->move(px(288), px(1152));

    // A row the section hides takes all its controls with it. Each check box's text is the row's
    // caption from the logic.
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        const K key = static_cast<K>(k);
        m_controls[k]->setVisible(m_logic.rowVisible(FilterLogic::rowOf(key)));
        if (auto* c = qobject_cast<QCheckBox*>(m_controls[k]))
            c->setText(m_logic.caption(FilterLogic::rowOf(key)));
    }
    // Names are derived from the captions just set, so this must come after them.
    nameControls();
    const bool date = m_logic.rowVisible(Row::Date);
    lblTo->setVisible(date);
    m_calendar[0]->setVisible(date);
    m_calendar[1]->setVisible(date);
    Label1->setVisible(m_logic.rowVisible(Row::Number) || m_logic.isStatement());
    Label2->setVisible(m_logic.isStatement());

    const QString& section = m_logic.section();
    // For the product list, all three location controls move up to y 348, the date row's top. The
    // text box also moves to left 2700 and becomes 180 pixels wide.
    if (section == QLatin1String("ProductList")) {
        // The location row takes the date row's place.
        for (K key : {K::chkLocation, K::cmbLocation, K::txtLocation})
            m_controls[key]->move(m_controls[key]->x(), px(348));
        m_controls[K::txtLocation]->setGeometry(px(2700), px(348), px(2700), m_controls[K::txtLocation]->height());
    } else if (section == QLatin1String(FilterLogic::ReportSection)) {
        // The report section keeps the location box where it stands but makes it 180 pixels wide.
        m_controls[K::txtLocation]->resize(px(2700), m_controls[K::txtLocation]->height());
    } else if (m_logic.isStatement()) {
        // Statement mode hides every check box and combo, leaving only the date boxes and the name
        // box. Label1 becomes "Date from:" at Label2's left on the date row. These three boxes and
        // the pickers are enabled outright, since no check box is left to enable them.
        for (int k = 0; k < FilterLogic::KeyCount; ++k)
            if (FilterLogic::isCheck(static_cast<K>(k)) || qobject_cast<QComboBox*>(m_controls[k]))
                m_controls[k]->hide();
        Label1->setText(QStringLiteral("Date from:"));
        Label1->adjustSize();
        Label1->move(Label2->x(), m_controls[K::chkDate]->y());
        Label1->show();
        // The name box starts at the from date's column and is 3700 twips (246 pixels) wide.
        m_controls[K::txtName]->setGeometry(m_controls[K::txtDateFrom]->x(), m_controls[K::txtName]->y(), px(3700),
                                            m_controls[K::txtName]->height());
        for (K key : {K::txtDateFrom, K::txtDateTo, K::txtName})
            m_controls[key]->setEnabled(true);
        m_calendar[0]->setEnabled(true);
        m_calendar[1]->setEnabled(true);
    }
    // Fitting measures the final places, so it follows the section's moves. Tab order follows
    // fitting because it sorts by the final x.
    fitTexts();
    orderTabs();
}

void Filter::fitTexts()
{
    // This is a snapshot of the direct children, so moveOn shifts labels, pickers and the OK and
    // Cancel buttons too.
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // moveOn shifts every child whose left edge is at or past fromX by the given amount, keeping
    // its y.
    const auto moveOn = [&](int fromX, int by) {
        for (QWidget* w : children)
            if (w->x() >= fromX)
                w->move(w->x() + by, w->y());
    };
    // A caption wider than its place takes the room it needs; the boxes
    // beside the captions move on together, so their column stays one.
    const int column = px(1800);
    // captions ends up as the rightmost right edge of any visible check box, plus a 2-pixel gap.
    int captions = 0;
    for (int k = 0; k < FilterLogic::KeyCount; ++k)
        if (auto* c = qobject_cast<QCheckBox*>(m_controls[k])) {
            // A check box grows to its size hint but never shrinks below its design width. Hidden
            // ones are resized too but do not count toward captions.
            c->resize(std::max(c->width(), c->sizeHint().width()), c->height());
            // isVisibleTo(this) judges visibility relative to the dialog, so it works before the
            // dialog itself is shown.
            if (c->isVisibleTo(this))
                captions = std::max(captions, c->geometry().right() + px(36));
        }
    // Example: a caption ending at 125 pixels gives captions 127, past the 120-pixel column. Every
    // child from x 120 on then moves 7 pixels right.
    if (captions > column)
        moveOn(column, captions - column);

    // The date boxes widen to their widest day and what stands after them
    // on the row moves on.
    QLineEdit* from = box(K::txtDateFrom);
    QLineEdit* to = box(K::txtDateTo);
    const QFontMetrics fm(from->font());
    int widest = 0;
    // This year's days, and a year two digits would not read back, written whole.
    const int thisYear = appClock().today().year();
    // Each month is measured on day 28, which exists in every month, for both this year and fifty
    // years on. The width then covers whatever the box form writes for any month in either year.
    for (int year : {thisYear, thisYear + 50})
        for (int month = 1; month <= 12; ++month)
            widest = std::max(widest, fm.horizontalAdvance(FilterLogic::boxForm().write(QDate(year, month, 28))));
    // The style adds its frame and margins to the text size, so the needed width matches how this
    // style draws a line edit.
    QStyleOptionFrame frame;
    frame.initFrom(from);
    frame.lineWidth = from->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, from);
    // A line edit keeps two pixels each side of its text, and one for the cursor.
    const int needed =
        from->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(widest + 5, fm.height()), from).width();
    // Growth is never negative: a box that is already wide enough stays as it is.
    const int growFrom = std::max(0, needed - from->width());
    const int growTo = std::max(0, needed - to->width());
    from->resize(from->width() + growFrom, from->height());
    // The from picker, the "to:" label and the to box shift by the from box's growth. The to
    // picker shifts by both growths; for example, 10 and 4 move it 14 pixels.
    for (QWidget* w : {static_cast<QWidget*>(m_calendar[0]), static_cast<QWidget*>(lblTo), static_cast<QWidget*>(to)})
        w->move(w->x() + growFrom, w->y());
    to->resize(to->width() + growTo, to->height());
    m_calendar[1]->move(m_calendar[1]->x() + growFrom + growTo, m_calendar[1]->y());

    // The window widens when a row would leave it.
    int right = 0;
    // This reads geometry after every move above. The window then stays at least 402 pixels wide,
    // or reaches the rightmost visible edge plus 6 pixels.
    for (QWidget* w : children)
        if (w->isVisibleTo(this))
            right = std::max(right, w->geometry().right());
    setFixedSize(std::max(px(6036), right + px(90)), height());
}

void Filter::orderTabs()
{
    // A row's controls stand left to right (each date box before its
    // picker); the rows stand top to bottom, where the section put them.
    struct Stop {
        // The control that takes this stop in the tab chain.
        QWidget* widget;
        // The y of the row's check box, shared by every control of the row. It groups them even
        // though their own tops differ, such as 348 for the date check box and 384 for its boxes.
        int rowTop;
    };
    QList<Stop> stops;
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        const K key = static_cast<K>(k);
        // Every key's control is added, whatever its visibility. It is sorted by its row's check
        // box, which exists in every mode.
        stops.append({m_controls[k], m_controls[FilterLogic::checkOf(FilterLogic::rowOf(key))]->y()});
    }
    // The pickers join the date row and sort after their boxes by x.
    for (QToolButton* picker : m_calendar)
        stops.append({picker, m_controls[K::chkDate]->y()});
    // stable_sort keeps key order for controls whose row and x are equal.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return a.rowTop != b.rowTop ? a.rowTop < b.rowTop : a.widget->x() < b.widget->x();
    });
    QWidget* previous = nullptr;
    for (const Stop& stop : stops) {
        if (previous)
            setTabOrder(previous, stop.widget);
        previous = stop.widget;
    }
    auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK"));
    // OK and Cancel close the chain, after the last row's last control.
    setTabOrder(previous, ok);
    setTabOrder(ok, findChild<QPushButton*>(QStringLiteral("cmdCancel")));
}

void Filter::nameControls()
{
    // The check boxes and the boxes beside them stand at fixed places: named
    // by the row's caption, so a screen reader tells the rows apart.
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        const K key = static_cast<K>(k);
        // "Number: from" reads "Number from" and "Number to": no colon, no word twice.
        QString name = AccessibleNames::fromCaption(m_logic.caption(FilterLogic::rowOf(key)).remove(QLatin1Char(':')))
                           .simplified();
        // The 5 is the length of " from". If the caption comes through as "Number from", this
        // leaves "Number". The check box then reads "Filter by Number" and the two boxes read
        // "Number from" and "Number to".
        if (name.endsWith(QLatin1String(" from")))
            name.chop(5);
        // A row's check box switches filtering by the row; its boxes read as
        // the row's bounds.
        if (FilterLogic::isCheck(key))
            name = QStringLiteral("Filter by ") + name;
        else if (qobject_cast<QComboBox*>(m_controls[k]))
            name += QStringLiteral(" comparison");
        else if (key == K::txtDateFrom || key == K::txtNumberFrom)
            name += QStringLiteral(" from");
        else if (key == K::txtDateTo || key == K::txtNumber)
            name += QStringLiteral(" to");
        m_controls[k]->setAccessibleName(name);
    }
    m_calendar[0]->setAccessibleName(QStringLiteral("Choose the first date"));
    m_calendar[1]->setAccessibleName(QStringLiteral("Choose the last date"));
}

void Filter::enableRow(Row row)
{
    // A row's other controls follow its check box. Ticked, they are enabled with a white base;
    // unticked, they are disabled and painted in the window colour.
    const bool on = check(row)->isChecked();
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        const K key = static_cast<K>(k);
        if (FilterLogic::rowOf(key) != row || FilterLogic::isCheck(key))
            continue;
        m_controls[k]->setEnabled(on);
        QPalette pal = m_controls[k]->palette();
        pal.setColor(QPalette::Base, on ? QColor(Qt::white) : kBack);
        m_controls[k]->setPalette(pal);
    }
    // The pickers are not in m_controls, so the date row switches them here.
    if (row == Row::Date) {
        m_calendar[0]->setEnabled(on);
        m_calendar[1]->setEnabled(on);
    }
}

void Filter::toLogic()
{
    // This reverses Form_Load's copy. For an editable combo, currentText is whatever was typed,
    // not only one of the listed operators.
    for (int k = 0; k < FilterLogic::KeyCount; ++k) {
        const K key = static_cast<K>(k);
        if (auto* c = qobject_cast<QCheckBox*>(m_controls[k]))
            m_logic.setChecked(key, c->isChecked());
        else if (auto* c = qobject_cast<QComboBox*>(m_controls[k]))
            m_logic.setValue(key, c->currentText());
        else
            m_logic.setValue(key, box(key)->text());
    }
}

void Filter::accept()
{
    // OK by Return leaves no box: the one being typed in is taken first.
    if (!OpenEntry::of(*this).take())
        return;
    toLogic();
    // A date the box cannot read stops OK, in every mode; the dialog stays as typed.
    if (const std::optional<K> refused = m_logic.refusedDate()) {
        messages().info(QStringLiteral("Please enter a valid date in the %1 box.")
                            .arg(*refused == K::txtDateFrom ? QStringLiteral("from") : QStringLiteral("to")));
        // An unticked row's box takes no keys: its check box does.
        QWidget* back = box(*refused);
        // When the date row is unticked, its box is disabled and cannot take focus, so focus goes
        // to the date row's check box instead.
        if (!back->isEnabled())
            back = check(Row::Date);
        back->setFocus();
        return;
    }
    // There are three outcomes. Statement mode stores only m_period. The report section stores
    // m_report and uses its filter. Any other section takes a Choice from choose(), writes it to
    // the ini file only while m_saveOnOk holds, and uses its filter.
    if (m_logic.isStatement()) {
        m_period = m_logic.statementPeriod();
    } else {
        if (m_logic.section() == QLatin1String(FilterLogic::ReportSection))
            m_report = m_logic.reportCriteria();
        if (m_report) {
            m_filter = m_report->filter;
        } else {
            m_choice = m_logic.choose();
            // m_saveOnOk stays true unless editCriteria cleared it before loading.
            if (m_saveOnOk)
                FilterLogic::keep(m_logic.iniPath(), m_logic.section(), *m_choice);
            m_filter = m_choice->filter;
        }
        // The box shows the upper bound the condition used.
        box(K::txtNumber)->setText(m_logic.value(K::txtNumber));
    }
    // QDialog::accept is reached only after the results are stored, so the static calls find them
    // set whenever OK got this far.
    QDialog::accept();
}

bool Filter::eventFilter(QObject* watched, QEvent* event)
{
    // When an amount box loses focus, its text goes through leaveAmount and the box shows what the
    // logic then holds. The event is still passed on, so the line edit handles the focus loss
    // itself.
    if (watched == m_controls[K::txtTotal] || watched == m_controls[K::txtBalance]) {
        if (event->type() == QEvent::FocusOut) {
            const K key = watched == m_controls[K::txtTotal] ? K::txtTotal : K::txtBalance;
            m_logic.setValue(key, box(key)->text());
            m_logic.leaveAmount(key);
            box(key)->setText(m_logic.value(key));
        }
    } else if (watched == m_controls[K::txtDateFrom] || watched == m_controls[K::txtDateTo]) {
        // A press or double click on a date box opens the picker and is consumed, so the box never
        // receives the click.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            pickDate(watched == m_controls[K::txtDateFrom] ? K::txtDateFrom : K::txtDateTo);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Filter::pickDate(K key)
{
    // Also after Esc: the box then takes the date the picker started with.
    Calendar::pickInto(box(key), FilterLogic::boxForm());
}

std::optional<FilterLogic::Choice> Filter::editCriteria(const QString& section, QWidget* parent)
{
    // result() here is the dialog's own m_filter, not QDialog's result code. The choice is
    // returned only when accept ran to the end, and m_saveOnOk is cleared before loading so
    // nothing is written.
    Filter dialog(parent);
    dialog.m_saveOnOk = false;
    dialog.Form_Load(section);
    modalRunner().run(dialog);
    return dialog.result() ? dialog.m_choice : std::nullopt;
}

std::optional<FilterLogic::Period> Filter::statementPeriod(const QString& companyName, QWidget* parent)
{
    Filter dialog(parent);
    // The name goes into the box before Form_Load, which hands it to the logic.
    dialog.box(K::txtName)->setText(companyName);
    dialog.Form_Load(QString::fromLatin1(FilterLogic::StatementSection));
    modalRunner().run(dialog);
    // Only accept in statement mode sets the period, so Cancel or closing the window gives
    // nothing.
    return dialog.period();
}

std::optional<FilterLogic::ReportCriteria> Filter::reportCriteria(QWidget* parent)
{
    Filter dialog(parent);
    dialog.Form_Load(QString::fromLatin1(FilterLogic::ReportSection));
    modalRunner().run(dialog);
    // Only accept in the report section sets m_report, so Cancel gives nothing.
    return dialog.m_report;
}
