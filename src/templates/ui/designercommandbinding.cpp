/*
 * Wires the designer window's menu items, found by object name, to element commands, the element
 * clipboard and deletion. A command that reports a change redraws the selected element. Radio-like
 * groups check only the clicked item. The Paste item is enabled only while the clipboard holds
 * something copied from the current design. The binding is parented to the window, so install's
 * result is owned by it.
 */
#include "templates/ui/designercommandbinding.h"
#include "templates/ui/barcodeproperties.h"
#include "templates/ui/frmnewproperties.h"
#include <QAction>

namespace {

// The kind words of the kind menus' own Cut, Copy and Delete items.
const QStringList kKindItems{QStringLiteral("Label"), QStringLiteral("Field"), QStringLiteral("Shape"),
                             QStringLiteral("Image"), QStringLiteral("BarCode"), QStringLiteral("Line")};

}

DesignerCommandBinding* DesignerCommandBinding::install(frmNewProperties& window)
{
    // The window, as QObject parent, owns and deletes the returned binding.
    return new DesignerCommandBinding(window);
}

DesignerCommandBinding::DesignerCommandBinding(frmNewProperties& window)
    : QObject(&window), m_window(window), m_dialog(&window), m_commands(window.design(), m_dialog),
      m_clipboard(window.design())
{
    setObjectName(QStringLiteral("designerCommands"));
    // The Font items of the three menus all run the same command on the selection.
    for (const char* item : {"mnuFont", "mnuFontData", "mnuFontBarCode"})
        on(QString::fromLatin1(item), [this] { redrawSelected(m_commands.font()); });
    for (const char* item : {"mnuBackColor", "mnuBackColorData"})
        on(QString::fromLatin1(item), [this] { redrawSelected(m_commands.backColor()); });
    on(QStringLiteral("mnuShapeColor"), [this] { redrawSelected(m_commands.shapeColor()); });
    on(QStringLiteral("mnuLineColor"), [this] { redrawSelected(m_commands.lineColor()); });
    on(QStringLiteral("mnuLoadPicture"), [this] { redrawSelected(m_commands.loadPicture()); });
    on(QStringLiteral("mnuBarCodeProperties"), [this] {
        TemplateDesign& design = m_window.design();
        if (design.selected)
            redrawSelected(BarcodeProperties::edit(design, *design.selected, &m_window));
    });

    // Each align group is walked only for its first three items, and n is the align option passed
    // on. The lambdas capture the list by value, so it outlives the constructor.
    for (const QStringList& group : {frmNewProperties::alignItems(false), frmNewProperties::alignItems(true)})
        for (int n = 0; n < 3; ++n)
            on(group.at(n), [this, group, n] {
                checkOne(group, n);
                redrawSelected(m_commands.align(n));
            });

    const QStringList kinds{QStringLiteral("mnuRectangle"), QStringLiteral("mnuRounded")};
    for (int n = 0; n < 2; ++n)
        on(kinds.at(n), [this, kinds, n] {
            checkOne(kinds, n);
            // The first item maps to shape kind 0 and the second to 4.
            redrawSelected(m_commands.shapeKind(n == 0 ? 0 : 4));
        });

    const QStringList& borders = frmNewProperties::widthItems(false);
    const QStringList& lines = frmNewProperties::widthItems(true);
    // The lines list is indexed by the borders count, so both width menus are walked in step.
    for (int n = 0; n < borders.size(); ++n) {
        on(borders.at(n), [this, borders, n] {
            checkOne(borders, n);
            // The nth item sets MinWidth + n; for example, the third item gives MinWidth + 2.
            redrawSelected(m_commands.borderWidth(ElementCommands::MinWidth + n));
        });
        on(lines.at(n), [this, lines, n] {
            checkOne(lines, n);
            redrawSelected(m_commands.lineWidth(ElementCommands::MinWidth + n));
        });
    }

    on(QStringLiteral("mnuCut"), [this] { cut(); });
    on(QStringLiteral("mnuCopy"), [this] { copy(); });
    on(QStringLiteral("mnuPaste"), [this] { paste(); });
    // Builds names such as "mnuCutLabel", so each kind menu's own items act like the shared ones.
    for (const QString& kind : kKindItems) {
        on(QStringLiteral("mnuCut") + kind, [this] { cut(); });
        on(QStringLiteral("mnuCopy") + kind, [this] { copy(); });
        on(QStringLiteral("mnuDelete") + kind, [this] { m_window.deleteCommand(); });
    }
    // Paste starts disabled and is enabled only after a copy succeeds.
    m_window.menuItem(QStringLiteral("mnuPaste"))->setEnabled(false);

    // New and a read replace the design the clipboard's source belongs to.
    connect(&window, &frmNewProperties::designWasReplaced, this, &DesignerCommandBinding::forgetClipboard);
}

void DesignerCommandBinding::on(const QString& item, std::function<void()> run)
{
    QAction* action = m_window.menuItem(item);
    // A missing item stops debug builds; release builds skip binding it.
    Q_ASSERT_X(action, "DesignerCommandBinding", qPrintable(item));
    if (action)
        m_window.onCommand(action, std::move(run));
}

void DesignerCommandBinding::redrawSelected(bool changed)
{
    // Redraws only when the command reports a change and something is still selected.
    if (changed && m_window.design().selected)
        m_window.elementChanged(*m_window.design().selected);
}

void DesignerCommandBinding::checkOne(const QStringList& group, int n)
{
    for (int i = 0; i < group.size(); ++i)
        m_window.menuItem(group.at(i))->setChecked(i == n);
}

void DesignerCommandBinding::copy()
{
    if (m_clipboard.copy())
        m_window.menuItem(QStringLiteral("mnuPaste"))->setEnabled(true);
}

void DesignerCommandBinding::cut()
{
    // Deletion waits on a successful copy, so a failed cut removes nothing.
    if (!m_clipboard.copy())
        return;
    m_window.menuItem(QStringLiteral("mnuPaste"))->setEnabled(true);
    m_window.deleteCommand();
}

void DesignerCommandBinding::paste()
{
    // Paste yields the new element's reference only on success, and that element is the one
    // redrawn.
    if (const auto ref = m_clipboard.paste())
        m_window.elementChanged(*ref);
}

void DesignerCommandBinding::forgetClipboard()
{
    // The clipboard's source design is gone, so its contents and Paste are dropped.
    m_clipboard.clear();
    m_window.menuItem(QStringLiteral("mnuPaste"))->setEnabled(false);
}
