/*
 * Builds the company settings page from CompanyLogic's text field list, loads the company row
 * through the window session's connection, and keeps widgets and logic in step in both directions.
 * The constructor runs build, showValues, then wire, so the loaded values are shown before any
 * edit handler is connected. Each handler writes one value into the logic and calls changed, which
 * enables Save while the logic reports unsaved changes. A successful save, a closed database and
 * Cancel all end in unload, which drops the logic and the shared connection and returns the main
 * window to its main page.
 */
#include "app/company/ui/companypage.h"
#include "app/company/companylogic.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/dialogs/ui/boxtyping.h"
#include "app/dialogs/ui/commentbox.h"
#include "app/core/mainwindowport.h"
#include "app/core/helppages.h"
#include "app/util/conversions.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Column name of the multi-line comment field; it gets a CommentBox instead of a line edit and is
// refreshed and stored through its own path.
const QString kComments = QStringLiteral("Comments");

void fillDecimals(QComboBox* box)
{
    // Items are added in order from 0, so a combo index equals its number of decimals: with
    // MaxDecimals 4 there are five items, and index 3 means 3 digits.
    for (int i = 0; i <= CompanyLogic::MaxDecimals; ++i)
        box->addItem(QString::number(i), i);
}
}

CompanyPage::CompanyPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Company"));
    setWindowTitle(QStringLiteral("Our Company"));
    setProperty("HelpContextID", CompanyLogic::HelpContext);
    build();
    BoxTyping::apply(*this);
    // Without an open connection the page stays disabled with no logic, and cmdOK_Click and
    // cmdCancel_Click then return at once.
    if (!windowSession().DbConnection) {
        setEnabled(false);
        return;
    }
    m_logic = std::make_unique<CompanyLogic>(windowSession(), appState().iniPath());
    QString error;
    // A failed load still shows whatever the logic holds; the error is reported only after the
    // page is wired.
    const bool loaded = m_logic->load(&error);
    if (MainWindowPort* main = mainWindow())
        main->setCaption(appState().AppTitle + QStringLiteral(": ")
                             + BlankToSpace(m_logic->value(QStringLiteral("CompanyName"))).toString());
    showValues();
    wire();
    if (!loaded) {
        // Drops the application's override cursor before the message box, so the box is not shown
        // under it.
        QApplication::restoreOverrideCursor();
        messages().info(error);
    }
    // From here on, changed() may enable Save; Save starts disabled because nothing has been
    // edited yet.
    m_loaded = true;
    cmdOK->setEnabled(false);
}

CompanyPage::~CompanyPage() = default;

void CompanyPage::build()
{
    auto* grid = new QGridLayout;
    int row = 0;
    for (const CompanyLogic::TextField& f : CompanyLogic::textFields()) {
        QWidget* box = nullptr;
        // Every column except Comments gets a QLineEdit recorded in m_boxes, which is what textBox
        // and wire iterate over.
        if (f.column == kComments) {
            txtComments = new CommentBox(this);
            box = txtComments;
        } else {
            auto* line = new QLineEdit(this);
            // A column with no positive maximum falls back to 32767 characters.
            line->setMaxLength(CompanyLogic::maxLength(f.column) > 0 ? CompanyLogic::maxLength(f.column) : 32767);
            m_boxes.insert(f.column, line);
            box = line;
        }
        box->setObjectName(f.control);
        if (!f.label.isEmpty())
            grid->addWidget(new QLabel(f.label, this), row, 0);
        grid->addWidget(box, row++, 1);
        // The password row follows PaymentTerm and the authentication check follows SMTP.
        // showValues and authenticationRule use both widgets without a null check, so textFields()
        // must list these two columns.
        if (f.column == QLatin1String("PaymentTerm")) {
            txtPassword = new QLineEdit(this);
            txtPassword->setObjectName(QStringLiteral("txtFields1(2)"));
            txtPassword->setEchoMode(QLineEdit::Password);
            // Say what the storage is: a reversible obscuring, no protection.
            txtPassword->setToolTip(QStringLiteral("Mail server password, stored obscured (not enciphered) in the database"));
            txtPassword->setAccessibleName(QStringLiteral("Mail server password"));
            grid->addWidget(new QLabel(QStringLiteral("Password:"), this), row, 0);
            grid->addWidget(txtPassword, row++, 1);
        }
        if (f.column == QLatin1String("SMTP")) {
            chkAuthentication = new QCheckBox(QStringLiteral("Use authentication"), this);
            chkAuthentication->setObjectName(QStringLiteral("chkFields(1)"));
            grid->addWidget(chkAuthentication, row++, 1);
        }
    }

    auto* decimals = new QGroupBox(QStringLiteral("Digit after decimal point:"), this);
    auto* dl = new QGridLayout(decimals);
    cmbDecimalPrice = new QComboBox(decimals);
    cmbDecimalPrice->setObjectName(QStringLiteral("cmbDecimalPrice"));
    cmbDecimalExt = new QComboBox(decimals);
    cmbDecimalExt->setObjectName(QStringLiteral("cmbDecimalExt"));
    fillDecimals(cmbDecimalPrice);
    fillDecimals(cmbDecimalExt);
    dl->addWidget(new QLabel(QStringLiteral("Product Price:"), decimals), 0, 0);
    dl->addWidget(cmbDecimalPrice, 0, 1);
    dl->addWidget(new QLabel(QStringLiteral("Extention:"), decimals), 1, 0);
    dl->addWidget(cmbDecimalExt, 1, 1);

    chkCalcCost = new QCheckBox(QStringLiteral("Calculate Product Cost  after receiving"), this);
    chkCalcCost->setObjectName(QStringLiteral("chkCalcCost"));
    chkHidePayment = new QCheckBox(QStringLiteral("Hide a Payment feature"), this);
    chkHidePayment->setObjectName(QStringLiteral("chkHidePayment"));

    // Each button gets the object name that page code and tests can find it by.
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdCopy = button("cmdCopy", QStringLiteral("=>"));
    cmdCopy->setToolTip(QStringLiteral("Copy the billing address to the shipping address"));
    cmdDefault = button("cmdDefault", QStringLiteral("De&fault"));
    cmdHelp = button("cmdHelp", QStringLiteral("?"));
    cmdHelp->setToolTip(QStringLiteral("Help"));
    cmdOK = button("cmdOK", QStringLiteral("&Save"));
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"));

    auto* side = new QVBoxLayout;
    side->addWidget(cmdCopy);
    side->addWidget(decimals);
    side->addWidget(chkCalcCost);
    side->addWidget(chkHidePayment);
    side->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefault);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

// Returns nullptr for Comments or any column without a line edit.
QLineEdit* CompanyPage::textBox(const QString& column) const
{
    return m_boxes.value(column);
}

// Moves one column's text from the logic into its widget. setText does not emit textEdited, so a
// refresh never writes back into the logic.
void CompanyPage::refreshText(const QString& column)
{
    if (column == kComments)
        txtComments->showText(m_logic->text(column));
    else if (QLineEdit* box = textBox(column))
        box->setText(m_logic->text(column));
}

void CompanyPage::showValues()
{
    for (const CompanyLogic::TextField& f : CompanyLogic::textFields())
        refreshText(f.column);
    // The password is never shown back; the box stays empty until the user types a new one.
    txtPassword->clear();
    chkAuthentication->setChecked(m_logic->useAuthentication());
    // These indexes are decimal counts because of how fillDecimals orders the items.
    cmbDecimalPrice->setCurrentIndex(m_logic->priceDecimals());
    cmbDecimalExt->setCurrentIndex(m_logic->amountDecimals());
    chkCalcCost->setChecked(m_logic->calcCost());
    chkHidePayment->setChecked(m_logic->hidePayment());
    cmdDefault->setEnabled(m_logic->defaultsAvailable());
    // Runs last, so the enabled state of the two authentication boxes matches the check just set.
    authenticationRule();
}

void CompanyPage::wire()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const QString column = it.key();
        // The column is captured by value so each box's handler writes its own column.
        connect(it.value(), &QLineEdit::textEdited, this, [this, column](const QString& text) {
            m_logic->setValue(column, text);
            changed();
        });
    }
    // textChanged also fires when refreshText shows the comment programmatically; comparing
    // against the logic's text keeps that from counting as an edit.
    connect(txtComments, &QPlainTextEdit::textChanged, this, [this] {
        // A cut text is only shown: the company keeps the whole of it.
        if (!txtComments->isCut() && m_logic->text(kComments) != txtComments->toPlainText()) {
            m_logic->setValue(kComments, txtComments->toPlainText());
            changed();
        }
    });
    connect(txtPassword, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_logic->setMailPassword(text);
        changed();
    });
    connect(chkAuthentication, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->setUseAuthentication(on);
        authenticationRule();
        changed();
    });
    // activated fires only on a user choice, unlike currentIndexChanged, so showValues'
    // setCurrentIndex does not mark the page changed.
    connect(cmbDecimalPrice, &QComboBox::activated, this, [this](int i) {
        m_logic->setPriceDecimals(i);
        changed();
    });
    connect(cmbDecimalExt, &QComboBox::activated, this, [this](int i) {
        m_logic->setAmountDecimals(i);
        changed();
    });
    connect(chkCalcCost, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->setCalcCost(on);
        changed();
    });
    connect(chkHidePayment, &QCheckBox::clicked, this, [this](bool on) {
        m_logic->setHidePayment(on);
        changed();
    });
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        m_logic->copyBillingToShipping();
        // The copy changes the four shipping address columns in the logic, so exactly
        // ShippAddress1 to ShippAddress4 are shown again.
        for (int i = 1; i <= 4; ++i)
            refreshText(QStringLiteral("ShippAddress%1").arg(i));
        changed();
    });
    connect(cmdDefault, &QPushButton::clicked, this, [this] {
        m_logic->applyDefaults();
        // Only the SMTP and Email boxes are refreshed after applyDefaults.
        refreshText(QStringLiteral("SMTP"));
        refreshText(QStringLiteral("Email"));
        changed();
    });
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { HelpPages::show(CompanyLogic::HelpContext, windowTitle()); });
    connect(cmdOK, &QPushButton::clicked, this, &CompanyPage::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CompanyPage::cmdCancel_Click);
}

// The PaymentTerm box and the password can be edited only while authentication is checked.
void CompanyPage::authenticationRule()
{
    const bool on = chkAuthentication->isChecked();
    textBox(QStringLiteral("PaymentTerm"))->setEnabled(on);
    txtPassword->setEnabled(on);
}

void CompanyPage::changed()
{
    // Save reflects the logic's own needSave(), so an edit undone by hand can disable it again.
    if (m_loaded)
        cmdOK->setEnabled(m_logic->needSave());
}

MainWindowPort* CompanyPage::mainWindow() const
{
    // Works only when the page's top-level window implements MainWindowPort; otherwise the caption
    // and page changes are skipped.
    return dynamic_cast<MainWindowPort*>(window());
}

void CompanyPage::cmdOK_Click()
{
    if (!m_logic)
        return;
    // The caption is set before saving and is not put back when the save fails.
    if (MainWindowPort* main = mainWindow())
        main->setCaption(QStringLiteral("Inventory System of Company: ")
                             + BlankToSpace(m_logic->value(QStringLiteral("CompanyName"))).toString());
    const CompanyLogic::SaveResult saved = m_logic->save();
    // Without its database the page has nothing left to show or save.
    if (saved == CompanyLogic::SaveResult::Closed)
        unload();
    // On Closed the page has already unloaded, so this return also keeps unload from running
    // twice.
    if (saved != CompanyLogic::SaveResult::Saved)
        return;
    // The hide-payment setting takes effect in the main window only after a successful save.
    if (MainWindowPort* main = mainWindow())
        main->applyHidePayment();
    unload();
}

void CompanyPage::cmdCancel_Click()
{
    // Cancel drops unsaved edits, because unload discards the logic without saving.
    if (m_logic)
        unload();
}

void CompanyPage::unload()
{
    // The row goes before the connection it was read through.
    m_logic.reset();
    // Closes the connection shared through the window session, not one of the page's own.
    windowSession().DbConnection.reset();
    if (MainWindowPort* main = mainWindow())
        main->showMainPage();
}
