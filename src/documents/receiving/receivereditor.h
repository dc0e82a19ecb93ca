#pragma once
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentservices.h"
#include "documents/editor/editorcommands.h"
#include "documents/editor/standingcheck.h"
#include <QString>

class Database;
struct Session;

// The receiving list's logic without widgets: the shared editor configured
// for receiving lists plus what only they have — the landed cost after
// every change, the strip that follows the current line (ordered, received
// before, order price), the paid sum and the vendor locked once paid, the
// serial column, the copy of a purchase order's lines with what is still
// to receive, and the commands of its buttons.
class ReceiverEditor {
public:
    // The kind's captions and defaults live in the settings file at iniPath.
    ReceiverEditor(Database& db, const Session& session, DocumentServices& services, const QString& iniPath);

    DocumentEditor& editor() { return m_editor; }
    bool load(const EditorRequest& request) { return m_editor.load(request); }
    DocumentEditor::SaveResult save() { return m_editor.save(); }
    bool close() { return m_editor.close(); }

    // The paid box (empty when nothing was paid) and whether it shows an
    // amount: then the vendor's button and number box are locked.
    QString paidText() const { return m_paid; }
    bool paid() const { return m_isPaid; }
    QString statusText() const { return m_status; }
    // The tax-rate box takes input only while "Calc Tax" is on.
    bool taxRateEnabled();
    // The serial column of the grid.
    bool serialShown() const { return m_serialShown; }
    // The heading of a line field's grid column: the label captions until
    // the grid is laid out again, its fixed captions afterwards.
    QString gridCaption(const QString& field);
    // The strip under the grid, from the current line: ordered, received
    // before and the order price (empty without a current line).
    QString orderedText();
    QString receivedBeforeText();
    QString orderPriceText();

    // The totals and landed costs (when their guard is open).
    bool recalc();
    // A header box typed by the user: 11 to 19 recompute, any box marks the list changed.
    void boxEdited(int box, const QString& text);
    // Check boxes 0 "Calc Tax", 1 "Tax shipping", 2 "Serial #"; a key press
    // (byMouse false) does not show or hide the serial column.
    void checkClicked(int index, bool on, bool byMouse);
    // The line commands and the outputs every party's document shares.
    EditorCommands& commands() { return m_commands; }
    void cellEdited(int row, const QString& field) { m_commands.cellEdited(row, field); }

    // The vendor through the picker (dropping the purchase-order link when
    // the vendor changes), or by the number typed in its box (keeping it).
    bool pickVendor();
    bool vendorTyped(const QString& number);

    // "P&Order #": ties the list to a purchase order chosen in the document
    // picker and, on Yes, replaces its lines with the order's, each with what
    // is still to receive. The replaced lines leave the database at the save.
    bool fromPurchaseOrder();

    // The print options; the open list takes the captions and tax settings
    // they leave, its grid is laid out again and the totals recomputed.
    void options();
    // The vendor payments applied to the list; a saved payment reads the paid sum again.
    void showPayments();

private:
    void afterLoad();
    void readPaid();
    void setOrderLink(qint32 key, const QString& number);
    void layOutGrid();
    QString lineText(const char* field, bool amount);
    // What each order line stands open at now, for the save's check.
    bool readOpenQuantities(bool lock, QList<StandingCheck::Item>* items);

    DocumentServices& m_services;
    StandingCheck m_standing;   // before the editor, whose save holds its steps
    DocumentEditor m_editor;
    EditorCommands m_commands;
    QString m_paid;
    bool m_isPaid = false;
    QString m_status;
    bool m_serialShown = false;
    bool m_fixedCaptions = false;
    // The number the lines were loaded under: those stored lines are this
    // list's, left out of what was received before.
    QString m_loadedNumber;
};
