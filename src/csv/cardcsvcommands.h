#pragma once
#include <QString>

class QWidget;

// The Export and Import commands of the customer, vendor and product lists:
// the file dialogs of the main window's common-dialog control, the
// questions, the export itself and the import window.
namespace CardCsvCommands {

// Exports every row of the kind's table to a file the user chooses.
void exportList(const QString& regim, QWidget* owner);
// Lets the user choose a file and stage it in the import window; true when
// the window was shown (the list then refreshes).
bool importList(const QString& regim, QWidget* owner);

// The export's text for the kind: the header, CR LF, the rows and one more
// CR LF. False (errors kept in the shared connection) when the rows cannot
// be read.
bool exportText(const QString& regim, QString* text);

}
