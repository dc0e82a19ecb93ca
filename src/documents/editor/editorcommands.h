#pragma once
#include "documents/editor/documentservices.h"
#include <QString>
#include <functional>

class DocumentEditor;

// The commands of an editor's buttons and grid that end the same way in
// every document of a party: the line commands, each followed by the
// editor's totals, and the outputs of the stored document.
class EditorCommands {
public:
    EditorCommands(DocumentEditor& editor, DocumentServices& services, std::function<bool()> totals);

    // A cell of the grid was edited (by its line field): a code is looked
    // up, a taxable mark normalised; then the totals.
    void cellEdited(int row, const QString& field);
    bool pickProduct(bool onNewLineRow);
    bool deleteLine();
    bool keyF4(int row, const QString& field, bool onNewLineRow);
    bool doubleClick(int row, const QString& field, bool onNewLineRow);
    int newItem();

    // Print or preview of the stored document, only when it has a party;
    // the current line stays current. False when nothing was sent.
    bool printStored(DocumentServices::Output what);
    // E-mail or the template designer of the stored document.
    void send(DocumentServices::Output what);

private:
    DocumentEditor& m_editor;
    DocumentServices& m_services;
    std::function<bool()> m_totals;
};
