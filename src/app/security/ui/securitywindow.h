#pragma once
#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class RowSetModel;
class SecurityLogic;
class StatusLine;

// The Security window ("Security"): shows SecurityLogic. Only the
// administrator sees its two frames; anyone else an empty window whose Ok
// never enables.
class SecurityWindow : public QDialog {
    Q_OBJECT
public:
    explicit SecurityWindow(QWidget* parent = nullptr);
    ~SecurityWindow() override;

    SecurityLogic* logic() const { return m_logic.get(); }

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QLineEdit* txtAdminName;   // txtFields1(3)
    QLineEdit* txtOldPwd;
    QLineEdit* txtNewPwd;
    QPushButton* cmdChange;
    QTableView* grdUsers;
    QLineEdit* Text1;
    QPushButton* cmdNew;
    QPushButton* cmdDelete;
    QList<QCheckBox*> Check1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    StatusLine* StatusLine1;
    // Runs the old-password rule when typing pauses (a digest takes a while).
    QTimer* oldPasswordPause;

    // The old-password rule, at once.
    void oldPasswordRule();

private:
    void build();
    void wire();
    void showUser();
    void changed();
    void passwordsTyped();
    void passwordTaken();
    void cmdOK_Click();

    std::unique_ptr<SecurityLogic> m_logic;
    RowSetModel* m_model = nullptr;
    bool m_showing = false;
};
