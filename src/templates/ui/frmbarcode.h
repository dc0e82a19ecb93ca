#pragma once
#include "templates/ui/barcodeproperties.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Bar Code Properties": the barcode element's code, data field, digits,
// size, place and symbology. BarcodeProperties fills it and reads it back;
// the window only shows the values. The close box acts as Cancel.
class frmBarCode : public QDialog {
    Q_OBJECT
public:
    explicit frmBarCode(QWidget* owner = nullptr);

    QRadioButton* optCodeText[2] = {};
    QLineEdit* txtCode = nullptr;
    QComboBox* cmbField = nullptr;
    QCheckBox* chkWCode = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtTop = nullptr;
    QLineEdit* txtLeft = nullptr;
    QGroupBox* fraBarCodeType = nullptr;
    QRadioButton* optBarCode[BarcodeProperties::OptionCount] = {};
    QGroupBox* fraOrientation = nullptr;
    QRadioButton* Option1[2] = {};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // True after OK, false after Cancel or the close box.
    bool pbChange = false;

    void setForm(const BarcodeForm& form);
    BarcodeForm form() const;

public slots:
    void reject() override;

private:
    void cmdOk_Click();
    void fieldPicked(int index);

    // Kept from setForm: the table row of each list entry.
    QList<int> m_fieldRows;
};
