#pragma once
#include "app/dialogs/commondlg.h"
#include "templates/elementcommands.h"
#include "templates/templateclipboard.h"
#include <QObject>
#include <functional>

class frmNewProperties;
class QAction;

// Binds the template designer's element menus and Edit menu to the element
// commands and the designer's clipboard, and draws what a command changed.
// Owned by the designer window.
class DesignerCommandBinding : public QObject {
    Q_OBJECT
public:
    // Binds the commands of a built designer window.
    static DesignerCommandBinding* install(frmNewProperties& window);

    explicit DesignerCommandBinding(frmNewProperties& window);

    const TemplateClipboard& clipboard() const { return m_clipboard; }

private:
    void on(const QString& item, std::function<void()> run);
    // Draws the selected element again after a command changed it.
    void redrawSelected(bool changed);
    // Checks item n of a group of menu items and unchecks the others.
    void checkOne(const QStringList& group, int n);
    void copy();
    void cut();
    void paste();
    void forgetClipboard();

    frmNewProperties& m_window;
    CommonDlg m_dialog;
    ElementCommands m_commands;
    TemplateClipboard m_clipboard;
};
