#pragma once
#include "documents/editor/documentbalance.h"
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentservices.h"
#include "documents/payments/paymentmode.h"
#include "documents/editor/standingcheck.h"
#include <QString>
#include <QVariantMap>

class Database;
struct Session;

// The payment editor's logic without widgets: the shared editor configured
// for one payment mode plus what only payments have — the empty row of a
// payment without rows, the row made for the document a new payment is
// opened for, the party locked once a row holds a document, the totals of
// the rows and the deposit, documents chosen through the document picker,
// and the outputs by the mode's table kind. Its save re-reads what the
// documents it pays stand at now (PaymentStanding, StandingCheck) and
// writes the balance of every document it paid or pays (DocumentBalance).
class PaymentEditor {
public:
    // The kind's captions and defaults live in the settings file at iniPath.
    PaymentEditor(const QString& mode, Database& db, const Session& session, DocumentServices& services,
                  const QString& iniPath);

    DocumentEditor& editor() { return m_editor; }
    const PaymentMode& mode() const { return m_mode; }
    // The load; a new payment made for one document (request.document above
    // 0) starts with that document's row, its open balance applied.
    bool load(const EditorRequest& request);
    DocumentEditor::SaveResult save();
    bool close() { return m_editor.close(); }

    bool partyLocked() const;
    QString statusText() const { return m_status; }
    void setStatusText(const QString& text) { m_status = text; }
    // A row added with New item waits for the save (Esc does nothing).
    bool rowPending();

    // Runs the totals (when their guard is open); false when they failed.
    bool recalc();
    // A header box's text typed by the user (the kind combo is KindBox).
    void boxEdited(int box, const QString& text);
    // Leaving a box: its text takes the box's rules; true when it beeped.
    bool boxLeft(int box);
    // A grid cell was edited (row of the rows, field by name).
    void cellEdited(int row, const QString& field);
    void setTemplateOption(bool on);

    // Rows.
    int newItem();
    bool deleteRow();
    // A document through the document picker: the invoice button (invoices
    // or receiving lists) or the orders button (sale or purchase orders).
    bool chooseDocument(bool orders);

    // The party.
    bool pickParty();
    bool partyTyped(const QString& number);

    // Outputs of the stored payment, by the mode's table kind. Print and
    // preview do nothing for a payment without party; false then.
    bool print();
    bool preview();
    void email();
    void editTemplate();
    // The print options in the mode's section; the captions follow them.
    void options();

private:
    void afterLoad();
    // Inside the save's transaction, after the standing check.
    bool writeBalances();
    void creditCaption();
    qint32 partyKey();
    QVariantMap document(const QString& view, qint32 key);
    void fillRow(int row, const QVariantMap& document, const QString& rowKind);
    void documentApplied();
    bool output(DocumentServices::Output what);

    const PaymentMode& m_mode;
    DocumentServices& m_services;
    StandingCheck m_standing;   // before the editor, whose save holds its steps
    DocumentEditor m_editor;
    EditorRequest m_request;
    QString m_status;
    bool m_locked = false;
    QList<DocumentBalance::Document> m_stored;   // what the payment applied to when loaded
};
