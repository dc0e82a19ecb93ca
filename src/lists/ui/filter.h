#pragma once
#include "lists/filterlogic.h"
#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The criteria dialog: shows FilterLogic for a list section, the inventory
// report's section or statement mode. Its callers use the static calls.
class Filter : public QDialog {
    Q_OBJECT
public:
    explicit Filter(QWidget* parent = nullptr);

    // The Filter button: the criteria confirmed for a list's section, or
    // nothing after Cancel. Their keys are not saved yet: the list saves
    // them once it shows the rows they give.
    static std::optional<FilterLogic::Choice> editCriteria(const QString& section, QWidget* parent);
    // The statement command: the period confirmed, or nothing after Cancel.
    static std::optional<FilterLogic::Period> statementPeriod(const QString& companyName, QWidget* parent);

    // The inventory report: its saved product criteria and period as confirmed,
    // or nothing after Cancel.
    static std::optional<FilterLogic::ReportCriteria> reportCriteria(QWidget* parent);

    // Fills the controls for a section (the name box keeps its text in statement mode).
    void Form_Load(const QString& section);
    FilterLogic& logic() { return m_logic; }
    const std::optional<ListFilter>& result() const { return m_filter; }
    const std::optional<FilterLogic::Period>& period() const { return m_period; }

    QLineEdit* box(FilterLogic::Key key) const;
    QComboBox* operatorBox(FilterLogic::Key key) const;
    QCheckBox* check(FilterLogic::Row row) const;
    QToolButton* calendarButton(FilterLogic::Key dateBox) const;

    void accept() override;   // OK and Enter

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void layOut();
    // Widens what does not show its whole text at the design's places.
    void fitTexts();
    void nameControls();
    // Tab row by row as the rows stand, then OK and Cancel.
    void orderTabs();
    void enableRow(FilterLogic::Row row);
    void toLogic();
    // The date picker below a date box; its date goes into the box, also after Esc.
    void pickDate(FilterLogic::Key key);

    FilterLogic m_logic;
    std::array<QWidget*, FilterLogic::KeyCount> m_controls{};
    std::array<QToolButton*, 2> m_calendar{};
    QLabel* lblTo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::optional<ListFilter> m_filter;
    std::optional<FilterLogic::Choice> m_choice;
    bool m_saveOnOk = true;
    std::optional<FilterLogic::Period> m_period;
    std::optional<FilterLogic::ReportCriteria> m_report;
};
