#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The yes/no question with its "Add records without question" box. The
// caller writes the question into Msg, calls Ask() and reads answ, and after
// a Yes cNotAsk (1 when the box was ticked).
class dlgYesNo : public QDialog {
    Q_OBJECT
public:
    explicit dlgYesNo(QWidget* parent = nullptr);

    QLabel* Msg;
    QCheckBox* chkNotAsk;
    QPushButton* YesButton;
    QPushButton* NoButton;

    bool answ = false;
    int cNotAsk = 0;   // kept from the last Yes

    // Shows the window modally (answ false and the box unticked at each show).
    bool Ask();

public slots:
    void YesButton_Click();
    void NoButton_Click();
};
