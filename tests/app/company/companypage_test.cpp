/*
 * Drives the company page inside the real main window, reached through the cmdCompany command as a
 * user reaches it. It checks what the page sends to the Company row, the settings file, the
 * session and the main window's buttons and caption. The fixture installs the real company page
 * and recording pages for the other tabs. The helpers choose and type emit the signals a user's
 * input sends, so the page's handlers run. Save and Cancel leave the page for tab 12 with nothing
 * hosted, and the connection is opened afresh. When the company has an administrator, that runs
 * the login, which fakeModal answers from a queue of handlers.
 */
#include "app/company/companylogic.h"
#include "app/company/ui/companypage.h"
#include "app/security/mailpassword.h"
#include "app/security/ui/frmlogin.h"
#include "app/settings/inifile.h"
#include "app/settings/settingskeys.h"
#include "companywindowsfixture.h"
#include "refusewrites.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The main window's payment buttons that HidePayment hides; hiddenPaymentButtons reports them in
// this order.
const char* const kPaymentButtons[] = {"cmdPayment", "cmdPaymentVen", "cmdNewPayment", "cmdNewPay"};

// QComboBox::setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so
// it is emitted by hand to run what the page connects to a choice.
void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// QLineEdit::setText emits textChanged but not textEdited, so textEdited is emitted by hand to
// make the change count as the user's edit.
void type(QLineEdit* box, const QString& text)
{
    box->setText(text);
    emit box->textEdited(text);
}
}

class CompanyPageTest : public CompanyWindowsTest {
protected:
    // The company page, opened as the company button does.
    CompanyPage* open()
    {
        // Opened through the command the company button runs; the main window hosts the page on
        // tab 1.
        EXPECT_TRUE(w->runCommand(QStringLiteral("cmdCompany")));
        auto* page = qobject_cast<CompanyPage*>(w->hostedPage());
        // EXPECT keeps the helper returning even without a page; callers ASSERT the pointer before
        // use.
        EXPECT_NE(page, nullptr);
        EXPECT_EQ(w->currentTab(), 1);
        return page;
    }
    QStringList hiddenPaymentButtons() const
    {
        // Keeps kPaymentButtons order, so the result can be compared with an ordered list.
        QStringList out;
        for (const char* b : kPaymentButtons)
            if (w->button(QLatin1String(b))->isHidden())
                out << QLatin1String(b);
        return out;
    }
};

TEST_P(CompanyPageTest, ShowsTheRowWithLengthsFromTheCatalogueAndDecimalChoicesZeroToNine)
{
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zorvel Inventory System: Demo Trade"));
    EXPECT_EQ(page->property("HelpContextID").toInt(), 1002);
    EXPECT_EQ(page->textBox(QStringLiteral("CompanyName"))->text(), QStringLiteral("Demo Trade"));
    // Lengths come from the schema catalogue: 50 for CompanyName, 100 for SMTP.
    EXPECT_EQ(page->textBox(QStringLiteral("CompanyName"))->maxLength(), 50);
    EXPECT_EQ(page->textBox(QStringLiteral("SMTP"))->maxLength(), 100);
    for (QComboBox* box : {page->cmbDecimalPrice, page->cmbDecimalExt}) {
        EXPECT_FALSE(box->isEditable());
        // Ten fixed choices, 0 to 9, the range the logic accepts; the row's 2 is selected.
        ASSERT_EQ(box->count(), 10);
        EXPECT_EQ(box->itemText(0), QStringLiteral("0"));
        EXPECT_EQ(box->itemText(9), QStringLiteral("9"));
        EXPECT_EQ(box->currentText(), QStringLiteral("2"));
    }
    EXPECT_EQ(page->txtPassword->echoMode(), QLineEdit::Password);
    // Nothing is edited yet, so Save is off.
    EXPECT_FALSE(page->cmdOK->isEnabled());
    EXPECT_FALSE(page->cmdDefault->isEnabled());   // no mail client account here
}

TEST_P(CompanyPageTest, SavedDecimalsMakeTheNumberFormatsOfTheNextConnectAndTheOptionsReachTheSettings)
{
    QStringList captions;
    // Records every caption the window takes, since the one checked below shows during the save
    // and need not be the last.
    QObject::connect(w.get(), &QWidget::windowTitleChanged, [&](const QString& t) { captions << t; });
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    choose(page->cmbDecimalPrice, 3);
    choose(page->cmbDecimalExt, 1);
    EXPECT_TRUE(page->chkCalcCost->isChecked());
    // Clears CalcCost, which starts checked; the save writes it to the settings file as 0.
    page->chkCalcCost->click();
    EXPECT_TRUE(page->cmdOK->isEnabled());
    page->cmdOK->click();
    EXPECT_EQ(ReadINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("CalcCost"), {}),
              QStringLiteral("0"));

    EXPECT_TRUE(captions.contains(QStringLiteral("Inventory System of Company: Demo Trade")));
    EXPECT_EQ(w->currentTab(), 12);
    EXPECT_EQ(w->hostedPage(), nullptr);
    EXPECT_EQ(company("BarCode").toInt(), 3);
    EXPECT_EQ(company("DataProvider").toInt(), 1);
    // With 3 price decimals the format gets three zeros after the point; with 1 amount decimal it
    // gets one.
    EXPECT_EQ(windowSession().PriceFormat, QStringLiteral("###,##0.000"));
    EXPECT_EQ(windowSession().AmountFormat, QStringLiteral("###,##0.0"));
}

// Save runs by its key Alt+S: no menu the page keeps hidden claims the key.
TEST_P(CompanyPageTest, AltSSavesWhatWasTyped)
{
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    // Shortcuts reach only an active window, so the window is shown and waited on until active.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QLineEdit* name = page->textBox(QStringLiteral("CompanyName"));
    name->setFocus();
    // Selecting all makes the typed text replace Demo Trade.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Acme Shop"));
    EXPECT_TRUE(page->cmdOK->isEnabled());
    // A button's key clicks it as a hand does, the release a moment later.
    QTest::keyClick(name, Qt::Key_S, Qt::AltModifier);
    // Waits up to 5 seconds for the delayed click to save and leave the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->hostedPage() == nullptr; }, 5000));
    EXPECT_EQ(company("CompanyName").toString().trimmed(), QStringLiteral("Acme Shop"));
    EXPECT_EQ(w->hostedPage(), nullptr);
}

TEST_P(CompanyPageTest, SaveAndCancelCloseTheConnectionSoTheLoginReturns)
{
    // An administrator with a password makes each new connection ask for a login.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET AdminName = 'boss', AdminPwd = ?"),
                          {SecurityDb::digest(QStringLiteral("pw"))}));
    // Answers the login the first open's connect runs.
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("boss"), QStringLiteral("pw")));
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    // Cancel comes first, then OK on a page reopened and edited so Save has something to write.
    for (QPushButton* button : {page->cmdCancel, page->cmdOK}) {
        if (button == page->cmdOK) {
            page = open();
            ASSERT_TRUE(page);
            type(page->textBox(QStringLiteral("Phone1")), QStringLiteral("555"));
            // The list holds the first page's buttons, so the reopened page's OK is taken instead.
            button = page->cmdOK;
        }
        // One login answer per button, taken by the reconnect the button makes.
        fakeModal().handlers.push_back(typeLogin(QStringLiteral("boss"), QStringLiteral("pw")));
        button->click();
        EXPECT_EQ(w->currentTab(), 12);
        // The login ran again: the connection was opened afresh.
        EXPECT_TRUE(fakeModal().handlers.empty());
    }
    // Three logins: the first open's, then one after Cancel and one after OK.
    EXPECT_EQ(fakeModal().ran.count(QStringLiteral("frmLogin")), 3);
    EXPECT_EQ(company("Phone1").toString(), QStringLiteral("555"));
}

TEST_P(CompanyPageTest, HidePaymentHidesTheButtonsAtOnceAndClearingItShowsOnlyWhatTheUserMay)
{
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    page->chkHidePayment->click();
    page->cmdOK->click();
    EXPECT_EQ(ReadINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("HidePayment"), {}),
              QStringLiteral("1"));
    // Checked HidePayment hides all four at once, whatever the user's rights.
    EXPECT_EQ(hiddenPaymentButtons().size(), 4);

    // A user who may open the company page and the payments list only.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET AdminName = 'boss', AdminPwd = ?"),
                          {SecurityDb::digest(QStringLiteral("pw"))}));
    // A clerk whose rights are the company page and the payments list only.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Users (UserName, UserPwd, Company, PaymentList) "
                                         "VALUES ('clerk', ?, 1, 1)"),
                          {SecurityDb::digest(QStringLiteral("c"))}));
    // Dropping the connection makes the next open log in, here as the clerk.
    windowSession().DbConnection.reset();
    fakeModal().handlers.push_back(typeLogin(QStringLiteral("clerk"), QStringLiteral("c")));
    page = open();
    ASSERT_TRUE(page);
    // The box shows the saved HidePayment.
    EXPECT_TRUE(page->chkHidePayment->isChecked());
    page->chkHidePayment->click();
    // What the save shows, seen while the login of the fresh connection waits.
    QStringList hiddenAtSave;
    // Runs at the login of the save's reconnect and records the buttons then, showing they were
    // set before that login.
    fakeModal().handlers.push_back([&](QDialog& d) {
        hiddenAtSave = hiddenPaymentButtons();
        return typeLogin(QStringLiteral("clerk"), QStringLiteral("c"))(d);
    });
    page->cmdOK->click();
    EXPECT_EQ(ReadINI(appState().iniPath(), QStringLiteral("InventoryMain"), QStringLiteral("HidePayment"), {}),
              QStringLiteral("0"));
    const QStringList others = {"cmdPaymentVen", "cmdNewPayment", "cmdNewPay"};
    // Only cmdPayment, the payments list the clerk may open, comes back; the other three stay
    // hidden.
    EXPECT_EQ(hiddenAtSave, others);
    EXPECT_EQ(hiddenPaymentButtons(), others);
}

TEST_P(CompanyPageTest, ClearingAuthenticationDisablesItsBoxesButKeepsTheirValues)
{
    // DefaultEmail 1 checks Authentication; the PaymentTerm column holds the mail user name the
    // page shows.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET DefaultEmail = 1, PaymentTerm = 'mailer'")));
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    QLineEdit* user = page->textBox(QStringLiteral("PaymentTerm"));
    EXPECT_TRUE(page->chkAuthentication->isChecked());
    EXPECT_TRUE(user->isEnabled());
    EXPECT_TRUE(page->txtPassword->isEnabled());
    page->chkAuthentication->click();
    EXPECT_FALSE(user->isEnabled());
    EXPECT_FALSE(page->txtPassword->isEnabled());
    // Disabling the box keeps its text.
    EXPECT_EQ(user->text(), QStringLiteral("mailer"));
    page->cmdOK->click();
    // The cleared box is saved as 0 while the user name stays, and the session follows the saved
    // value.
    EXPECT_EQ(company("DefaultEmail").toInt(), 0);
    EXPECT_EQ(company("PaymentTerm").toString(), QStringLiteral("mailer"));
    EXPECT_FALSE(windowSession().UseDefaultEmail);
}

TEST_P(CompanyPageTest, DefaultOverwritesATypedServerWhenTheMailClientHasAnAccount)
{
    setMailDefaults(QStringLiteral("client.smtp"), QStringLiteral("me@client"));
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET SMTP = 'own.smtp', Email = 'own@shop'")));
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    // Enabled because the mail client has an account.
    ASSERT_TRUE(page->cmdDefault->isEnabled());
    type(page->textBox(QStringLiteral("SMTP")), QStringLiteral("typed.smtp"));
    page->cmdDefault->click();
    // The typed server gives way to the account's.
    EXPECT_EQ(page->textBox(QStringLiteral("SMTP"))->text(), QStringLiteral("client.smtp"));
    EXPECT_EQ(page->textBox(QStringLiteral("Email"))->text(), QStringLiteral("me@client"));
    page->cmdOK->click();
    EXPECT_EQ(company("SMTP").toString(), QStringLiteral("client.smtp"));
    EXPECT_EQ(windowSession().OwnCompanySmtp, QStringLiteral("client.smtp"));
}

TEST_P(CompanyPageTest, TheLoadsMailDefaultsStandAfterACancel)
{
    setMailDefaults(QStringLiteral("client.smtp"), QStringLiteral("me@client"));
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    page->cmdCancel->click();
    // Load already wrote the account's server and address into the blank columns, so Cancel does
    // not undo them.
    EXPECT_EQ(company("SMTP").toString(), QStringLiteral("client.smtp"));
    EXPECT_EQ(company("Email").toString(), QStringLiteral("me@client"));
}

TEST_P(CompanyPageTest, AFailedSaveShowsTheProviderErrorsAndKeepsThePage)
{
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    // refuseWrites makes the engine reject writes to Company, and its error text reaches the
    // message.
    ASSERT_TRUE(refuseWrites(db(), QStringLiteral("Company"))) << errorText();
    type(page->textBox(QStringLiteral("CompanyName")), QStringLiteral("Renamed"));
    page->cmdOK->click();
    ASSERT_EQ(fakeMessages().shown.size(), 1);
    EXPECT_TRUE(fakeMessages().shown[0].text.contains(QStringLiteral("writes refused")));
    // The page stays hosted with the edit in place, so the user can retry.
    EXPECT_EQ(w->hostedPage(), page);
    EXPECT_EQ(page->textBox(QStringLiteral("CompanyName"))->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(company("CompanyName").toString(), QStringLiteral("Demo Trade"));
}

TEST_P(CompanyPageTest, TheMailPasswordBoxStartsEmptyAndAPlainOldPasswordIsProtectedAtTheNextSave)
{
    // A plain password, stored unprotected as an older row could hold it.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET DefaultEmail = 1, Type = 'old'")));
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    // The box never shows the stored password.
    EXPECT_TRUE(page->txtPassword->text().isEmpty());
    // Any edit enables Save, and that save protects the plain password it finds.
    type(page->textBox(QStringLiteral("Phone2")), QStringLiteral("1"));
    page->cmdOK->click();
    const QString legacy = company("Type").toString();
    EXPECT_TRUE(MailPassword::isProtected(legacy));
    EXPECT_EQ(MailPassword::recover(legacy), QStringLiteral("old"));

    page = open();
    ASSERT_TRUE(page);
    type(page->txtPassword, QStringLiteral("p@ss"));
    EXPECT_TRUE(page->cmdOK->isEnabled());
    page->cmdOK->click();
    const QString stored = company("Type").toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("enc:")));
    EXPECT_FALSE(stored.contains(QStringLiteral("p@ss")));
    EXPECT_EQ(MailPassword::recover(stored), QStringLiteral("p@ss"));

    page = open();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->txtPassword->text().isEmpty());
    type(page->textBox(QStringLiteral("Phone2")), QStringLiteral("2"));
    page->cmdOK->click();
    // A save with the box empty keeps the stored password.
    EXPECT_EQ(company("Type").toString(), stored);
}

TEST_P(CompanyPageTest, CopyPutsTheBillingAddressIntoTheShippingAddress)
{
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Company SET BillingAddress1 = 'Main St 1', BillingAddress3 = 'Town', "
                                         "ShippAddress2 = 'old line'")));
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    // Copy takes each billing line, so the NULL BillingAddress2 empties the old ShippAddress2.
    page->cmdCopy->click();
    EXPECT_EQ(page->textBox(QStringLiteral("ShippAddress1"))->text(), QStringLiteral("Main St 1"));
    EXPECT_EQ(page->textBox(QStringLiteral("ShippAddress2"))->text(), QString());
    page->cmdOK->click();
    EXPECT_EQ(company("ShippAddress3").toString(), QStringLiteral("Town"));
    // An emptied box is saved as NULL.
    EXPECT_TRUE(company("ShippAddress2").isNull());
}

TEST_P(CompanyPageTest, LeavingForAnotherPageDiscardsUnsavedEditsWithoutAQuestion)
{
    CompanyPage* page = open();
    ASSERT_TRUE(page);
    type(page->textBox(QStringLiteral("CompanyName")), QStringLiteral("Unsaved"));
    // Opening the vendor list leaves the page without asking and without saving.
    EXPECT_TRUE(w->runCommand(QStringLiteral("cmdVendor")));
    EXPECT_EQ(w->currentTab(), 2);
    EXPECT_TRUE(fakeMessages().shown.isEmpty());
    EXPECT_EQ(company("CompanyName").toString(), QStringLiteral("Demo Trade"));
    // The connection was opened afresh for the list.
    ASSERT_TRUE(windowSession().DbConnection);
    // The vendor list opened its own connection.
    EXPECT_TRUE(windowSession().DbConnection->isOpen());
}

// Whatever closes the shared connection under the page, its Save writes
// nothing, says why and leaves for the main page.
TEST_P(CompanyPageTest, SaveAfterItsConnectionClosedSaysSoAndLeavesThePage)
{
    // QPointer turns null if the page is deleted while it is left, rather than dangling.
    QPointer<CompanyPage> page = open();
    ASSERT_TRUE(page);
    // Shown so the simulated key and mouse events reach the widgets.
    w->show();
    QTest::keyClicks(page->textBox(QStringLiteral("Phone1")), QStringLiteral("555"));
    ASSERT_TRUE(page->cmdOK->isEnabled());
    // Drops the shared connection under the loaded page.
    windowSession().DbConnection.reset();
    QTest::mouseClick(page->cmdOK, Qt::LeftButton);
    EXPECT_EQ(fakeMessages().texts(), QStringList{CompanyLogic::closedText()});
    EXPECT_EQ(w->currentTab(), 12);
    EXPECT_EQ(w->hostedPage(), nullptr);
    // Phone1 was NULL before the edit and stays so.
    EXPECT_TRUE(company("Phone1").isNull());
}

INSTANTIATE_ON_BOTH_ENGINES(CompanyPageTest);
