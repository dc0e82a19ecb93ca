/*
 * Wraps the LineEditor's line operations so that each one that may change the lines is followed by
 * the totals callback, whose bool result is ignored. cellEdited and pickProduct always run the
 * totals; deleteLine, keyF4 and doubleClick run them only when the LineEditor reports success;
 * newItem never does. Outputs are passed to DocumentServices with the kind's word and the
 * document's key.
 */
#include "documents/editor/editorcommands.h"
#include "app/db/rowset.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentkind.h"
#include "documents/editor/lineeditor.h"

EditorCommands::EditorCommands(DocumentEditor& editor, DocumentServices& services, std::function<bool()> totals)
    : m_editor(editor)
    , m_services(services)
    , m_totals(std::move(totals))
{
}

void EditorCommands::cellEdited(int row, const QString& field)
{
    LineEditor& l = m_editor.lineEditor();
    if (field == QLatin1String("ProductCode"))
        l.codeEdited(row);
    else if (field == QLatin1String("Taxable"))
        l.normaliseTaxable(row);
    // Other fields only recount the totals.
    m_totals();
}

bool EditorCommands::pickProduct(bool onNewLineRow)
{
    const bool taken = m_editor.lineEditor().pickProduct(onNewLineRow, m_editor.number());
    // The totals run even when no product was taken.
    m_totals();
    return taken;
}

bool EditorCommands::deleteLine()
{
    if (!m_editor.lineEditor().deleteCurrent())
        return false;
    m_totals();
    return true;
}

bool EditorCommands::keyF4(int row, const QString& field, bool onNewLineRow)
{
    if (!m_editor.lineEditor().keyF4(row, field, onNewLineRow, m_editor.number()))
        return false;
    m_totals();
    return true;
}

bool EditorCommands::doubleClick(int row, const QString& field, bool onNewLineRow)
{
    if (!m_editor.lineEditor().doubleClick(row, field, onNewLineRow, m_editor.number()))
        return false;
    m_totals();
    return true;
}

int EditorCommands::newItem()
{
    // No totals run here.
    return m_editor.lineEditor().newItem(m_editor.number());
}

bool EditorCommands::printStored(DocumentServices::Output what)
{
    // A document without a party has nothing to print.
    if (m_editor.partyKey() == 0)
        return false;
    RowSet& lines = m_editor.lines();
    // Remembered before the output, then restored if still in range. For example, row 3 of 5 lines
    // comes back; if the lines drop to 2, the bookmark is left as the output set it.
    const int row = lines.hasCurrent() ? lines.bookmark() : -1;
    send(what);
    if (row >= 0 && row < lines.rowCount())
        lines.setBookmark(row);
    return true;
}

void EditorCommands::send(DocumentServices::Output what)
{
    // No party check here, unlike printStored.
    m_services.output(what, m_editor.kind().word, m_editor.key());
}
