/*
 * Builds the customer and vendor card window from a PartyCard. Its line edits are tied to the
 * editor through CardFields, its check boxes come from the card's list, and it has a balance
 * label, OK, Cancel and Help. OK saves through the card and closes only on Saved; otherwise it
 * moves focus to the editor's focus box and refreshes the boxes. The editor's dirty state drives
 * the OK button's enabled flag, and this window's event filter gives the Web box a double-click
 * action.
 */
#include "documents/cards/ui/partycardwindow.h"
#include "app/core/mainwindowport.h"
#include "app/dialogs/ui/commentbox.h"
#include "app/core/appstate.h"
#include "app/core/helppages.h"
#include "app/dialogs/ui/openentry.h"
#include "documents/cards/ui/cardfields.h"
#include "app/dialogs/ui/accessiblenames.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The base is given card->editor() before the move. Moving a unique_ptr moves only the pointer, so
// the editor reference stays valid.
PartyCardWindow::PartyCardWindow(std::unique_ptr<PartyCard> card, QWidget* parent)
    : EditorWindow(card->editor(), parent)
    , m_card(std::move(card))
{
    build();
}

// Deleting m_fields here, before m_card is destroyed, disconnects its lambdas and removes its
// event filters. A signal or focus event during the children's teardown then cannot reach the
// card's freed editor.
PartyCardWindow::~PartyCardWindow()
{
    // The boxes outlive the card while the base class tears them down.
    delete m_fields;
}

// Null for an unknown index and for Comments, whose widget is not a line edit.
QLineEdit* PartyCardWindow::box(int index) const { return qobject_cast<QLineEdit*>(m_fields->widget(index)); }

void PartyCardWindow::build()
{
    PartyCard& c = *m_card;
    DocumentEditor& e = c.editor();
    setObjectName(QStringLiteral("CustDet"));
    setWindowTitle(c.caption());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c.backColour());
    setPalette(pal);
    setAutoFillBackground(true);

    m_fields = new CardFields(e, this);
    connect(m_fields, &CardFields::refused, this, [this] { boxRefused(); });
    auto* grid = new QGridLayout;
    int row = 0;
    // Makes a line edit named txtFields<index> and registers it with CardFields. A buddy label
    // goes in the given column only when the caption is not empty, and the edit goes in the next
    // column. row is captured by reference, so callers place rows by advancing it.
    const auto line = [&](int index, int column) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtFields%1").arg(index));
        m_fields->addLine(index, edit);
        const QString caption = e.labels().caption(index);
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, this);
            label->setBuddy(edit);
            grid->addWidget(label, row, column);
        }
        grid->addWidget(edit, row, column + 1);
        return edit;
    };
    line(PartyCard::Number, 0);
    line(PartyCard::Group, 2);
    ++row;
    line(PartyCard::CompanyName, 0);
    line(PartyCard::Type, 2);
    ++row;
    QLineEdit* web = line(PartyCard::Web, 0);
    web->installEventFilter(this);
    line(PartyCard::PaymentTerm, 2);
    ++row;
    // Billing line i sits beside shipping line i, so the four address pairs take four rows.
    for (int i = 0; i < 4; ++i, ++row) {
        line(PartyCard::Billing1 + i, 0);
        line(PartyCard::Shipping1 + i, 2);
    }
    auto* copy = new QPushButton(QStringLiteral("=>"), this);
    copy->setObjectName(QStringLiteral("cmdCopy"));
    copy->setAccessibleName(QStringLiteral("Copy billing address"));
    // After the loop, row is four past the first address row, so the copy button sits beside the
    // first address pair in column 4.
    grid->addWidget(copy, row - 4, 4);
    line(PartyCard::Phone1, 0);
    line(PartyCard::Phone2, 2);
    ++row;
    // Email's column 0 holds a push button instead of a caption label, so its box gets an
    // accessible name and object name of its own.
    auto* mail = new QPushButton(QStringLiteral("&Email:"), this);
    mail->setObjectName(QStringLiteral("cmdEmail"));
    grid->addWidget(mail, row, 0);
    auto* email = new QLineEdit(this);
    email->setObjectName(QStringLiteral("txtFields18"));
    email->setAccessibleName(QStringLiteral("Email"));
    m_fields->addLine(PartyCard::Email, email);
    grid->addWidget(email, row, 1);
    line(PartyCard::Salesperson, 2);
    ++row;
    auto* comments = new CommentBox(this);
    comments->setObjectName(QStringLiteral("txtFields19"));
    m_fields->addText(PartyCard::Comments, comments);
    auto* commentsLabel = new QLabel(e.labels().caption(PartyCard::Comments), this);
    commentsLabel->setBuddy(comments);
    grid->addWidget(commentsLabel, row, 0);
    grid->addWidget(comments, row, 1, 1, 3);
    ++row;
    // Each check box takes its own row, spanning two columns.
    for (const PartyCard::Check& ch : c.checks()) {
        auto* check = new QCheckBox(ch.caption, this);
        check->setObjectName(QStringLiteral("chkFields%1").arg(ch.index));
        m_fields->addCheck(ch.column, check);
        grid->addWidget(check, row, 0, 1, 2);
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("Current Balanse:"), this), row, 2);
    m_balance = new QLabel(this);
    m_balance->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(m_balance, row, 3);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("cmdHelp"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setFrameShape(QFrame::StyledPanel);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    main->addWidget(m_status);

    connect(m_ok, &QPushButton::clicked, this, &PartyCardWindow::ok);
    connect(cancel, &QPushButton::clicked, this, &PartyCardWindow::reject);
    // Cancel, Esc and the close box drop what is typed, as the card drops its changes.
    OpenEntry::of(*this).cancelBy(*cancel);
    connect(help, &QPushButton::clicked, this, [this] { HelpPages::show(m_card->helpContext(), windowTitle()); });
    connect(copy, &QPushButton::clicked, this, [this] {
        m_card->copyBillingToShipping();
        // copyBillingToShipping changes only the card's values, so the boxes are refreshed to show
        // them.
        m_fields->refresh();
    });
    connect(mail, &QPushButton::clicked, this, [this] {
        // An empty caption is passed when there is no current main window.
        m_card->sendMail(MainWindowPort::current() ? MainWindowPort::current()->caption() : QString());
    });
    // The callback reports only changes, so the initial enabled state is set separately after the
    // refresh.
    e.state().setOnDirtyChanged([this](bool dirty) { m_ok->setEnabled(dirty); });

    // The refresh runs under CardFields' guard, so filling the boxes does not mark the card dirty.
    m_fields->refresh();
    m_ok->setEnabled(e.state().dirty());
    m_status->setText(c.status());
    showBalance();
    AccessibleNames::apply(*this);
}

void PartyCardWindow::showBalance()
{
    const PartyCard::Balance& b = m_card->balance();
    m_balance->setText(b.text);
    QPalette p = m_balance->palette();
    // The colour is set each time: red for a negative balance, otherwise the window's own text
    // colour, so it never stays red.
    p.setColor(QPalette::WindowText, b.negative ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    m_balance->setPalette(p);
}

void PartyCardWindow::ok()
{
    const DocumentEditor::SaveResult r = m_card->save();
    // Any result other than Saved keeps the window open. Focus moves to the editor's focus box, if
    // it has a widget, and the boxes show the binder's current texts.
    if (r != DocumentEditor::SaveResult::Saved) {
        if (QWidget* w = m_fields->widget(m_card->editor().focusBox()))
            w->setFocus();
        m_fields->refresh();
        return;
    }
    // The outcome is published before accept() closes the dialog.
    publishOutcome();
    accept();
}

bool PartyCardWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only a double click on the Web box opens the web page. Every event, that one included, still
    // goes on to EditorWindow's filter.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_fields->widget(PartyCard::Web))
        m_card->openWeb();
    return EditorWindow::eventFilter(watched, event);
}
