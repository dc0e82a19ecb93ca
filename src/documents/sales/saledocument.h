#pragma once
#include "documents/editor/documenteditor.h"
#include "documents/editor/documentservices.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Database;
struct Session;

// The logic of the sale-document editor (an invoice or a sale order) on
// the shared editor machinery: what it adds to the shared load (the paid
// and sold sums, the customer lock and the status text, the price taken
// from the extension), the totals, the header and line events, the stock
// check, the customer, the sale-order import, the paid and sold windows,
// the outputs and the options. Its window only shows it.
class SaleDocument {
public:
    // The kind's captions and defaults live in the settings file at iniPath.
    SaleDocument(const QString& kind, Database& db, const Session& session, DocumentServices& services,
                 const QString& iniPath);
    ~SaleDocument();
    SaleDocument(const SaleDocument&) = delete;
    SaleDocument& operator=(const SaleDocument&) = delete;

    bool load(const EditorRequest& request);
    DocumentEditor& editor() { return *m_editor; }
    const QString& kind() const { return m_kind; }
    bool isOrder() const;

    // What the window shows besides the bound boxes.
    QString paidText() const { return m_paidText; }
    // The sold box: a stored order only.
    std::optional<QString> soldText() const { return m_soldText; }
    QString statusText() const { return m_status; }
    bool hidePayment() const;
    bool priceFromExtension() const { return m_priceFromExtension; }
    // The serial column follows "Serial #".
    bool serialShown() const;
    // The tax rate box takes input only while "Calc Tax" is on.
    bool taxRateEnabled() const;
    // The caption of a label as the settings give it (label 1 by kind).
    QString caption(int label) const;
    // The extension column's format: the amount format at load, "0.00" once
    // the options dialog has laid the grid out again.
    QString extensionFormat() const { return m_extensionFormat; }

    // Header events.
    void boxEdited(int box, const QString& text);
    // Leaving a box (a number box beeps for a text that is no number); true when it beeped.
    bool boxLeft(int box);
    // Check boxes 0 "Calc Tax", 1 "Tax shipping", 2 "Serial #".
    void checkBoxClicked(int index, bool on);
    void setPriceFromExtension(bool on);
    void setTemplateOption(bool on);

    // The customer.
    bool pickCustomer();
    void customerNumberLeft(const QString& text);

    // Lines (row of the line row set, field by name).
    void cellEdited(int row, const QString& field);
    void newItem();
    bool deleteLine();
    void pickProduct(bool onNewLineRow);
    void keyF4(int row, const QString& field, bool onNewLineRow);
    void doubleClick(int row, const QString& field, bool onNewLineRow);
    // The Find command of the line editor.
    std::optional<int> find();

    // The totals; false when they did not run or failed.
    bool recompute();

    // Commands.
    bool importSaleOrder();
    void showPaid();
    void showSold();
    void print();
    void preview();
    void openTemplate();
    void email();
    void options();
    DocumentEditor::SaveResult save() { return m_editor->save(); }
    bool close() { return m_editor->close(); }

private:
    void loaded();
    void readPaid();
    void readSold();
    void lockCustomer(const QString& status);
    void loadCaptions();
    void output(DocumentServices::Output what);
    void printStored(DocumentServices::Output what);
    qint32 customerKey() const;
    // The stock check of a line; its warning waits while an edit's rules run.
    void checkStock(int row);

    QString m_kind;
    Database& m_db;
    DocumentServices& m_services;
    std::unique_ptr<DocumentEditor> m_editor;
    QString m_paidText;
    std::optional<QString> m_soldText;
    QString m_status;
    bool m_priceFromExtension = false;
    QString m_extensionFormat;
    bool m_editRunning = false;
    QStringList m_heldWarnings;
};
