/*
 * Turns the criteria dialog's controls into a list filter and back. Form_Load fills m_values, one
 * string per Key, from a section of the settings file, or with the current month in statement
 * mode. The view code then reads and sets those strings. Afterwards choose or cmdOK_Click builds
 * one ListFilterTerm per usable checked row and, outside statement mode, writes every key back.
 * The section chosen at load decides, through familyOf, which rows show, their captions and which
 * view column each row compares. Date boxes hold the locale's short form, while the file keeps a
 * fixed month-first form; the two are converted at load and at save.
 */
#include "lists/filterlogic.h"
#include "app/core/appcontext.h"
#include "app/db/database.h"
#include "app/settings/inifile.h"
#include "app/util/conversions.h"
#include <QLocale>

namespace {

// Indexed by Key, so its order must match the enum's exactly; keyName and isCheck read it, and
// these names are the keys written to the settings file.
const char* const kKeyNames[FilterLogic::KeyCount] = {
    "chkLocation", "cmbLocation", "txtLocation", "chkDate", "txtDateFrom", "txtDateTo", "chkNumber",
    "txtNumberFrom", "txtNumber", "chkName", "cmbName", "txtName", "chkTotal", "cmbTotal",
    "txtTotal", "chkBalance", "cmbBalance", "txtBalance", "chkGroup", "txtGroup", "cmbGroup",
};

enum class Family { Document, Card, Product, None };

// Sorts a section into the family whose columns it shares; the inventory report counts as a
// product list, and any other section, Statement included, is None, for which columnOf gives no
// column at all.
Family familyOf(const QString& section)
{
    static const QStringList documents = {"InvoiceList", "OrderList", "POrderList",
                                          "ReceiverList", "PaymentList", "PaymentVenList"};
    if (documents.contains(section))
        return Family::Document;
    if (section == QLatin1String("CustomerList") || section == QLatin1String("VendorList"))
        return Family::Card;
    if (section == QLatin1String("ProductList") || section == QLatin1String(FilterLogic::ReportSection))
        return Family::Product;
    return Family::None;
}

// The view column a row compares in a section; empty: the row adds nothing there.
QString columnOf(const QString& section, FilterLogic::Row row)
{
    using Row = FilterLogic::Row;
    const Family f = familyOf(section);
    // With no family, no row builds a term, whatever is checked.
    if (f == Family::None)
        return {};
    switch (row) {
    case Row::Location:
        return f == Family::Product ? QStringLiteral("StorageLoc") : QString();
    case Row::Date:
        return f == Family::Document ? QStringLiteral("Date") : QString();
    case Row::Number:
        // Cards and products both compare their own code column.
        return f == Family::Document ? QStringLiteral("InvNomer") : QStringLiteral("CustomNomer");
    case Row::Name:
        return QStringLiteral("CompanyName");
    case Row::Total:
        // Cards have no total column, so a checked Total row adds nothing for them.
        return f == Family::Document ? QStringLiteral("Total")
               : f == Family::Product ? QStringLiteral("On_Hand")
                                      : QString();
    case Row::Balance:
        if (f == Family::Product)
            return QStringLiteral("SalesPrice");
        // The payment lists have no balance column, so their Balance row adds nothing.
        if (section == QLatin1String("PaymentList") || section == QLatin1String("PaymentVenList"))
            return {};
        return QStringLiteral("BalanceDue");
    case Row::Group:
        return QStringLiteral("KeyCode");
    }
    return {};
}

bool isDate(FilterLogic::Key key)
{
    return key == FilterLogic::txtDateFrom || key == FilterLogic::txtDateTo;
}

// How the settings file keeps a date box's day; a year the two digits
// would read in another century keeps four.
DateForm keptForm()
{
    return DateForm::monthFirst();
}

// A kept date as its box shows it. A kept text that is no date is no bound,
// an empty box: shown as it stands, the box could read it as another day.
QString shownDate(const QString& kept)
{
    const std::optional<QDate> d = keptForm().read(kept);
    return d ? FilterLogic::boxForm().write(*d) : QString();
}

// A date box's day as the settings file keeps it; a text that is no date is
// kept as no bound, for the next load would read it as another day.
QString keptDate(const QString& shown)
{
    const std::optional<QDate> d = FilterLogic::boxForm().read(shown);
    return d ? keptForm().write(*d) : QString();
}

}

QString FilterLogic::keyName(Key key)
{
    return QString::fromLatin1(kKeyNames[key]);
}

bool FilterLogic::isCheck(Key key)
{
    // Only the check boxes' names begin with "ch"; the combo boxes begin with "cm", so the second
    // letter tells the two apart.
    return kKeyNames[key][0] == 'c' && kKeyNames[key][1] == 'h';
}

FilterLogic::Key FilterLogic::checkOf(Row row)
{
    // Indexed by Row, in the enum's order.
    static const Key checks[] = {chkLocation, chkDate, chkNumber, chkName, chkTotal, chkBalance, chkGroup};
    return checks[static_cast<int>(row)];
}

FilterLogic::Row FilterLogic::rowOf(Key key)
{
    static const Row rows[] = {Row::Location, Row::Date, Row::Number, Row::Name, Row::Total, Row::Balance, Row::Group};
    // Each row owns three consecutive keys, so integer division maps a key back to its row:
    // txtTotal is 14, and 14 / 3 = 4, which is Row::Total.
    return rows[key / 3];
}

std::optional<double> FilterLogic::readNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The current locale is tried first; a text it rejects is read again by C rules, with a period
    // as the decimal point. Surrounding spaces are dropped first, and an empty text reads as no
    // number.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void FilterLogic::Form_Load(const QString& section)
{
    m_section = section;
    // Statement mode reads nothing from the file: the bounds become the first day of this month
    // and today, and every other value, the name box's among them, is left as it was.
    if (isStatement()) {
        const QDate today = appClock().today();
        m_values[txtDateTo] = boxForm().write(today);
        // addDays(1 - day) steps back to the first of the month: on the 17th it adds -16.
        m_values[txtDateFrom] = boxForm().write(today.addDays(1 - today.day()));
        return;
    }
    for (int k = 0; k < KeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        // A missing key reads as "0" for a check box, so it loads unchecked, and as empty text for
        // the others; dates are converted from the kept form, and a kept text that is no date
        // becomes an empty box.
        const QString text = ReadINI(m_iniPath, section, keyName(key), isCheck(key) ? QStringLiteral("0") : QString());
        // A check box's value is stored back through setChecked as "1" or "0", whatever text was
        // kept.
        if (isCheck(key))
            setChecked(key, LeadingNumber(text) != 0);
        else
            m_values[key] = isDate(key) ? shownDate(text) : text;
    }
}

void FilterLogic::addTextMatch(ListFilter& f, const QString& column, Key op, Key value) const
{
    const QString text = m_values[value];
    // An empty value adds no term, whatever the operator.
    if (text.isEmpty())
        return;
    // Only "=" and "Like" build a term; any other operator text adds nothing. Like wraps the text
    // in % on both sides, so it matches anywhere in the column.
    if (m_values[op] == QLatin1String("="))
        f.terms << ListFilterTerm{column, ListFilterTerm::Op::Equal, text};
    else if (m_values[op] == QLatin1String("Like"))
        f.terms << ListFilterTerm{column, ListFilterTerm::Op::Like,
                                  Database::likePattern(text, QStringLiteral("%"), QStringLiteral("%"))};
}

void FilterLogic::addComparison(ListFilter& f, const QString& column, Key op, Key value) const
{
    // Only the four operators of the box: a typed text is never an operator.
    static const QList<QPair<QString, ListFilterTerm::Op>> ops = {
        {">", ListFilterTerm::Op::Greater},
        {"<", ListFilterTerm::Op::Less},
        {"=", ListFilterTerm::Op::Equal},
        {"<>", ListFilterTerm::Op::NotEqual},
    };
    // A value that is no number, empty included, adds no term.
    const std::optional<double> number = readNumber(m_values[value]);
    if (!number)
        return;
    // An operator text that is not among the four matches no entry, so nothing is added.
    for (const auto& [text, o] : ops)
        if (m_values[op] == text)
            f.terms << ListFilterTerm{column, o, *number};
}

std::optional<FilterLogic::Key> FilterLogic::refusedDate() const
{
    // A hidden date row never stops OK, whatever its boxes hold.
    if (!rowVisible(Row::Date))
        return std::nullopt;
    // From is checked before To, so when both are refused the From box is the one returned.
    for (Key key : {txtDateFrom, txtDateTo}) {
        const QString text = m_values[key].trimmed();
        if ((text.isEmpty() && isStatement()) || (!text.isEmpty() && !boxForm().read(text)))
            return key;
    }
    return std::nullopt;
}

ListFilter FilterLogic::cmdOK_Click()
{
    const Choice choice = choose();
    // Statement mode saves nothing, and choose gives it an empty filter.
    if (!isStatement())
        keep(m_iniPath, m_section, choice);
    return choice.filter;
}

void FilterLogic::keep(const QString& iniPath, const QString& section, const Choice& choice)
{
    IniFile(iniPath).writeKeys(section, choice.keys);
}

FilterLogic::Choice FilterLogic::choose()
{
    Choice choice;
    if (isStatement())
        return choice;
    // Every key is taken before a condition is built, so the box's ceiling never reaches the file.
    for (int k = 0; k < KeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        const bool date = isDate(key);
        // Dates are saved in the kept form; every other value, check boxes as "1" or "0", is saved
        // as it stands.
        choice.keys << qMakePair(keyName(key), date ? keptDate(m_values[key]) : m_values[key]);
    }
    ListFilter& f = choice.filter;

    // A row counts only when it is checked and the section has a column for it, so a checked row
    // with no column adds nothing.
    const auto on = [this](Row row) { return checked(checkOf(row)) && !columnOf(m_section, row).isEmpty(); };
    if (on(Row::Location))
        addTextMatch(f, columnOf(m_section, Row::Location), cmbLocation, txtLocation);
    // The report section's date row is shown but maps to no column, so its period never becomes a
    // term here; reportCriteria reads it separately. A bound that does not read as a date is left
    // open.
    if (on(Row::Date)) {
        if (const auto from = boxForm().read(m_values[txtDateFrom]))
            f.terms << ListFilterTerm{QStringLiteral("Date"), ListFilterTerm::Op::GreaterOrEqual, *from};
        if (const auto to = boxForm().read(m_values[txtDateTo]))
            f.terms << ListFilterTerm{QStringLiteral("Date"), ListFilterTerm::Op::LessOrEqual, *to};
    }
    // An empty lower number bound turns the whole row off. An empty upper bound is replaced in the
    // box itself by NumberCeiling, which the keys taken above do not include. Both bounds are
    // bound as the box texts.
    if (on(Row::Number) && !m_values[txtNumberFrom].isEmpty()) {
        if (m_values[txtNumber].trimmed().isEmpty())
            m_values[txtNumber] = QString::fromLatin1(NumberCeiling);
        const QString column = columnOf(m_section, Row::Number);
        f.terms << ListFilterTerm{column, ListFilterTerm::Op::GreaterOrEqual, m_values[txtNumberFrom]}
                << ListFilterTerm{column, ListFilterTerm::Op::LessOrEqual, m_values[txtNumber]};
    }
    if (on(Row::Name))
        addTextMatch(f, columnOf(m_section, Row::Name), cmbName, txtName);
    if (on(Row::Total))
        addComparison(f, columnOf(m_section, Row::Total), cmbTotal, txtTotal);
    if (on(Row::Balance))
        addComparison(f, columnOf(m_section, Row::Balance), cmbBalance, txtBalance);
    if (on(Row::Group))
        addTextMatch(f, columnOf(m_section, Row::Group), cmbGroup, txtGroup);
    return choice;
}

bool FilterLogic::rowVisible(Row row) const
{
    const Family f = familyOf(m_section);
    // In statement mode only the date and name rows show, ahead of any family rule.
    if (isStatement())
        return row == Row::Date || row == Row::Name;
    switch (row) {
    case Row::Location:
        return f == Family::Product;
    case Row::Date:
        // The date row shows for documents, for the report and for sections of no family; card
        // lists and the plain product list hide it.
        return f == Family::Document || m_section == QLatin1String(ReportSection) || f == Family::None;
    case Row::Total:
        return f != Family::Card;
    default:
        return true;
    }
}

QString FilterLogic::caption(Row row) const
{
    const bool product = familyOf(m_section) == Family::Product;
    const bool report = m_section == QLatin1String(ReportSection);
    switch (row) {
    case Row::Location:
        return QStringLiteral("Location:");
    case Row::Date:
        return isStatement() ? QStringLiteral("Date from:")
               : report      ? QStringLiteral("Period from:")
                             : QStringLiteral("Date  from:");
    case Row::Number:
        return QStringLiteral("Number: from");
    case Row::Name:
        return isStatement() ? QStringLiteral("Company Name")
               : product     ? QStringLiteral("Description:")
                             : QStringLiteral("Company Name:");
    case Row::Total:
        // Product sections read On hand or On Hand, the report having its own capitalisation;
        // every other family reads Total.
        return !product ? QStringLiteral("Total:") : report ? QStringLiteral("On hand:") : QStringLiteral("On Hand:");
    case Row::Balance:
        return product ? QStringLiteral("Price:") : QStringLiteral("Balance Due");
    case Row::Group:
        return QStringLiteral("Group:");
    }
    return {};
}

QString FilterLogic::windowCaption() const
{
    return isStatement() ? QStringLiteral("Statement") : QStringLiteral("Filter");
}

std::optional<FilterLogic::Period> FilterLogic::statementPeriod(QString* missingBox) const
{
    const std::optional<QDate> from = boxForm().read(m_values[txtDateFrom]);
    const std::optional<QDate> to = boxForm().read(m_values[txtDateTo]);
    // Either bound unreadable gives no period. missingBox names txtDateFrom whenever From fails,
    // even if To fails too, and otherwise names txtDateTo. The order of the two dates is not
    // checked.
    if (!from || !to) {
        if (missingBox)
            *missingBox = keyName(from ? txtDateTo : txtDateFrom);
        return std::nullopt;
    }
    return Period{*from, *to};
}

FilterLogic::ReportCriteria FilterLogic::reportCriteria()
{
    ReportCriteria c;
    // Goes through cmdOK_Click, so the report's keys are saved just as OK saves them.
    c.filter = cmdOK_Click();
    c.periodOn = checked(chkDate);
    // Unchecked, both bounds stay empty; checked, a box that holds no date gives an open bound.
    if (c.periodOn) {
        c.from = boxForm().read(m_values[txtDateFrom]);
        c.to = boxForm().read(m_values[txtDateTo]);
    }
    return c;
}

void FilterLogic::leaveAmount(Key key)
{
    // An empty box stays empty; only a text that readNumber rejects is cleared.
    if (!m_values[key].isEmpty() && !readNumber(m_values[key]))
        m_values[key].clear();
}

ListFilter FilterLogic::savedFilter(const QString& iniPath, const QString& section)
{
    // A fresh object loads the section and runs OK, so the loaded keys are also written back to
    // the file, with dates in the kept form.
    FilterLogic logic(iniPath);
    logic.Form_Load(section);
    return logic.cmdOK_Click();
}
