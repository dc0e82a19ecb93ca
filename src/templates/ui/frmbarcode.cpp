/*
 * Builds the fixed-size barcode dialog and moves a BarcodeForm in and out of its widgets. setForm
 * fills the widgets and form() reads them back into a new form, so a caller sets the form, runs
 * the dialog and reads pbChange before taking form(). Code-source radios, field list, size boxes,
 * a grid of symbology radios and a hidden orientation pair all sit in one grid layout. The list's
 * table rows are not shown anywhere; they are kept in m_fieldRows and handed back unchanged.
 */
#include "templates/ui/frmbarcode.h"
#include "templates/labels/labellayout.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Creates a radio button whose accessible name is its caption, because these captions carry no '&'
// accelerators.
QRadioButton* option(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    return b;
}

// The accessible name drops '&', so "&Cancel" is read as "Cancel". Auto-default is turned off, so
// focusing a button does not make it the one Enter presses.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString(caption).remove(u'&'));
    b->setAutoDefault(false);
    return b;
}

}

frmBarCode::frmBarCode(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmBarCode"));
    setWindowTitle(QStringLiteral("Bar Code Properties"));
    setAccessibleName(windowTitle());
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    optCodeText[0] = option(QStringLiteral("Code Constant"), QStringLiteral("optCodeText0"), this);
    optCodeText[1] = option(QStringLiteral("Code from data field"), QStringLiteral("optCodeText1"), this);
    optCodeText[0]->setChecked(true);
    txtCode = new QLineEdit(this);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    txtCode->setAccessibleName(QStringLiteral("Code"));
    cmbField = new QComboBox(this);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    cmbField->setAccessibleName(QStringLiteral("Data field"));
    cmbField->setMinimumContentsLength(20);
    grid->addWidget(optCodeText[0], 0, 0);
    grid->addWidget(txtCode, 0, 1, 1, 2);
    grid->addWidget(optCodeText[1], 1, 0);
    grid->addWidget(cmbField, 1, 1, 1, 2);

    chkWCode = new QCheckBox(QStringLiteral("Not show text  Code"), this);
    chkWCode->setObjectName(QStringLiteral("chkWCode"));
    chkWCode->setAccessibleName(chkWCode->text());
    grid->addWidget(chkWCode, 2, 0, 1, 3);

    int row = 3;
    // Each tuple pairs the address of a member pointer with its object name and caption, so one
    // loop creates the four size boxes. Writing through *box stores each new line edit in its
    // member.
    for (auto [box, name, caption] : {std::tuple{&txtHeight, "txtHeight", "Height"}, {&txtWidth, "txtWidth", "Width"},
                                      {&txtTop, "txtTop", "Top"}, {&txtLeft, "txtLeft", "Left"}}) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        *box = new QLineEdit(this);
        (*box)->setObjectName(QString::fromLatin1(name));
        (*box)->setAccessibleName(label->text());
        (*box)->setMaximumWidth((*box)->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 16);
        label->setBuddy(*box);
        // Each size row takes column 0 for the caption, column 1 for the box and column 2 for its
        // "mm" unit label. Rows 3 to 6 are filled, under the code rows 0–2.
        grid->addWidget(label, row, 0);
        grid->addWidget(*box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), this), row, 2);
        ++row;
    }

    fraBarCodeType = new QGroupBox(QStringLiteral("Bar Code Type"), this);
    fraBarCodeType->setObjectName(QStringLiteral("fraBarCodeType"));
    fraBarCodeType->setAccessibleName(fraBarCodeType->title());
    auto* types = new QGridLayout(fraBarCodeType);
    const QStringList& captions = LabelLayout::optionCaptions();
    // The symbology radios go six to a column: option i sits at row i % 6, column i / 6, so option
    // 7 lands at row 1 of the second column. Their captions come from LabelLayout by the same
    // index, so that list must have at least OptionCount entries.
    for (int i = 0; i < BarcodeProperties::OptionCount; ++i) {
        optBarCode[i] = option(captions.at(i), QStringLiteral("optBarCode%1").arg(i), fraBarCodeType);
        types->addWidget(optBarCode[i], i % 6, i / 6);
    }
    // The type group spans rows 0–6 of column 3, to the right of the code and size rows; the
    // buttons row below (row 7) spans all four columns.
    grid->addWidget(fraBarCodeType, 0, 3, 7, 1);

    // The orientation is kept but not chosen here.
    fraOrientation = new QGroupBox(QStringLiteral("Orientation"), this);
    fraOrientation->setObjectName(QStringLiteral("fraOrientation"));
    fraOrientation->setAccessibleName(fraOrientation->title());
    auto* turns = new QHBoxLayout(fraOrientation);
    Option1[0] = option(QStringLiteral("Vertical bars"), QStringLiteral("Option10"), fraOrientation);
    Option1[1] = option(QStringLiteral("Horisontal bars"), QStringLiteral("Option11"), fraOrientation);
    turns->addWidget(Option1[0]);
    turns->addWidget(Option1[1]);
    fraOrientation->hide();

    cmdOk = button(QStringLiteral("&OK"), "cmdOk", this);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 7, 0, 1, 4);

    connect(cmdOk, &QPushButton::clicked, this, &frmBarCode::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBarCode::reject);
    connect(cmbField, &QComboBox::activated, this, &frmBarCode::fieldPicked);
    // Sized before it is first shown, so it opens centred on its owner.
    adjustSize();
}

void frmBarCode::setForm(const BarcodeForm& f)
{
    cmbField->clear();
    cmbField->addItems(f.fields);
    m_fieldRows = f.fieldRows;
    txtCode->setText(f.code);
    chkWCode->setChecked(f.hideText);
    // The source radio is set before the field index. A fieldIndex of -1 leaves the list with
    // nothing selected.
    optCodeText[f.fromField ? 1 : 0]->setChecked(true);
    cmbField->setCurrentIndex(f.fieldIndex);
    Option1[f.turned ? 1 : 0]->setChecked(true);
    // An option outside 0..OptionCount-1 checks no radio, so whatever was checked before stays
    // checked.
    if (f.option >= 0 && f.option < BarcodeProperties::OptionCount)
        optBarCode[f.option]->setChecked(true);
    txtHeight->setText(f.height);
    txtWidth->setText(f.width);
    txtTop->setText(f.top);
    txtLeft->setText(f.left);
}

BarcodeForm frmBarCode::form() const
{
    BarcodeForm f;
    f.fromField = optCodeText[1]->isChecked();
    f.code = txtCode->text();
    // The whole list is copied back along with the row table, so the same form can be handed to
    // setForm again without losing entries.
    for (int i = 0; i < cmbField->count(); ++i)
        f.fields << cmbField->itemText(i);
    f.fieldRows = m_fieldRows;
    f.fieldIndex = cmbField->currentIndex();
    f.fieldText = cmbField->currentText();
    f.hideText = chkWCode->isChecked();
    f.height = txtHeight->text();
    f.width = txtWidth->text();
    f.top = txtTop->text();
    f.left = txtLeft->text();
    // -1 stands for "no symbology checked". If more than one radio were checked, the highest index
    // would win.
    f.option = -1;
    for (int i = 0; i < BarcodeProperties::OptionCount; ++i)
        if (optBarCode[i]->isChecked())
            f.option = i;
    f.turned = Option1[1]->isChecked();
    return f;
}

void frmBarCode::cmdOk_Click()
{
    // The flag is set before accept(), so it is already true when the caller's exec() returns.
    pbChange = true;
    accept();
}

// Overridden so Esc and the close box, which both end in reject(), clear pbChange just as the
// Cancel button does.
void frmBarCode::reject()
{
    pbChange = false;
    QDialog::reject();
}

void frmBarCode::fieldPicked(int index)
{
    // Choosing a named field switches the source to "from data field". Choosing an entry with
    // empty text leaves the source radios as they are.
    if (!cmbField->itemText(index).isEmpty())
        optCodeText[1]->setChecked(true);
}
