#pragma once
#include <QString>

class Database;
class QWidget;

// The Export command of the customer, vendor and product lists and what
// the import shares with it: the file dialogs of the main window's
// common-dialog control, the replace question and the export itself.
namespace CardCsvCommands {

// The file dialog of the main window's common-dialog control (when the
// owner sits in the main window) for the comma-separated exports and the
// import: Excel-file filter, the data folder, the proposed name; the chosen
// path, or "" after Cancel. A save dialog leaves the replace question to
// confirmReplace, so it is asked once.
QString chooseFile(QWidget* owner, bool save, const QString& title, const QString& filter, const QString& fileName);
// True when the file is missing, or the user answers Yes to replacing it.
bool confirmReplace(const QString& path);

// Exports every row of the kind's table on db (none: nothing happens) to a
// file the user chooses.
void exportList(Database* db, const QString& regim, QWidget* owner);

// The export's text for the kind: the header, CR LF, the rows and one more
// CR LF. False (errors kept on the connection) when the rows cannot be read.
bool exportText(Database& db, const QString& regim, QString* text);

}
