/*
 * Builds the print preview dialog from three parts: a tool strip (export, zoom, page navigation,
 * print, email, close), a scroll area showing one rendered page, and a status strip with the
 * record and page size labels. The window owns its PreviewLogic and leaves every decision to it,
 * showing only what refresh and updatePageBox read back. A large batch is laid out by a
 * zero-interval timer that calls the logic in kSlice portions until the logic reports it is done,
 * and the page count grows as this goes on. The page setup panel is reached through a hook kept in
 * a function-local static, which installPageSetupPanel replaces.
 */
#include "printing/ui/previewwindow.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Sizes in the logic are in twips, 1440 to the inch; they become pixels through dpi().
constexpr double kTwipsPerInch = 1440.0;
// The layout of a large batch gives way to the user this often.
constexpr std::chrono::milliseconds kSlice(15);

// The desktop's printer icon; where the theme has none, a printer drawn here
// (the style's own icons hold no printer, and a disk would say "save").
QIcon printIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("document-print"));
    if (!themed.isNull())
        return themed;
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);      // the sheet going in
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(1, 5, 13, 6);     // the body
    p.setBrush(Qt::white);
    p.drawRect(4, 9, 7, 5);      // the sheet coming out
    p.end();
    return QIcon(pm);
}

PreviewWindow::PageSetupHook& pageSetupPanel()
{
    // As a function-local static, the hook is shared by every window and stays empty until it is
    // installed.
    static PreviewWindow::PageSetupHook panel;
    return panel;
}
}

PreviewWindow::PageSetupHook PreviewWindow::installPageSetupPanel(PageSetupHook panel)
{
    // Returns the previous hook so a caller can restore it.
    PageSetupHook old = std::move(pageSetupPanel());
    pageSetupPanel() = std::move(panel);
    return old;
}

PreviewWindow::PreviewWindow(std::unique_ptr<PreviewLogic> logic, QWidget* parent)
    : QDialog(parent), m_logic(std::move(logic))
{
    // The object name marks template previews. Only template previews get the Print Options button
    // and the wider opening size.
    setObjectName(m_logic->isTemplate() ? QStringLiteral("frmPreviewNew") : QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    buildControls();
    const double twipsWide = m_logic->isTemplate() ? 9672 : 8700;
    // Converts the opening size from twips to pixels. At 96 dpi a template preview starts at 9672
    // * 96 / 1440 = 644 by 6156 * 96 / 1440 = 410 pixels, and any other preview at 580 by 410.
    // fitToScreen may then enlarge the window.
    resize(int(twipsWide * dpi() / kTwipsPerInch), int(6156 * dpi() / kTwipsPerInch));
    m_slices = new QTimer(this);
    // With an interval of 0, a slice runs each time the event loop comes round, so user input is
    // handled between slices.
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &PreviewWindow::layoutSlice);
    // The first page is rendered before fitToScreen, which returns early without a page pixmap to
    // measure.
    refresh();
    fitToScreen();
    if (!m_logic->layoutFinished())
        m_slices->start();
}

PreviewWindow::~PreviewWindow()
{
    // The controls outlive this part of the window while they are torn
    // down; a focus change then must not reach the logic that is gone.
    m_slices->stop();
    // Every connection from a child to this window, including the lambdas that use this as their
    // context, is cut before the base class destroys the children.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

QSize PreviewWindow::openingSize(const QSize& page, const QSize& chrome, const QRect& available)
{
    // Room is left for the window's frame and title bar, which resize() does not count.
    const QSize room = available.size() - QSize(16, 48);
    const QSize wanted = page + chrome;
    // Each side is the smaller of wanted and room, but at least 1. Example: an available area of
    // 1920 by 1040 leaves room of 1904 by 992. A page of 800 by 1100 plus chrome of 20 by 60 wants
    // 820 by 1160 and gets 820 by 992.
    return {std::max(1, std::min(wanted.width(), room.width())), std::max(1, std::min(wanted.height(), room.height()))};
}

void PreviewWindow::fitToScreen()
{
    // The owner's screen is used when there is an owner, so the preview is sized for the screen
    // its owner is on. With no screen or no rendered page, the size does not change.
    QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
    if (!on || m_doc->pixmap().isNull())
        return;
    const int frame = 2 * m_cont->frameWidth();
    // Chrome is everything around the page. Across, that is the vertical scroll bar and the frame.
    // Down, it is the tool and status strips (the layout's height less the scroll area's), the
    // horizontal scroll bar and the frame.
    const QSize chrome(m_cont->verticalScrollBar()->sizeHint().width() + frame,
                       layout()->sizeHint().height() - m_cont->sizeHint().height()
                           + m_cont->horizontalScrollBar()->sizeHint().height() + frame);
    const QSize size = openingSize(m_doc->size(), chrome, on->availableGeometry());
    // The window only grows here; it never shrinks below the size set in the constructor.
    resize(std::max(size.width(), width()), std::max(size.height(), height()));
}

double PreviewWindow::dpi() const
{
    // A non-positive logical dpi falls back to 96, so the twip conversions never divide by zero.
    return logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

QToolButton* PreviewWindow::toolButton(const QString& name, const QString& tip, const QIcon& icon)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(icon);
    b->setAutoRaise(true);
    return b;
}

void PreviewWindow::buildControls()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("picControl"));
    auto* top = new QHBoxLayout(strip);
    top->setContentsMargins(4, 2, 4, 2);

    m_export = new QPushButton(QStringLiteral("&Export to html"), strip);
    m_export->setObjectName(QStringLiteral("cmdExport"));
    m_export->setAutoDefault(false);
    top->addWidget(m_export);

    auto* view = new QLabel(QStringLiteral("Zoom"), strip);
    view->setObjectName(QStringLiteral("lblView"));
    top->addWidget(view);
    m_zoom = new QComboBox(strip);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    // Typed digits are the zoom typed: no completion turns "5" into "50".
    m_zoom->setCompleter(nullptr);
    m_zoom->addItems(PreviewLogic::zoomEntries());
    m_zoom->setCurrentText(QStringLiteral("100"));
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));
    view->setBuddy(m_zoom);
    top->addWidget(m_zoom);

    const char* const navText[] = {"<<", "<", ">", ">>"};
    const char* const navTips[] = {"View first page", "View previous page", "View next page", "View last page"};
    for (int i = 0; i < 4; ++i) {
        m_nav[i] = new QToolButton(strip);
        m_nav[i]->setObjectName(QStringLiteral("cmdNavigate%1").arg(i));
        m_nav[i]->setText(QString::fromLatin1(navText[i]));
        m_nav[i]->setToolTip(QString::fromLatin1(navTips[i]));
        m_nav[i]->setAccessibleName(QString::fromLatin1(navTips[i]));
        top->addWidget(m_nav[i]);
        // The page box sits between the two backward buttons and the two forward buttons.
        if (i == 1) {
            m_page = new QLineEdit(strip);
            m_page->setObjectName(QStringLiteral("txtPage"));
            m_page->setAlignment(Qt::AlignCenter);
            m_page->setMaximumWidth(90);
            m_page->setAccessibleName(QStringLiteral("Page"));
            top->addWidget(m_page);
        }
    }
    top->addStretch();
    QStyle* s = style();
    if (m_logic->isTemplate()) {
        m_printOptions = toolButton(QStringLiteral("cmdPrintOptions"), QStringLiteral("Print Options"),
                                    s->standardIcon(QStyle::SP_FileDialogDetailedView));
        top->addWidget(m_printOptions);
        // Filled by the page setup panel once it is installed.
        m_printOptions->setEnabled(bool(pageSetupPanel()));
        connect(m_printOptions, &QToolButton::clicked, this, &PreviewWindow::printOptions);
    }
    m_print = toolButton(QStringLiteral("cmdPrint"), QStringLiteral("Print"), printIcon());
    m_email = toolButton(QStringLiteral("cmdEmail"), QStringLiteral("Send Email"),
                         s->standardIcon(QStyle::SP_ArrowForward));
    m_close = toolButton(QStringLiteral("cmdClose"), QStringLiteral("Exit"), s->standardIcon(QStyle::SP_DialogCloseButton));
    top->addWidget(m_print);
    top->addWidget(m_email);
    top->addWidget(m_close);
    // Export and email are shown or hidden together.
    const bool exports = m_logic->offersExport();
    m_export->setVisible(exports);
    m_email->setVisible(exports);

    m_cont = new QScrollArea(this);
    m_cont->setObjectName(QStringLiteral("picCont"));
    m_cont->setAlignment(Qt::AlignCenter);
    m_cont->setBackgroundRole(QPalette::Dark);
    // The label is created without a parent; setWidget makes the scroll area its owner.
    m_doc = new QLabel;
    m_doc->setObjectName(QStringLiteral("picDoc"));
    m_doc->setAutoFillBackground(true);
    m_cont->setWidget(m_doc);

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("picCmd"));
    auto* bottom = new QHBoxLayout(status);
    bottom->setContentsMargins(4, 0, 4, 0);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8.4);
    m_record = new QLabel(PreviewLogic::recordText(), status);
    m_record->setObjectName(QStringLiteral("lblRecord"));
    m_record->setFont(small);
    m_pageSize = new QLabel(m_logic->pageSizeText(), status);
    m_pageSize->setObjectName(QStringLiteral("lblPageSize"));
    m_pageSize->setFont(small);
    bottom->addWidget(m_record);
    bottom->addWidget(m_pageSize);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(m_cont, 1);
    layout->addWidget(status);

    connect(m_export, &QPushButton::clicked, this, [this] { m_logic->exportHtml(this); });
    connect(m_email, &QToolButton::clicked, this, [this] { m_logic->email(); });
    connect(m_print, &QToolButton::clicked, this, [this] {
        m_logic->print(this);
        // The page box and navigation buttons are read from the logic again after printing
        // returns.
        updatePageBox();
    });
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    // activated fires only when the user picks from the list, so setting the text in code, as
    // reload does, does not zoom again.
    connect(m_zoom, &QComboBox::activated, this, &PreviewWindow::chooseZoom);
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this, &PreviewWindow::typeZoom);
    // Text left in the box without Enter is no zoom either: the box shows the one in use.
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { m_zoom->setEditText(m_logic->zoomText()); });
    connect(m_page, &QLineEdit::returnPressed, this, &PreviewWindow::typePage);
    connect(m_nav[0], &QToolButton::clicked, this, [this] { navigate(PreviewLogic::Nav::First); });
    connect(m_nav[1], &QToolButton::clicked, this, [this] { navigate(PreviewLogic::Nav::Previous); });
    connect(m_nav[2], &QToolButton::clicked, this, [this] { navigate(PreviewLogic::Nav::Next); });
    connect(m_nav[3], &QToolButton::clicked, this, [this] { navigate(PreviewLogic::Nav::Last); });
}

PreviewLogic::ViewArea PreviewWindow::viewArea() const
{
    // Converts pixels to twips. At 96 dpi k is 15, so a scroll area 600 pixels wide reports 9000
    // twips. Scroll bar sizes come from size hints, so they are counted even when the bars are
    // hidden.
    const double k = kTwipsPerInch / dpi();
    PreviewLogic::ViewArea a;
    a.width = m_cont->width() * k;
    a.height = m_cont->height() * k;
    a.scrollBarWidth = m_cont->verticalScrollBar()->sizeHint().width() * k;
    a.scrollBarHeight = m_cont->horizontalScrollBar()->sizeHint().height() * k;
    return a;
}

void PreviewWindow::refresh()
{
    // The current page is rendered at the current zoom and this window's dpi. The label is resized
    // to the image so the scroll area can scroll over it.
    const QImage page = m_logic->pages().pageImage(m_logic->currentPage(), m_logic->zoom(), dpi());
    m_doc->setPixmap(QPixmap::fromImage(page));
    m_doc->resize(page.size());
    updatePageBox();
}

void PreviewWindow::updatePageBox()
{
    // The growing page count never overwrites what the user is typing.
    if (!m_page->hasFocus() || !m_page->isModified())
        m_page->setText(m_logic->pageBoxText());
    // Each navigation button's enabled state comes straight from the logic's nav state.
    const auto n = m_logic->navState();
    m_nav[0]->setEnabled(n.first);
    m_nav[1]->setEnabled(n.previous);
    m_nav[2]->setEnabled(n.next);
    m_nav[3]->setEnabled(n.last);
}

void PreviewWindow::chooseZoom(int index)
{
    // Only a zoom that the logic reports as a change re-renders the page and scrolls it back to
    // the top.
    if (m_logic->chooseZoom(m_zoom->itemText(index), viewArea()))
        zoomChanged();
}

void PreviewWindow::typeZoom()
{
    // A list entry typed out whole ("fit page") is that entry.
    const int entry = m_zoom->findText(m_zoom->currentText().trimmed(), Qt::MatchFixedString);
    // A matched entry goes through chooseZoom, like a pick from the list. Other text is parsed by
    // typeZoom, and an empty result from it means the zoom did not change.
    const bool changed = entry >= 0 ? m_logic->chooseZoom(m_zoom->itemText(entry), viewArea())
                                    : m_logic->typeZoom(m_zoom->currentText()).has_value();
    // An entry that is no zoom gives way to the zoom in use.
    m_zoom->setEditText(m_logic->zoomText());
    if (changed)
        zoomChanged();
}

// A new zoom shows the page from its top-left corner.
void PreviewWindow::zoomChanged()
{
    refresh();
    m_cont->horizontalScrollBar()->setValue(0);
    m_cont->verticalScrollBar()->setValue(0);
}

void PreviewWindow::typePage()
{
    const bool moved = m_logic->typePage(m_page->text());
    // Clearing the modified flag lets updatePageBox overwrite the box again, even while the box
    // keeps focus.
    m_page->setModified(false);
    if (moved)
        refresh();
    else
        updatePageBox();
}

void PreviewWindow::navigate(PreviewLogic::Nav nav)
{
    m_logic->navigate(nav);
    refresh();
}

void PreviewWindow::layoutSlice()
{
    // The logic lays out pages for at most kSlice and returns false once the layout is complete.
    // The page box is updated after every slice so the page count grows.
    if (!m_logic->layoutSlice(kSlice))
        m_slices->stop();
    updatePageBox();
}

void PreviewWindow::printOptions()
{
    // Does nothing when no panel hook is installed.
    if (auto& panel = pageSetupPanel())
        panel(*this);
}

void PreviewWindow::reload()
{
    // Slicing stops first so that no slice runs while the logic reloads.
    m_slices->stop();
    if (!m_logic->reload()) {
        // The pages stay as they were.
        refresh();
        return;
    }
    // After a successful reload, the zoom text and page size label are read from the logic again,
    // the page is rendered, and slicing restarts if the layout is unfinished.
    m_zoom->setCurrentText(m_logic->zoomText());
    m_pageSize->setText(m_logic->pageSizeText());
    refresh();
    if (!m_logic->layoutFinished())
        m_slices->start();
}
