#include "documents/editor/editorwindow.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/lineeditor.h"
#include <QKeyEvent>

EditorWindow::EditorWindow(DocumentEditor& editor, QWidget* parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setWindowTitle(editor.kind().caption);
    publishOutcome();
}

void EditorWindow::publishOutcome()
{
    m_editor.outcome().publish(*this, m_editor.kind());
}

bool EditorWindow::mayClose()
{
    if (m_closing)
        return true;
    if (!m_editor.close())
        return false;
    m_closing = true;
    publishOutcome();
    return true;
}

void EditorWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (!m_editor.lineEditor().lineAdded())
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EditorWindow::reject()
{
    if (mayClose())
        QDialog::reject();
}
