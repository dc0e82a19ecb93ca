#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The About box: title, version, description and the maker's web address;
// System Info shows the program's own information box.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* lblDisclaimer;
    QLabel* Label1;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

public slots:
    void cmdSysInfo_Click();
    void Label1_Click();
};
