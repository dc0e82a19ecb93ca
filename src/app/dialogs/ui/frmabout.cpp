/*
 * Builds the About window at a fixed size and answers its two actions. Each part is placed at a
 * twip position converted to pixels for this screen. The title comes from the application state,
 * and the version, web address and system text come from AboutInfo. System Info hands a message
 * request to the program's message service, and the link opens its address through the desktop
 * service.
 */
#include "app/dialogs/ui/frmabout.h"
#include "app/dialogs/aboutinfo.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/util/twips.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>


frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    const double tpp = Twips::perPixel(this);
    auto px = [tpp](int twips) { return Twips::toPixels(twips, tpp); };
    setObjectName(QStringLiteral("frmAbout"));
    // At 15 twips a pixel the window is about 382 by 238 pixels.
    setFixedSize(px(5736), px(3564));
    setWindowTitle(QStringLiteral("About ") + appState().AppTitle);

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(px(384), px(384)));
    picIcon->setGeometry(px(360), px(144), px(384), px(384));

    lblTitle = new QLabel(appState().AppTitle, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    // The title is 1.3 times the label's font: a 9-point font becomes 11.7 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblTitle->setFont(bold);
    lblTitle->setGeometry(px(1080), px(120), px(4500), px(390));

    lblVersion = new QLabel(AboutInfo::versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(px(1080), px(510), px(4500), px(270));

    lblDescription = new QLabel(
        QStringLiteral("Zorvel Inventory  System   is a complete system for manage sales, purchases and payments."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setGeometry(px(1050), px(780), px(4560), px(1600));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The line's height is 2 pixels at any scale; unlike the other measures, it is not converted
    // from twips.
    line->setGeometry(px(96), px(2520), px(5570), 2);

    lblDisclaimer = new QLabel(QStringLiteral("This program is provided as is, without warranty of any kind."), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setGeometry(px(156), px(2628), px(4000), px(400));

    Label1 = new QLabel(AboutInfo::webAddress(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setGeometry(px(252), px(3060), px(3900), px(300));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter.
    cmdOK->setDefault(true);
    cmdOK->setGeometry(px(4245), px(2625), px(1260), px(345));
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(px(4260), px(3075), px(1245), px(345));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    connect(Label1, &QLabel::linkActivated, this, &frmAbout::Label1_Click);
    // linkActivated fires only for a rich-text link, so the label is set again as an anchor whose
    // target and caption are both the escaped address; escaping keeps characters such as & from
    // being read as markup.
    Label1->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(AboutInfo::webAddress().toHtmlEscaped()));
    Label1->setTextFormat(Qt::RichText);
}

void frmAbout::cmdSysInfo_Click()
{
    MessageRequest r;
    r.text = AboutInfo::systemInfoText();
    r.title = QStringLiteral("System Information");
    r.icon = MsgIcon::Information;
    messages().show(r);
}

void frmAbout::Label1_Click()
{
    // Opens the address from AboutInfo and ignores the link text that the signal passes.
    desktop().openUrl(QUrl(AboutInfo::webAddress()));
}
