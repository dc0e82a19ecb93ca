#pragma once
#include "app/util/dateform.h"
#include "lists/listfilter.h"
#include <QDate>
#include <QString>
#include <array>
#include <optional>

// The criteria dialog of every list, without widgets: the 21 saved keys of a
// list's section, the rows each section shows, the conditions of the checked
// rows as the list engine's structured filter (every value bound), and the
// period of statement mode.
class FilterLogic {
public:
    // The controls, each saved under its own name, in the order they are read.
    enum Key {
        chkLocation, cmbLocation, txtLocation,
        chkDate, txtDateFrom, txtDateTo,
        chkNumber, txtNumberFrom, txtNumber,
        chkName, cmbName, txtName,
        chkTotal, cmbTotal, txtTotal,
        chkBalance, cmbBalance, txtBalance,
        chkGroup, txtGroup, cmbGroup,
        KeyCount
    };
    enum class Row { Location, Date, Number, Name, Total, Balance, Group };

    static constexpr const char* StatementSection = "Statement";
    static constexpr const char* ReportSection = "ProductListReport";
    // What an empty upper number bound becomes.
    static constexpr const char* NumberCeiling = "999999999999999";

    // Reads and saves the criteria in the settings file at iniPath.
    explicit FilterLogic(QString iniPath) : m_iniPath(std::move(iniPath)) {}

    // The date boxes show and read their days in the locale's short form;
    // the settings file keeps them month/day/two-digit year ("MM/dd/yy"),
    // which no locale changes, and only that form is read from it: a kept
    // text that is no date loads as an empty box.
    static DateForm boxForm() { return DateForm::localeShort(); }

    static QString keyName(Key key);
    static bool isCheck(Key key);

    const QString& section() const { return m_section; }
    const QString& iniPath() const { return m_iniPath; }
    bool isStatement() const { return m_section == QLatin1String(StatementSection); }

    QString value(Key key) const { return m_values[key]; }
    void setValue(Key key, const QString& text) { m_values[key] = text; }
    bool checked(Key key) const { return m_values[key] == QLatin1String("1"); }
    void setChecked(Key key, bool on) { m_values[key] = on ? QStringLiteral("1") : QStringLiteral("0"); }
    // The check box that switches a row on, and the row of a key.
    static Key checkOf(Row row);
    static Row rowOf(Key key);

    // Fills the controls for a section: the saved keys of a list section, or
    // the current month for "Statement" (its name box keeps its text).
    void Form_Load(const QString& section);
    // The date box OK stops at: a shown one whose text is no date, or in
    // statement mode an empty one; nothing when OK may go on. An empty box
    // of a list is no bound.
    std::optional<Key> refusedDate() const;
    // List mode: saves the 21 keys, then builds the conditions of the checked
    // rows. An empty upper number bound becomes the ceiling in the box only;
    // a date box that holds no date is saved empty, never as a date.
    ListFilter cmdOK_Click();
    // The same without saving: the conditions, and the keys that keep them,
    // which the list saves once it shows the rows they give.
    struct Choice {
        ListFilter filter;
        QList<QPair<QString, QString>> keys;
    };
    Choice choose();
    // Saves the keys of a choice in a list section of the settings file at iniPath.
    static void keep(const QString& iniPath, const QString& section, const Choice& choice);

    // The section's layout: which rows show, and a row's caption.
    bool rowVisible(Row row) const;
    QString caption(Row row) const;
    QString windowCaption() const;

    // Statement mode: both bounds when both boxes hold dates; otherwise the
    // name of the box that holds none.
    struct Period {
        QDate from;
        QDate to;
    };
    std::optional<Period> statementPeriod(QString* missingBox = nullptr) const;

    // The inventory report's criteria: the product conditions, and the period
    // when its date row is checked (an empty bound is open).
    struct ReportCriteria {
        ListFilter filter;
        bool periodOn = false;
        std::optional<QDate> from;
        std::optional<QDate> to;
    };
    ReportCriteria reportCriteria();

    // Leaving Total or Balance: a text that is no number empties the box.
    void leaveAmount(Key key);

    // A number by the locale's rules (plain digits with a period too).
    static std::optional<double> readNumber(const QString& text);

    // The criteria saved for a list section in the settings file at iniPath,
    // as the list's load re-applies them: load and OK without a window.
    static ListFilter savedFilter(const QString& iniPath, const QString& section);

private:
    void addTextMatch(ListFilter& f, const QString& column, Key op, Key value) const;
    void addComparison(ListFilter& f, const QString& column, Key op, Key value) const;

    QString m_iniPath;
    QString m_section;
    std::array<QString, KeyCount> m_values;
};
