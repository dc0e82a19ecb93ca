/*
 * Builds the template preview's page setup panel as a child group box laid over the preview
 * window. Each toggle finds the window's existing panel by type, so one panel serves each window.
 * Showing fills the boxes from a PageSetupLogic built over the window logic's state and target,
 * then places the panel. An event filter on the window keeps the panel in place while it is shown.
 * OK hands the typed boxes to a new PageSetupLogic to store under the application's ini path,
 * hides the panel, reports a failed store and asks the window to lay its pages out again.
 */
#include "printing/ui/pagesetuppanel.h"
#include "app/core/appstate.h"
#include "app/core/appcontext.h"
#include "printing/ui/previewwindow.h"
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Room kept between the panel and the window's right edge, in pixels.
constexpr int kEdge = 8;
}

void PageSetupPanel::install()
{
    // Registers toggle as the hook the preview windows call from their Print Options button. A
    // window reads whether the hook is set only while building its controls, so windows built
    // before this call keep that button disabled.
    PreviewWindow::installPageSetupPanel(&PageSetupPanel::toggle);
}

void PageSetupPanel::toggle(PreviewWindow& window)
{
    // Only direct children are searched. The panel is created on the first toggle and reused after
    // that.
    auto* panel = window.findChild<PageSetupPanel*>(QString(), Qt::FindDirectChildrenOnly);
    if (!panel)
        panel = new PageSetupPanel(window);
    if (!panel->isHidden()) {
        panel->hide();
        return;
    }
    // Each show refreshes the boxes from the stored settings, so text left behind by a Cancel is
    // discarded. Raise puts the panel above the page area it overlaps.
    panel->showValues();
    panel->place();
    panel->show();
    panel->raise();
}

PageSetupPanel::PageSetupPanel(PreviewWindow& window)
    : QGroupBox(QStringLiteral("Print Options"), &window), m_window(window)
{
    setObjectName(QStringLiteral("frmPrintOptions"));
    setAutoFillBackground(true);
    build();
    hide();
    // Watching the window's events lets a resize move the panel back to the window's right edge.
    window.installEventFilter(this);
}

void PageSetupPanel::build()
{
    auto* grid = new QGridLayout;
    const auto addBox = [this, grid](const QString& name, const QString& caption) {
        const int row = grid->rowCount();
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(60);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), this), row, 2);
        return box;
    };
    m_top = addBox(QStringLiteral("txtTop"), QStringLiteral("Top margin"));
    m_left = addBox(QStringLiteral("txtLeft"), QStringLiteral("Left margin"));
    m_bottom = addBox(QStringLiteral("txtBottom"), QStringLiteral("Bottom margin"));
    m_right = addBox(QStringLiteral("txtRight"), QStringLiteral("Right margin"));
    // The right margin is only displayed, because okClicked never reads it. It is tinted with the
    // menu background so it looks different from the editable boxes.
    m_right->setReadOnly(true);
    QPalette menuColoured = m_right->palette();
    menuColoured.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    m_right->setPalette(menuColoured);

    auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
    auto* radios = new QVBoxLayout(orientation);
    const QString captions[] = {QStringLiteral("Portrait"), QStringLiteral("Landscape")};
    for (int i = 0; i < 2; ++i) {
        m_orientation[i] = new QRadioButton(captions[i], orientation);
        m_orientation[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        radios->addWidget(m_orientation[i]);
    }
    // Portrait is the default until showValues picks the stored orientation.
    m_orientation[0]->setChecked(true);

    m_wholeDoc = new QCheckBox(QStringLiteral("Fill whole page"), this);
    m_wholeDoc->setObjectName(QStringLiteral("chkWholeDoc"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    // Auto-default is off on both buttons, so neither becomes the enclosing dialog's default
    // button when it takes focus.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(orientation);
    layout->addWidget(m_wholeDoc);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &PageSetupPanel::okClicked);
    // Cancel only hides the panel; the next toggle overwrites whatever was typed.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
}

QLineEdit* PageSetupPanel::box(const QString& name) const
{
    // Looks up a margin box by its object name (txtTop, txtLeft, txtBottom or txtRight) and
    // returns nullptr for any other name.
    return findChild<QLineEdit*>(name);
}

void PageSetupPanel::showValues()
{
    // A temporary PageSetupLogic is built on each call, so the boxes reflect the current settings
    // rather than anything held by the panel.
    const PageSetupLogic::Boxes b =
        PageSetupLogic(m_window.logic().state(), m_window.logic().target()).current();
    m_top->setText(b.top);
    m_left->setText(b.left);
    m_bottom->setText(b.bottom);
    m_right->setText(b.right);
    // Index 1 is Landscape and index 0 is Portrait, matching the order of the captions.
    m_orientation[b.landscape ? 1 : 0]->setChecked(true);
    m_wholeDoc->setChecked(b.wholeDoc);
}

// Over the upper right of the page area, below the tool strip.
void PageSetupPanel::place()
{
    // adjustSize runs first so that width() is the panel's fitted width. Example: a window 900
    // wide and a panel 250 wide give x = 900 - 250 - 8 = 642. A window narrower than the panel
    // plus kEdge clamps x to 0. The top lines up with the picCont page area, or with 0 when no
    // such child is found.
    adjustSize();
    const QWidget* pageArea = m_window.findChild<QWidget*>(QStringLiteral("picCont"));
    const int top = pageArea ? pageArea->y() : 0;
    move(std::max(0, m_window.width() - width() - kEdge), top);
}

bool PageSetupPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the watched window matter, and only while the panel is shown; a hidden panel
    // is placed again by toggle. The event is always handed on to the base filter.
    if (watched == &m_window && event->type() == QEvent::Resize && !isHidden())
        place();
    return QGroupBox::eventFilter(watched, event);
}

void PageSetupPanel::okClicked()
{
    // b.right stays unset, because the right margin is read-only and is not passed to confirm.
    PageSetupLogic::Boxes b;
    b.top = m_top->text();
    b.left = m_left->text();
    b.bottom = m_bottom->text();
    b.landscape = m_orientation[1]->isChecked();
    b.wholeDoc = m_wholeDoc->isChecked();
    // confirm returns whether the values were written to the ini file.
    const bool stored = PageSetupLogic(m_window.logic().state(), m_window.logic().target()).confirm(appState().iniPath(), b);
    // The panel hides, and the window reloads, whether or not the store succeeded.
    hide();
    if (!stored)
        messages().error(QStringLiteral("The print options could not be saved in the settings file."));
    m_window.reload();
}
