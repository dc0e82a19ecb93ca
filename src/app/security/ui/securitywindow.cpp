/*
 * Shows a SecurityLogic and passes each edit to it: the administrator frame and the users frame,
 * with a grid of user names, a typed password and 22 right boxes. Both frames show only to an
 * administrator and take edits only when a connection gave data. Each edit goes to the logic first
 * and then to changed, which enables Ok from the logic's needSave. Change is enabled only when the
 * old password matches, checked once typing pauses. Ok saves, and the window closes only when the
 * save succeeds.
 */
#include "app/security/ui/securitywindow.h"
#include "app/dialogs/ui/openentry.h"
#include "app/core/appcontext.h"
#include "app/db/windowsession.h"
#include "app/db/database.h"
#include "app/db/rowsetmodel.h"
#include "app/db/schemacatalogue.h"
#include "app/dialogs/ui/namedcelldelegate.h"
#include "app/dialogs/ui/statusline.h"
#include "app/security/securitylogic.h"
#include "app/core/helppages.h"
#include "app/util/conversions.h"
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// How long Old Password must rest before it is checked.
constexpr int kTypingPauseMs = 300;
// Example: box 12, "Receiver:", goes to row 3 of column 1; box 2 goes to row 3 of column 0.
constexpr int kFirstNewRight = 10;   // boxes 10 to 21 stand under "Show New:"
}

SecurityWindow::SecurityWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Security"));
    setWindowTitle(QStringLiteral("Security"));
    setProperty("HelpContextID", SecurityLogic::HelpContext);
    build();
    // Users that are not administrators see neither frame.
    const bool admin = windowSession().IsAdmin;
    Frame1->setVisible(admin);
    Frame2->setVisible(admin);
    StatusLine1->setStext(QStringLiteral("Edit information of your company "));
    // Without a connection m_logic stays null and nothing is wired, so no edit can reach it.
    if (windowSession().DbConnection) {
        m_logic = std::make_unique<SecurityLogic>(*windowSession().DbConnection);
        // A failed load shows the errors, and the window still shows whatever rows were read.
        if (!m_logic->load())
            ShowDbErrors();
        txtAdminName->setText(m_logic->adminName());
        m_model = new RowSetModel(m_logic->users(), this);
        grdUsers->setModel(m_model);
        // Of the users' columns only the name shows.
        for (int c = 0; c < m_model->columnCount(); ++c)
            grdUsers->setColumnHidden(c, c != m_logic->userNameField());
        if (m_logic->users().rowCount() > 0)
            grdUsers->setCurrentIndex(m_model->index(0, m_logic->userNameField()));
        wire();
    }
    // Nothing to change without the frames or the data.
    if (!admin || !m_logic) {
        // Visible frames that have no data stay disabled.
        Frame1->setEnabled(admin && m_logic);
        Frame2->setEnabled(admin && m_logic);
    }
    // Starting state: Change as the rule gives it for empty text, the boxes for the current user,
    // and Ok off until an edit.
    oldPasswordRule();
    showUser();
    cmdOK->setEnabled(false);
}

SecurityWindow::~SecurityWindow()
{
    // The grid's model reads the row set that goes with the logic.
    grdUsers->setModel(nullptr);
}

void SecurityWindow::build()
{
    // Not auto-default, so Enter in a box does not press these buttons.
    auto button = [this](const char* name, const QString& text, QWidget* parent) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    auto lineEdit = [](const char* name, QWidget* parent, bool masked) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        if (masked)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };

    Frame1 = new QGroupBox(QStringLiteral("Change password"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtAdminName = lineEdit("txtFields1(3)", Frame1, false);
    // The box takes no more characters than the Company table's AdminName column holds.
    txtAdminName->setMaxLength(SchemaCatalogue::get().columnSize(QStringLiteral("Company"), QStringLiteral("AdminName")));
    txtOldPwd = lineEdit("txtOldPwd", Frame1, true);
    txtNewPwd = lineEdit("txtNewPwd", Frame1, true);
    cmdChange = button("cmdChange", QStringLiteral("C&hange"), Frame1);
    // Enabled only by oldPasswordRule.
    cmdChange->setEnabled(false);
    auto* f1 = new QFormLayout(Frame1);
    f1->addRow(QStringLiteral("Admin Name:"), txtAdminName);
    f1->addRow(QStringLiteral("Old Password:"), txtOldPwd);
    f1->addRow(QStringLiteral("New Password:"), txtNewPwd);
    f1->addRow(QString(), cmdChange);

    Frame2 = new QGroupBox(QStringLiteral("User Rights"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    grdUsers = new QTableView(Frame2);
    grdUsers->setObjectName(QStringLiteral("grdUsers"));
    grdUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdUsers->horizontalHeader()->setStretchLastSection(true);
    grdUsers->setItemDelegate(new NamedCellDelegate(grdUsers));
    // The typed user password is masked.
    Text1 = lineEdit("Text1", Frame2, true);
    cmdNew = button("cmdNew", QStringLiteral("&New"), Frame2);
    cmdDelete = button("cmdDelete", QStringLiteral("&Delete"), Frame2);
    auto* rights = new QGridLayout;
    rights->addWidget(new QLabel(QStringLiteral("Show Lists:"), Frame2), 0, 0);
    rights->addWidget(new QLabel(QStringLiteral("Show New:"), Frame2), 0, 1);
    const QList<SecurityLogic::RightBox>& boxes = SecurityLogic::rightBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        auto* box = new QCheckBox(boxes[i].caption, Frame2);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        Check1 << box;
        const bool isNew = i >= kFirstNewRight;
        rights->addWidget(box, 1 + (isNew ? i - kFirstNewRight : i), isNew ? 1 : 0);
    }
    auto* userColumn = new QVBoxLayout;
    userColumn->addWidget(grdUsers, 1);
    auto* pwdRow = new QHBoxLayout;
    pwdRow->addWidget(new QLabel(QStringLiteral("User Password:"), Frame2));
    pwdRow->addWidget(Text1);
    userColumn->addLayout(pwdRow);
    auto* userButtons = new QHBoxLayout;
    userButtons->addWidget(cmdNew);
    userButtons->addWidget(cmdDelete);
    userColumn->addLayout(userButtons);
    auto* f2 = new QHBoxLayout(Frame2);
    f2->addLayout(userColumn, 1);
    f2->addLayout(rights);

    cmdOK = button("cmdOK", QStringLiteral("Ok"), this);
    cmdCancel = button("cmdCancel", QStringLiteral("Cancel"), this);
    cmdHelp = button("cmdHelp", QStringLiteral("Help"), this);
    StatusLine1 = new StatusLine(this);
    StatusLine1->setObjectName(QStringLiteral("StatusLine1"));
    oldPasswordPause = new QTimer(this);
    // Single-shot and restarted by each keystroke, so the rule runs once, after the last one.
    oldPasswordPause->setSingleShot(true);
    oldPasswordPause->setInterval(kTypingPauseMs);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusLine1);

    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { HelpPages::show(SecurityLogic::HelpContext, windowTitle()); });
}

void SecurityWindow::wire()
{
    // textEdited comes only from typing, not from setText, so filling the box at start marks no
    // change.
    connect(txtAdminName, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_logic->setAdminName(text);
        changed();
    });
    // textChanged also fires on clear, so passwordTaken passes empty texts on to the logic.
    connect(txtOldPwd, &QLineEdit::textChanged, this, [this] {
        // Change waits for the rule, which runs once typing pauses.
        cmdChange->setEnabled(false);
        oldPasswordPause->start();
        passwordsTyped();
    });
    connect(txtNewPwd, &QLineEdit::textChanged, this, &SecurityWindow::passwordsTyped);
    connect(oldPasswordPause, &QTimer::timeout, this, &SecurityWindow::oldPasswordRule);
    connect(cmdChange, &QPushButton::clicked, this, [this] {
        // The rule once more: the stored password decides, not the button's state.
        if (!m_logic->change(txtOldPwd->text(), txtNewPwd->text())) {
            oldPasswordRule();
            return;
        }
        passwordTaken();
    });
    connect(grdUsers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index gives row -1, which leaves no current user.
                m_logic->setCurrentUser(current.row());
                showUser();
            });
    // Any change the model reports counts as an edit of a user name.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        m_logic->userNameEdited();
        changed();
    });
    // A name typed and not yet left is a change Ok may store.
    connect(&OpenEntry::of(*this), &OpenEntry::typed, this, [this] { cmdOK->setEnabled(windowSession().IsAdmin); });
    // textEdited, not textChanged, so showUser filling the box for another user marks no change.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_logic->setTypedPassword(text);
        changed();
    });
    for (int i = 0; i < Check1.size(); ++i) {
        // clicked comes only from the user, not from setChecked in showUser.
        connect(Check1[i], &QCheckBox::clicked, this, [this, i](bool on) {
            m_logic->setRight(i, on);
            changed();
        });
    }
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        const int row = m_logic->addUser();
        // Reloaded so the model has the new row before its index is made current.
        m_model->reload();
        grdUsers->setCurrentIndex(m_model->index(row, m_logic->userNameField()));
        showUser();
        grdUsers->setFocus();
        changed();
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        if (!m_logic->deleteCurrentUser())
            return;
        // The row the logic made current after the deletion, or -1 when no user is left.
        const int row = m_logic->currentUser();
        m_model->reload();
        if (row >= 0)
            grdUsers->setCurrentIndex(m_model->index(row, m_logic->userNameField()));
        showUser();
        changed();
    });
    connect(cmdOK, &QPushButton::clicked, this, &SecurityWindow::cmdOK_Click);
}

void SecurityWindow::passwordsTyped()
{
    // Both boxes go to the logic on each keystroke, so save can apply a new password that Change
    // never took.
    m_logic->setTypedAdminPasswords(txtOldPwd->text(), txtNewPwd->text());
    changed();
}

// The boxes of a password Change or Ok has taken start empty again.
void SecurityWindow::passwordTaken()
{
    txtOldPwd->clear();
    txtNewPwd->clear();
    oldPasswordPause->stop();
    // The rule then judges the empty Old Password against what is stored now.
    oldPasswordRule();
    changed();
}

void SecurityWindow::oldPasswordRule()
{
    // With no logic, Change stays off.
    cmdChange->setEnabled(m_logic && m_logic->oldPasswordMatches(txtOldPwd->text()));
}

void SecurityWindow::showUser()
{
    const bool any = m_logic && m_logic->currentUser() >= 0;
    for (int i = 0; i < Check1.size(); ++i) {
        Check1[i]->setEnabled(any);
        // With no current user, every box is cleared and disabled.
        Check1[i]->setChecked(any && m_logic->right(i));
    }
    Text1->setEnabled(any);
    // Shows the password typed for this user and not yet saved; empty means the stored one is
    // kept.
    Text1->setText(any ? m_logic->typedPassword() : QString());
    cmdDelete->setEnabled(any);
}

void SecurityWindow::changed()
{
    // Ok is on only for an administrator, with data, while the logic holds unsaved edits.
    cmdOK->setEnabled(windowSession().IsAdmin && m_logic && m_logic->needSave());
}

void SecurityWindow::cmdOK_Click()
{
    // The owner window's title takes the company name, even when the save that follows fails.
    if (QWidget* owner = parentWidget())
        owner->window()->setWindowTitle(QStringLiteral("Inventory System of Company: ")
                                        + BlankToSpace(m_logic->companyName()).toString());
    const bool saved = m_logic->save();
    // The password boxes are cleared only when save took the new password, that is when change
    // cleared the waiting copy; when save refused before that, they keep their text.
    if (!txtNewPwd->text().isEmpty() && !m_logic->adminPasswordWaiting())
        passwordTaken();
    // On a failure the window stays open with every edit kept.
    if (saved)
        accept();
}
