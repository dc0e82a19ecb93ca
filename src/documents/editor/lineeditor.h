#pragma once
#include "documents/editor/linepolicy.h"
#include <QString>
#include <functional>
#include <optional>

class Database;
class DocumentServices;
class RowSet;

// The line commands every document editor shares, run on the line row set
// under the editor's line policy: a typed code looked up without regard to
// case, the product picker (with the hold warning), New item, Delete, the
// taxable mark, F4's one more, find, and the relabelling at save.
class LineEditor {
public:
    enum class CodeResult { Found, NotFound, Blank };

    LineEditor(RowSet& lines, Database& db, LinePolicy policy, DocumentServices& services);

    RowSet& lines() const { return m_lines; }
    const LinePolicy& policy() const { return m_policy; }
    // Runs after every command that changed the lines (the grid follows).
    void setOnChanged(std::function<void()> fn) { m_onChanged = std::move(fn); }

    // After the code cell of a line was edited.
    CodeResult codeEdited(int row);
    // The product picker for the current line; onNewLineRow: the grid stood
    // on its new-line row, which becomes a line whatever the user chose.
    // True when a product was taken.
    bool pickProduct(bool onNewLineRow, const QString& documentNumber);
    // A new line holding the policy's values and the document's number; Esc
    // no longer closes the editor until the next save.
    int newItem(const QString& documentNumber);
    bool lineAdded() const { return m_lineAdded; }
    void clearLineAdded() { m_lineAdded = false; }
    // Deletes the current line without a question and moves to the next
    // line (the last one when past the end). False when there is none.
    bool deleteCurrent();
    // The taxable mark typed: "N" for "N" or "n", else "Y".
    void normaliseTaxable(int row);
    // Double click / F4 on the mark: "Y" for "N" (either case), else "N".
    void toggleTaxable(int row);
    // F4 in the quantity column: one more.
    void increment(int row);
    // F4 on a cell, by its field: the code opens the product picker, the
    // taxable mark toggles, the quantity grows by one. A double click does the
    // same but for the quantity. False when the field has no such command.
    bool keyF4(int row, const QString& field, bool onNewLineRow, const QString& documentNumber);
    bool doubleClick(int row, const QString& field, bool onNewLineRow, const QString& documentNumber);
    // Searches the lines after the current one (from the first when the
    // current is the last) to the end, without wrapping: a line matches
    // when any field but the first holds the text, without regard to case;
    // numbers are compared as "0.00" (empty as 0), other fields as text
    // (empty as " "). The row found becomes current; -1 (current kept) when none.
    int find(const QString& text);
    // The Find command: asks for the text (find dialog) and searches. The
    // row found, -1 when nothing matches (the window beeps), nothing when no
    // text was asked for.
    std::optional<int> findAsked();
    // Every line takes the document's number.
    void relabel(const QString& documentNumber);
    // The last line is dropped when its code and description are blank and
    // its quantity and unit price 0.
    bool dropTrailingBlankLine();

    // The product row of a code (case ignored) or a key; empty when none.
    QVariantMap productByCode(const QString& code);
    QVariantMap productByKey(qint32 key);

private:
    void fill(int row, const ProductFill& fill, const QVariantMap& product);
    void setAll(int row, const QList<QPair<QString, QVariant>>& values);
    void changed();

    RowSet& m_lines;
    Database& m_db;
    LinePolicy m_policy;
    DocumentServices& m_services;
    bool m_lineAdded = false;
    std::function<void()> m_onChanged;
};
