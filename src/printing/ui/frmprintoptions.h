#pragma once
#include "printing/printoptionslogic.h"
#include <QDialog>
#include <QHash>
#include <memory>

class CommonDlg;
class QLabel;
class QPushButton;

// An options dialog of the family (frmProperties, frmPropPay,
// frmPropStatement): shows the controls its configuration lists, in the
// fonts their groups carry, and leaves loading, the font and logo buttons
// and OK to its logic. Loaded when created; OK and Cancel close it.
class frmPrintOptions : public QDialog {
    Q_OBJECT
public:
    frmPrintOptions(const PrintOptionsConfig& config, const QString& kind, QWidget* parent = nullptr);
    ~frmPrintOptions() override;

    PrintOptionsLogic& logic() { return m_logic; }
    // The control of a caption box, check box or tax control; nullptr when
    // the dialog has none.
    QWidget* control(const OptionControl& c) const { return m_controls.value(c); }
    QPushButton* button(const QString& name) const { return m_buttons.value(name); }
    QLabel* picture() const { return m_picture; }

private:
    void build();
    void showValues();
    void showFonts();
    void showLogo();
    void fontClicked(const QString& button);
    void logoClicked();
    void okClicked();
    // The main window's shared common-dialog control (our own while there is none).
    CommonDlg& sharedDialog();

    PrintOptionsLogic m_logic;
    QHash<OptionControl, QWidget*> m_controls;
    QHash<QString, QPushButton*> m_buttons;
    QList<QWidget*> m_frames;
    QLabel* m_picture = nullptr;
    std::unique_ptr<CommonDlg> m_ownDialog;
};
