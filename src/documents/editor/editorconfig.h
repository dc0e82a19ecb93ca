#pragma once
#include "documents/editor/headerbinder.h"
#include "documents/editor/linecolumn.h"
#include "documents/editor/linepolicy.h"
#include "documents/editor/partychooser.h"
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class DocumentEditor;

// What one editor tells the shared machinery: its kind, its boxes and
// labels, its line fields and grid columns, how lines and party are
// filled, and the few steps of its own around the shared load and save.
struct EditorConfig {
    enum class Taxes { None, One, Two };
    // More of a save (payment transfer, cost update), stored with the
    // document or not at all. ask runs after the save's other questions and
    // before its transaction, so no transaction waits on a person: it gives
    // the write to run inside the transaction (empty: nothing to write), or
    // nothing to stop the save before anything is written.
    struct SaveStep {
        using Write = std::function<bool(DocumentEditor&)>;
        std::function<std::optional<Write>(DocumentEditor&)> ask;
    };

    QString kind;                        // a DocumentKinds word
    QList<BoxBinding> boxes;
    QMap<int, QString> labels;           // label index -> design caption
    int numberBox = 1;
    int numericFrom = 1, numericTo = 20; // boxes the save's numeric check covers
    Taxes taxes = Taxes::Two;            // tax defaults read into a new header
    bool numberOneWithoutLastNum = true; // a new number "1" when LastNum has no row (else empty)
    bool userCaptions = true;            // captions from the settings, written back at close
    bool askBeforeClose = true;          // closing with unsaved changes asks first
    // Boxes that must not be blank, checked right after the number box, with their messages.
    QList<QPair<int, QString>> required;

    QStringList lineFields;              // the line query's columns, in order
    QList<LineColumn> lineColumns;       // the grid
    QList<QPair<QString, QVariant>> firstLine;   // the one line of a new document
    LinePolicy lines;
    PartyPolicy party;
    QString productPrice, linePrice;     // missing products: Product column <- line column

    // Steps of its own, each optional:
    std::function<void(DocumentEditor&)> newHeader;     // more defaults of a new header
    std::function<void(DocumentEditor&)> loaded;        // after every load
    std::function<bool(DocumentEditor&)> checks;        // after the shared checks; false stops
    std::function<void(DocumentEditor&)> prepareLines;  // before the lines take the number
    std::function<void(DocumentEditor&)> beforeWrite;   // header columns set at every save
    std::function<bool(DocumentEditor&)> inTransaction; // more writes inside the save's transaction
    // In this order, after the lines and the document's balance; a failed
    // write rolls the whole save back.
    QList<SaveStep> steps;
};
