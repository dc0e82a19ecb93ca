/*
 * Builds the main window: a menu bar from the menu table, a toolbar of page buttons, a "New:" bar,
 * a stacked work area for the main page and the current page, and a status line. The constructor
 * wires up the file-check notices, the login window and the command table, then calls Form_Load to
 * restore the placement, the edition's colours, the database type and the payment buttons.
 * switchTab is the path that swaps pages. It drops the company page and its connection when
 * leaving it, connects if asked, creates the new page through MainPages, and recolours the tab
 * buttons and menus. Closing the window drops the connection, saves the placement and exits the
 * program.
 */
#include "app/mainwindow/ui/frmmain.h"
#include "app/mainwindow/ui/toolbaricons.h"
#include "app/util/colorvalue.h"
#include "app/core/appcontext.h"
#include "app/core/appstate.h"
#include "app/db/windowsession.h"
#include "app/dialogs/commondlg.h"
#include "app/db/connection.h"
#include "app/db/database.h"
#include "app/db/demodatabase.h"
#include "app/db/filechecknotices.h"
#include "app/dialogs/ui/frmabout.h"
#include "app/security/ui/frmlogin.h"
#include "app/mainwindow/ui/maincommands.h"
#include "app/mainwindow/ui/mainmenus.h"
#include "app/core/mainpages.h"
#include "app/settings/mainplacement.h"
#include "app/settings/settingskeys.h"
#include "app/dialogs/ui/statusline.h"
#include "app/mainwindow/ui/tabmenus.h"
#include "app/security/userrights.h"
#include "app/security/ui/windowrights.h"
#include "app/util/twips.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Colours of the design, as 0x00BBGGRR values turned round.
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kOlive(0x80, 0x80, 0x00);
const QColor kCurrentPage(0x00, 0xFF, 0x00);
const QColor kNewBarButton(0xC0, 0xC0, 0x00);

// Where a main-page link keeps its target and its words.
const char* const kLinkUrl = "linkUrl";
// Both properties are read back by applyEdition when it writes the link text.
const char* const kLinkCaption = "linkCaption";

// The buttons whose visibility applyHidePayment decides.
const char* const kPaymentButtons[] = {"cmdPayment", "cmdPaymentVen", "cmdNewPayment", "cmdNewPay"};

// Without auto-fill, a child widget does not paint its Window palette colour.
void fillWith(QWidget* w, const QColor& colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}
}

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    // Order matters: buildMainPage needs Picture2 and m_workStack to exist, and Frame1 and
    // Picture1 must be built before they are added below. Stretch 1 gives the work area all spare
    // height.
    buildMenus();
    buildToolbar(central);
    buildNewBar(central);
    Picture2 = new QWidget(central);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    m_workStack = new QStackedLayout(Picture2);
    buildMainPage();
    layout->addWidget(Frame1);
    layout->addWidget(Picture1);
    layout->addWidget(Picture2, 1);
    StatusBar1 = new StatusLine(central);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
    // The check of a file opened for the first time runs beside the work.
    FileCheckNotices& checks = FileCheckNotices::instance();
    // The lambda updates the notice on each change, and the call after it shows the text already
    // there before any change.
    connect(&checks, &FileCheckNotices::changed, this, [this, &checks] { StatusBar1->setNotice(checks.text()); });
    StatusBar1->setNotice(checks.text());

    m_login = new frmLogin(this);
    // A user login applies that user's rights to the window's controls, while an admin login
    // restores all of them.
    connect(m_login, &frmLogin::userLoggedIn, this, [this](const QList<bool>& rights) {
        WindowRights::apply(this, rights);
    });
    connect(m_login, &frmLogin::adminLoggedIn, this, &frmMain::restoreAllRights);
    // The destructor clears this gate only while it still points to this window's login.
    appContext().loginGate = m_login;

    dlgCommonDialog = std::make_unique<CommonDlg>(this);
    m_commands = std::make_unique<MainCommands>(*this);
    wireCommands();

    // Runs last because it uses the menus, buttons and status bar built above.
    Form_Load();
}

frmMain::~frmMain()
{
    // The current main window is cleared only when it is this window.
    if (MainWindowPort::current() == this)
        MainWindowPort::setCurrent(nullptr);
    // Another main window may have installed its own login since.
    if (appContext().loginGate == m_login)
        appContext().loginGate = nullptr;
}

void frmMain::buildMenus()
{
    // Close is handled here because it closes this window itself. Every other command goes to
    // MainCommands.
    setMenuBar(MenuTable::bar(this, MainMenus::table(), [this](const QString& command) {
        if (command == MainMenus::CloseCommand)
            close();
        else
            m_commands->run(command);
    }));
}

void frmMain::buildToolbar(QWidget* central)
{
    Frame1 = new QFrame(central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QHBoxLayout(Frame1);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    struct PageButton {
        const char* name;
        const char* text;
        const char* tip;
        const char* icon;
        QStyle::StandardPixmap fallback;
    };
    const PageButton buttons[] = {
        {"cmdCompany", "Company", "Your  Company", "x-office-address-book", QStyle::SP_DirHomeIcon},
        {"cmdVendor", "Vendors", "List of Vendors", "avatar-default", QStyle::SP_FileDialogListView},
        {"cmdOrder", "P.Orders", "List of Purchase Orders", "document-send", QStyle::SP_FileDialogDetailedView},
        {"cmdReceivers", "Receiving", "List of the Receiving lists", "emblem-downloads", QStyle::SP_ArrowDown},
        {"cmdPaymentVen", "Pay Vend.", "List of your Payments to Vendors", "go-previous", QStyle::SP_ArrowLeft},
        {"cmdCustomer", "Customers", "List of Customers", "system-users", QStyle::SP_DirIcon},
        {"cmdSaleOrder", "S.Orders", "List of Sale Orders", "x-office-document", QStyle::SP_FileDialogInfoView},
        {"cmdInvoice", "Invoices", "List of Invoices", "x-office-spreadsheet", QStyle::SP_FileIcon},
        {"cmdPayment", "Payments", "List of Payments from customers", "go-next", QStyle::SP_ArrowRight},
        {"cmdProduct", "Products", "List of Products", "package-x-generic", QStyle::SP_DriveHDIcon},
        {"cmdReports", "Reports", "Reports Wizard", "document-print-preview", QStyle::SP_FileDialogContentsView},
        {"cmdMainForm", "Main", "Main form", "go-home", QStyle::SP_DesktopIcon},
        {"cmdExit", "Exit", "", "application-exit", QStyle::SP_DialogCloseButton},
    };
    // Tabs are numbered from 1 in table order. Only tab 12 (cmdMainForm) and tab 13 (cmdExit) are
    // connected here. The rest are connected by wireCommands when the command table names them.
    int page = 1;
    for (const PageButton& b : buttons) {
        auto* button = new QToolButton(Frame1);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setIcon(ToolbarIcons::icon(b.icon, b.fallback, style()));
        button->setIconSize(ToolbarIcons::size());
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumSize(46, 42);
        button->setAutoFillBackground(true);
        row->addWidget(button);
        const int tab = page++;
        if (tab == 12)
            connect(button, &QToolButton::clicked, this, &frmMain::cmdMainForm_Click);
        else if (tab == 13)
            connect(button, &QToolButton::clicked, this, &QWidget::close);
    }
    row->addStretch();
}

void frmMain::buildNewBar(QWidget* central)
{
    Picture1 = new QFrame(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* row = new QHBoxLayout(Picture1);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    row->addWidget(new QLabel(QStringLiteral("New:"), Picture1));
    // Each row is object name, caption with its & mnemonic, and tooltip. The clicks are connected
    // later by wireCommands.
    const char* const buttons[][3] = {
        {"cmdNewVendor", "&Vendor", "New Vendor"},
        {"cmdNewPorder", "&POrder", "New Porder"},
        {"cmdnewReceive", "&Receive", "New Receiver"},
        {"cmdNewPay", "Pa&y", "New Payment to Vendor"},
        {"cmdNewCustomer", "C&ustom", "New Customer"},
        {"cmdNewOrder", "&Order", "New Sale Order"},
        {"cmdnewInvoice", "&Invoice", "New Invoice"},
        {"cmdNewPayment", "Pay&ment", "New Payment"},
        {"cmdNewProduct", "Produc&t", "New Product"},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b[1]), Picture1);
        button->setObjectName(QString::fromLatin1(b[0]));
        button->setToolTip(QString::fromLatin1(b[2]));
        QPalette pal = button->palette();
        pal.setColor(QPalette::Button, kNewBarButton);
        button->setPalette(pal);
        row->addWidget(button);
    }
    row->addStretch();
}

void frmMain::buildMainPage()
{
    m_mainPage = new QWidget(Picture2);
    m_mainPage->setObjectName(QStringLiteral("MainPage"));
    auto* column = new QVBoxLayout(m_mainPage);
    column->addStretch();
    auto* title = new QLabel(appState().AppTitle, m_mainPage);
    title->setObjectName(QStringLiteral("lblMainTitle"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Stock, purchasing and sales book-keeping"), m_mainPage);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // The support address and the home page, as links.
    // Their text, coloured for the page, comes with the edition's colours.
    auto link = [this](const char* name, const QString& caption, const QString& url) {
        auto* label = new QLabel(m_mainPage);
        label->setProperty(kLinkUrl, url);
        label->setProperty(kLinkCaption, caption);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(false);
        label->setCursor(Qt::PointingHandCursor);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    auto* mailRow = new QHBoxLayout;
    mailRow->addStretch();
    auto* mailCaption = new QLabel(QStringLiteral("E-mail:"), m_mainPage);
    mailCaption->setObjectName(QStringLiteral("Label4"));
    mailRow->addWidget(mailCaption);
    mailRow->addWidget(link("Label2", MainCommands::supportEmail(),
                            QStringLiteral("mailto:") + MainCommands::supportEmail()));
    mailRow->addStretch();
    column->addLayout(mailRow);
    column->addWidget(link("Label3", MainCommands::homePage(), MainCommands::homePage()));
    column->addStretch();
    m_workStack->addWidget(m_mainPage);
}

double frmMain::twipsPerPixel() const
{
    return Twips::perPixel(this);
}

void frmMain::Form_Load()
{
    // The stored placement is converted to pixels, then fitted onto the screen that holds its
    // centre, or onto this window's screen when no screen does.
    QRect placement = MainPlacement::load().toPixels(twipsPerPixel());
    const QScreen* screen = QGuiApplication::screenAt(placement.center());
    if (!screen)
        screen = this->screen();
    // With no screen at all, the placement is used as it was stored.
    if (screen)
        placement = MainPlacement::onScreen(placement, screen->availableGeometry());
    move(placement.topLeft());
    resize(placement.size());
    applyEdition();
    setWindowTitle(appState().AppTitle);
    CreateDemoDatabaseOnFirstStart();
    SetDatabaseType(Ini::Type().read(appState().iniPath()));
    // Kept as a dynamic property of the window.
    setProperty("HelpContextID", 1000);
    applyHidePayment();
    StatusBar1->setStext(QStringLiteral("Main form of Inventory System"));
}

void frmMain::applyEdition()
{
    const bool access = appState().IsAccessEdition;
    // The Access edition uses teal and hides the SQL-only menu items. The other edition uses olive
    // and shows them.
    m_backColor = access ? kTeal : kOlive;
    // menuItem returns null for an item the menu lacks, and such an item is skipped.
    for (const char* item : {"mnuBackupSQL", "mnuNewSQL", "mnuRestoreSQL", "mnuSecurity", "mnuSQL7"})
        if (QAction* a = menuItem(QString::fromLatin1(item)))
            a->setVisible(!access);
    m_helpFile = appState().dataFile(access ? QStringLiteral("Vosko.hlp") : QStringLiteral("Pandro.hlp"));
    for (QWidget* w : {static_cast<QWidget*>(Picture1), Picture2, static_cast<QWidget*>(Frame1), m_mainPage})
        fillWith(w, m_backColor);
    // The usual link blue is hard to read on either page colour. A rich-text
    // label takes its link colour from the text, not from its palette.
    const QString link = ColorValue::readableOn(m_backColor).name();
    for (QLabel* label : m_mainPage->findChildren<QLabel*>()) {
        const QString url = label->property(kLinkUrl).toString();
        // Only labels that carry a link URL get text. The URL and caption are HTML-escaped, so a &
        // or < in either cannot break the markup.
        if (!url.isEmpty())
            label->setText(QStringLiteral("<a href=\"%1\" style=\"color: %2\">%3</a>")
                               .arg(url.toHtmlEscaped(), link,
                                    label->property(kLinkCaption).toString().toHtmlEscaped()));
    }
}

void frmMain::applyHidePayment()
{
    // Payment buttons hide only when the value reads as the number 1, so "1", " 1 " and "1.0" hide
    // them. An empty value or a non-number reads as 0 and hides nothing.
    const bool hide = Ini::HidePayment().read(appState().iniPath()).trimmed().toDouble() == 1;
    for (const char* name : kPaymentButtons)
        if (QAbstractButton* b = button(QString::fromLatin1(name)))
            b->setVisible(!hide && (windowSession().IsAdmin || userHoldsRightFor(b->objectName())));
}

bool frmMain::userHoldsRightFor(const QString& buttonName) const
{
    // The first table entry for the button decides. With no entry the answer is false, which hides
    // the button for anyone but an admin.
    for (const UserRights::Right& r : UserRights::table())
        if (r.button == buttonName)
            return UserRights::held(windowSession(), r.column);
    return false;
}

void frmMain::CreateDemoDatabaseOnFirstStart()
{
    DemoDatabase::createIfMissing(appState().DataFolder);
}

void frmMain::SetDatabaseType(const QString& type)
{
    // The returned mark checks mnuAccess7 for File and mnuSQL7 for Server. Any other mark unchecks
    // both.
    const DatabaseTypeMark mark = Connection::SetDatabaseType(windowSession(), appState().iniPath(), type);
    if (QAction* a = menuItem(QStringLiteral("mnuAccess7")))
        a->setChecked(mark == DatabaseTypeMark::File);
    if (QAction* a = menuItem(QStringLiteral("mnuSQL7")))
        a->setChecked(mark == DatabaseTypeMark::Server);
}

void frmMain::restoreAllRights()
{
    // Even after all rights are granted, the payment buttons still follow the HidePayment setting.
    WindowRights::grantAll(this);
    applyHidePayment();
}

QAbstractButton* frmMain::button(const QString& name) const
{
    return findChild<QAbstractButton*>(name);
}

QAction* frmMain::menuItem(const QString& name) const
{
    return findChild<QAction*>(name);
}

void frmMain::closePage(QWidget* page)
{
    if (!page)
        return;
    // The page leaves the stack at once and loses its parent, so findChild on this window no
    // longer finds its buttons while its deletion is pending.
    m_workStack->removeWidget(page);
    page->hide();
    page->setParent(nullptr);
    page->deleteLater();
}

void frmMain::showMainPageWithoutConnecting()
{
    showConnectedTab(MainPages::MainTab);
}

void frmMain::switchTab(int page, bool connect)
{
    const MainPages::Page* spec = MainPages::page(page);
    // The company page's own closing may ask for the main page while a switch runs.
    if (!spec || page == m_currentTab || m_changingTab)
        return;
    m_changingTab = true;
    if (m_currentTab == MainPages::CompanyTab) {
        // Leaving the company page closes it and the shared connection with
        // it, so the next page opens on a fresh connection.
        closePage(m_page);
        m_page = nullptr;
        // The connection is reset only after the company page is closed.
        windowSession().DbConnection.reset();
    }
    // A QPointer reads null if the previous page is deleted during the switch.
    QPointer<QWidget> previous = m_page;
    // With connect true, the switch tries to connect. Otherwise the main tab always counts as
    // connected and any other tab only when a connection already exists. For example,
    // switchTab(CompanyTab, false) with no connection falls back to the main page.
    const bool connected = connect ? Connection::ConnectDatabase(windowSession())
                                   : page == MainPages::MainTab || windowSession().DbConnection != nullptr;
    if (connected) {
        Picture2->setVisible(true);
        QWidget* w = nullptr;
        if (page != MainPages::MainTab) {
            // Set before the page loads: the company page's load puts its own.
            setWindowTitle(appState().AppTitle + spec->caption);
            w = MainPages::create(*spec, Picture2);
        }
        // w is null for the main tab, and also when MainPages::create made no page.
        if (w) {
            m_page = w;
            if (!spec->statusText.isEmpty())
                StatusBar1->setStext(spec->statusText);
            Picture1->hide();
            fillWith(w, m_backColor);
            m_workStack->addWidget(w);
            m_workStack->setCurrentWidget(w);
            w->show();
        } else {
            // The main page, asked for or in place of a page that could not be made.
            m_page = nullptr;
            Picture1->show();
            setWindowTitle(appState().AppTitle);
            page = MainPages::MainTab;
        }
    } else {
        // The main page shows; marking the asked tab would make its button
        // do nothing on the next click.
        m_page = nullptr;
        page = MainPages::MainTab;
    }
    // The old page is closed only once the new one is in place.
    if (previous && previous != m_page)
        closePage(previous);
    if (!m_page)
        m_workStack->setCurrentWidget(m_mainPage);
    // The menus and tab colours follow the page actually shown, which may be the main tab in place
    // of the one asked for.
    SetupTabMenus(page);
    m_currentTab = page;
    m_changingTab = false;
}

void frmMain::SetupTabMenus(int page)
{
    for (const MainPages::Page& p : MainPages::table()) {
        if (QAbstractButton* b = button(p.button)) {
            QPalette pal = b->palette();
            // The current tab's button is green, and every other tab button takes the window's own
            // button colour.
            pal.setColor(QPalette::Button, p.tab == page ? kCurrentPage : palette().color(QPalette::Button));
            b->setPalette(pal);
        }
    }
    // Each change may set the visibility, the caption, both or neither. Items the menu lacks are
    // skipped.
    for (const TabMenus::Change& c : TabMenus::forPage(page)) {
        QAction* a = menuItem(c.item);
        if (!a)
            continue;
        if (c.visible)
            a->setVisible(*c.visible);
        if (c.caption)
            a->setText(*c.caption);
    }
}

void frmMain::cmdMainForm_Click()
{
    ChangeTab(MainPages::MainTab);
}

bool frmMain::runCommand(const QString& name)
{
    return m_commands->run(name);
}

void frmMain::wireCommands()
{
    // The menu items run their commands as the menu table says.
    for (const MainCommands::Command& c : MainCommands::table()) {
        const QString name = c.name;
        // The name is captured by value, so each connection runs its own command.
        auto run = [this, name] { m_commands->run(name); };
        // A button of that name gets the click. Failing that, a label of that name gets
        // linkActivated.
        if (QAbstractButton* b = button(name))
            connect(b, &QAbstractButton::clicked, this, run);
        else if (auto* l = findChild<QLabel*>(name))
            connect(l, &QLabel::linkActivated, this, run);
    }
    // cmdNewPay is the window's cancel button: Esc runs it while it can be
    // seen (not on a list page, whose page hides the bar it sits on).
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setObjectName(QStringLiteral("escNewPay"));
    connect(esc, &QShortcut::activated, this, [this] {
        const QAbstractButton* b = button(QStringLiteral("cmdNewPay"));
        // isVisibleTo(this) is false while the bar holding cmdNewPay is hidden, even though the
        // button itself is not.
        if (b && b->isVisibleTo(this))
            m_commands->run(QStringLiteral("cmdNewPay"));
    });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The work area is hidden before the connection is dropped.
    Picture2->hide();
    if (windowSession().DbConnection) {
        windowSession().DbConnection.reset();
        // The title goes back to the fixed text once the connection is gone.
        setWindowTitle(QStringLiteral("Inventory System"));
    }
    // A minimized window's geometry is not saved, so the values stored before stay.
    if (!isMinimized())
        MainPlacement::fromPixels(QRect(pos(), size()), twipsPerPixel()).save();
    event->accept();
    // The program is asked to exit with code 0 once the close is accepted.
    programExit().exit(0);
}
