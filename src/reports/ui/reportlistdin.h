#pragma once
#include "app/core/pagecommands.h"
#include "reports/reportpagelogic.h"
#include <QWidget>
#include <array>
#include <memory>

class CommonDlg;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The Reports page of the main window (tab 11): the kind list and the twelve
// criteria rows over ReportPageLogic, the print button, and the Report and
// Fonts menus' operations.
class ReportListDin : public QWidget, public PageCommands {
    Q_OBJECT
public:
    explicit ReportListDin(QWidget* parent = nullptr);
    ~ReportListDin() override;

    // Makes this page the main window's Reports page.
    static void install();

    ReportPageLogic& logic() { return m_logic; }
    QString pbCurrent_Form() const { return m_logic.pbCurrent_Form(); }

    // Controls by their names, for the main window and tests.
    QListWidget* ListReports = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkFilter = nullptr;
    std::array<QRadioButton*, ReportRows::Count> grpReport{};
    std::array<QCheckBox*, ReportRows::Count> chkReport{};
    std::array<QComboBox*, ReportRows::Count> Combo1{};
    std::array<QComboBox*, ReportRows::Count> Combo2{};
    std::array<QLineEdit*, ReportRows::Count> Text1{};
    std::array<QLabel*, ReportRows::Count> Label1{};
    std::array<QLineEdit*, ReportRows::Count> Text2{};
    std::array<QCheckBox*, ReportRows::Count> sbtTotal{};
    std::array<QRadioButton*, ReportRows::Count> srtReport{};

    // The print button: saves the rows, then prints the report.
    void cmdOK_Click();

    void mnuSaveAs_Click() override;
    void mnuRHeader_Click() override;
    void mnuComments_Click() override;
    void mnuRHFont_Click() override;
    void mnuRFfont_Click() override;
    void mnuCHFont_Click() override;
    void mnuGFont_Click() override;
    void mnuDFont_Click() override;
    void mnuTOFont_Click() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void ListReports_Click();
    // Shows the logic's state of a row (or of every row) in its controls.
    void showRow(int i);
    void showRows();
    void pickDate(QLineEdit* box);
    // The main window's common-dialog control, or the page's own outside it.
    CommonDlg& dialog();
    void fontCommand(ReportPageLogic::Font font);

    ReportPageLogic m_logic;
    QButtonGroup* m_groupOptions = nullptr;
    QButtonGroup* m_sortOptions = nullptr;
    std::unique_ptr<CommonDlg> m_ownDialog;
    double m_tpp = 15;
};
