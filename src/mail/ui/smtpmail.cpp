/*
 * Builds the mail dialog in code and keeps it in step with its SmtpMailLogic. Sizes are given in
 * twips and turned into pixels for this screen, and everything sits in one grid in a window that
 * cannot be resized. Send hands the three edited texts to the logic. Every change the logic
 * signals, and each load and send, redraws the status, log, progress and Send button through
 * showLogic. Closing by any route passes through done, which calls the logic's exit first.
 */
#include "mail/ui/smtpmail.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/accessiblenames.h"
#include "app/util/twips.h"
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {
// A child label with the given object name, whose accessible name is the same as the text it
// shows.
QLabel* caption(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    return label;
}
}

SMTPmail::SMTPmail(QWidget* owner) : QDialog(owner), m_logic(appState().iniPath())
{
    setObjectName(QStringLiteral("SMTPmail"));
    // Named by its caption, which a load sets to the mail's subject.
    setWindowTitle(QStringLiteral("E-Mail with Attachments!"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("SMTPmail { background: #c0c0c0; }"));
    // Every size below is a twip count turned into pixels for the screen this widget is on, and
    // the window keeps that one size.
    const double tpp = Twips::perPixel(this);
    const auto px = [tpp](double twips) { return Twips::toPixels(twips, tpp); };
    setFixedSize(px(6912), px(4788));

    QFont courier(QStringLiteral("Courier"));
    // The TypeWriter hint lets font matching fall back to a fixed-pitch face when no Courier is
    // installed.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.6);

    Tobox = new QLineEdit(this);
    Tobox->setObjectName(QStringLiteral("Tobox"));
    Tobox->setAccessibleName(QStringLiteral("To:"));
    Subjekt = new QLineEdit(this);
    Subjekt->setObjectName(QStringLiteral("Subjekt"));
    Subjekt->setAccessibleName(QStringLiteral("Subject:"));
    Subjekt->setMaxLength(78);
    Subjekt->setFont(courier);
    Mailtxt = new QPlainTextEdit(this);
    Mailtxt->setObjectName(QStringLiteral("Mailtxt"));
    Mailtxt->setAccessibleName(QStringLiteral("Message"));
    Mailtxt->setFont(courier);
    Mailtxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the body instead of inserting a tab character.
    Mailtxt->setTabChangesFocus(true);
    AttachmentList = new QListWidget(this);
    AttachmentList->setObjectName(QStringLiteral("AttachmentList"));
    AttachmentList->setAccessibleName(QStringLiteral("Attachment"));
    DataArrival = new QPlainTextEdit(this);
    DataArrival->setObjectName(QStringLiteral("DataArrival"));
    DataArrival->setAccessibleName(QStringLiteral("Server log"));
    DataArrival->setReadOnly(true);
    DataArrival->setStyleSheet(QStringLiteral("background: #808080;"));
    DataArrival->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Process = caption(QString(), QStringLiteral("Process"), this);
    Process->setAccessibleName(QStringLiteral("Status"));
    Process->setTextFormat(Qt::PlainText);
    // A long server reply wraps instead of being cut off at the window's edge.
    Process->setWordWrap(true);
    Process->setStyleSheet(QStringLiteral("color: white;"));
    frm1 = new QFrame(this);
    frm1->setObjectName(QStringLiteral("frm1"));
    frm1->setAccessibleName(QStringLiteral("Progress"));
    frm1->setFixedSize(px(3300), px(300));
    // frm2 is a child of the frm1 track, so its geometry is relative to the track. It starts
    // hidden and empty, as tall as the track's fixed height set just above.
    frm2 = new QFrame(frm1);
    frm2->setObjectName(QStringLiteral("frm2"));
    frm2->setAccessibleName(QStringLiteral("Progress bar"));
    frm2->setStyleSheet(QStringLiteral("background: blue;"));
    frm2->setGeometry(0, 0, 0, frm1->height());
    frm2->hide();
    lblpcent = caption(QStringLiteral("0%"), QStringLiteral("lblpcent"), this);
    lblpcent->setAccessibleName(QStringLiteral("Percent"));
    SendMimeConnect = new QPushButton(QStringLiteral("Send"), this);
    SendMimeConnect->setObjectName(QStringLiteral("SendMimeConnect"));
    SendMimeConnect->setAccessibleName(QStringLiteral("Send"));
    Exit = new QPushButton(QStringLiteral("Exit"), this);
    Exit->setObjectName(QStringLiteral("Exit"));
    Exit->setAccessibleName(QStringLiteral("Exit"));

    // Rows 0 to 6 hold To, Subject, the body, the attachment, the log, the status and then the
    // bottom row. Extra height goes three parts to the body and two to the log, and the attachment
    // list is held to 600 twips.
    auto* grid = new QGridLayout(this);
    grid->addWidget(caption(QStringLiteral("To:"), QStringLiteral("Label2"), this), 0, 0);
    grid->addWidget(Tobox, 0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Subject:"), QStringLiteral("Label4"), this), 1, 0);
    grid->addWidget(Subjekt, 1, 1, 1, 3);
    grid->addWidget(Mailtxt, 2, 0, 1, 4);
    grid->addWidget(caption(QStringLiteral("Attachment"), QStringLiteral("Label1"), this), 3, 0);
    grid->addWidget(AttachmentList, 3, 1, 1, 3);
    grid->addWidget(DataArrival, 4, 0, 1, 4);
    grid->addWidget(Process, 5, 0, 1, 4);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frm1);
    bottom->addWidget(lblpcent);
    bottom->addStretch();
    bottom->addWidget(SendMimeConnect);
    bottom->addWidget(Exit);
    grid->addLayout(bottom, 6, 0, 1, 4);
    grid->setRowStretch(2, 3);
    grid->setRowStretch(4, 2);
    AttachmentList->setMaximumHeight(px(600));

    connect(SendMimeConnect, &QPushButton::clicked, this, &SMTPmail::sendClicked);
    connect(Exit, &QPushButton::clicked, this, &SMTPmail::exitClicked);
    connect(&m_logic, &SmtpMailLogic::changed, this, &SMTPmail::showLogic);
}

SMTPmail::~SMTPmail() = default;

void SMTPmail::load(const QString& to, const QString& subject, const QString& body)
{
    // The logic reloads first, so the list below shows what the opener's fill set. The old items
    // are cleared, so a second load does not add to them.
    m_logic.load();
    AttachmentList->clear();
    AttachmentList->addItems(m_logic.attachments());
    Tobox->setText(to);
    Mailtxt->setPlainText(body);
    Subjekt->setText(subject);
    // No space is added: the subject "Invoice" gives the caption "E-mail:Invoice".
    setWindowTitle(QStringLiteral("E-mail:") + subject);
    showLogic();
}

void SMTPmail::sendClicked()
{
    m_logic.send(Tobox->text(), Subjekt->text(), Mailtxt->toPlainText());
    // Redraws at once, so the status of a send that started nothing shows even when the logic
    // signals no change.
    showLogic();
}

void SMTPmail::exitClicked()
{
    // done() closes the connection and forgets the password.
    reject();
}

void SMTPmail::done(int result)
{
    // The close box too: the connection goes and the password is forgotten.
    m_logic.exit();
    // The base done sets the result and hides the dialog, which ends its modal run.
    QDialog::done(result);
}

void SMTPmail::showLogic()
{
    Process->setText(m_logic.status());
    // A screen reader reads the name, so it carries the text the label shows.
    AccessibleNames::nameValue(*Process, QStringLiteral("Status"));
    // The text is replaced only when it differs, so an unchanged log keeps the reader's scroll
    // place. After a replacement it scrolls to the end so the newest reply shows.
    if (DataArrival->toPlainText() != m_logic.log()) {
        DataArrival->setPlainText(m_logic.log());
        DataArrival->verticalScrollBar()->setValue(DataArrival->verticalScrollBar()->maximum());
    }
    // The bar's share of the track is the logic's width over MimeMessage::TrackWidth, clamped to
    // that range and rounded down by integer division. Half of TrackWidth fills half of frm1, and
    // zero hides the bar.
    const int width = std::clamp(m_logic.barWidth(), 0, MimeMessage::TrackWidth);
    frm2->setVisible(width > 0);
    frm2->setFixedWidth(frm1->width() * width / MimeMessage::TrackWidth);
    lblpcent->setText(QString::number(m_logic.percent()) + QLatin1Char('%'));
    AccessibleNames::nameValue(*lblpcent, QStringLiteral("Percent"));
    // Send stays disabled while a run is busy, so a second click cannot start another.
    SendMimeConnect->setEnabled(!m_logic.busy());
}
