#pragma once
#include <QString>

// What each kind word prints as: its header query and which previews lay it out.
struct PreviewKind {
    enum class Family { Document, Payment, Statement, LabelRecord, LabelSheet };

    QString word;         // the kind word, also the settings section
    Family family;
    QString table;        // table or view of the header row
    QString keyColumn;    // its key column
    QString paidView;     // documents: the view of the paid amount
    bool fixed;           // laid out by the fixed-layout preview
    bool templated;       // laid out by the template preview

    // The kind of a word, after the payment editor's mode words "PaymentOrd"
    // and "PaymentVenOrd" became "Payment" and "PaymentVen"; nullptr for an
    // unknown word.
    static const PreviewKind* find(const QString& word);
    // The header query, one bound parameter for the key.
    QString headerQuery() const;
    // Documents: the paid query of the mode, one bound parameter; empty otherwise.
    QString paidQuery(bool templated) const;
    bool offers(bool templateMode) const { return templateMode ? templated : fixed; }
};
