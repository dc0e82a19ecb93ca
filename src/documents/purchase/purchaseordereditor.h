#pragma once
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentservices.h"
#include "documents/editor/editorcommands.h"
#include <QString>

class Database;
struct Session;

// The purchase order's logic without widgets: the shared editor configured
// for purchase orders plus what only orders have — the received sum and
// the date of the last receipt, the paid sum, the vendor locked once goods
// were received or paid for, the order's totals rules (discount rounded to
// cents, taxable only for "Y"), and the commands of its buttons.
class PurchaseOrderEditor {
public:
    // The kind's captions and defaults live in the settings file at iniPath.
    PurchaseOrderEditor(Database& db, const Session& session, DocumentServices& services, const QString& iniPath);

    DocumentEditor& editor() { return m_editor; }
    bool load(const EditorRequest& request) { return m_editor.load(request); }
    DocumentEditor::SaveResult save() { return m_editor.save(); }
    bool close() { return m_editor.close(); }

    // Box 18: the receiving lists' total (a new order: its PaidAmount).
    QString receivedText() const { return m_received; }
    QString paidText() const { return m_paid; }
    bool vendorLocked() const { return m_vendorLocked; }
    QString statusText() const { return m_status; }
    // The tax-rate box is enabled exactly while "Calc Tax" is on.
    bool taxRateEnabled();

    // Runs the totals (when their guard is open).
    bool recalc();
    // A box's text typed by the user: amounts recompute, the rest marks the order changed.
    void boxEdited(int box, const QString& text);
    // "Calc Tax" (CalcTax) or "Tax shipping" (TaxShipping) clicked.
    void checkClicked(const QString& column, bool on);
    // The line commands and the outputs every party's document shares.
    EditorCommands& commands() { return m_commands; }
    void cellEdited(int row, const QString& field) { m_commands.cellEdited(row, field); }

    // The vendor through the picker, or by the number typed in its box.
    bool pickVendor();
    bool vendorTyped(const QString& number);

    // Print and preview work on a stored order with a vendor; false when
    // nothing was sent.
    bool print() { return m_commands.printStored(DocumentServices::Output::Print); }
    bool preview() { return m_commands.printStored(DocumentServices::Output::Preview); }
    void email() { m_commands.send(DocumentServices::Output::Email); }
    void editTemplate() { m_commands.send(DocumentServices::Output::Template); }
    // The print options; the open order takes the captions and tax settings
    // they leave and is recomputed.
    void options();
    // The receiving lists made from the order.
    void showReceived();
    // The vendor payments applied to it; a saved payment reads the paid sum again.
    void showPayments();

private:
    void afterLoad();
    void readPaid();

    DocumentServices& m_services;
    DocumentEditor m_editor;
    EditorCommands m_commands;
    QString m_received;
    QString m_paid;
    QString m_status;
    bool m_vendorLocked = false;
};
