#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class Database;

// The payments of one document (window "PaymentInv"): in a payment mode the
// payment rows applied to the document, in "Received" the receiving lists
// made under a purchase order, in "Sold" the invoices made from a sale
// order; the sum of their amounts; New and Edit open the payment editor,
// and the list is read again after a save there.
class PaymentsOfDocument {
public:
    struct Column {
        QString caption;
        int width = 0;            // twips; 0 for a hidden column
        bool rightAligned = false;
        QString format;           // "" for text
        bool hidden() const { return width == 0; }
    };

    PaymentsOfDocument(Database& db, QString mode, qint32 key, QString number, qint32 party);

    // Reads the rows; false (the failure shown) when the mode has no query or the read failed.
    bool load();

    const QString& mode() const { return m_mode; }
    bool isPaymentMode() const;
    QString caption() const;
    // The window's colour: the design colour but in "Received" and "Sold".
    QColor colour() const;
    QString totalLabel() const;
    QList<Column> columns() const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, int column) const;
    // A cell as the grid shows it.
    QString text(int row, int column) const;
    // The sum of the amount column, "#0.00".
    QString totalText() const;

    // New and Edit exist in the payment modes, for a user with the side's
    // payment right (the administrator always); without it the window only shows.
    bool newOffered() const;
    bool editOffered() const { return newOffered(); }
    // Opens the payment editor for a new payment for the document; true when
    // it was saved (the list is read again). The row to show then: the last.
    bool newPayment();
    // Opens the payment of a row; true when it was saved.
    bool editPayment(int row);
    // Whether any payment opened from here was saved.
    bool needSave() const { return m_needSave; }

private:
    bool openEditor(const QString& mode, qint32 paymentKey, bool isNew);

    Database& m_db;
    QString m_mode;
    qint32 m_key;
    QString m_number;
    qint32 m_party;
    QList<QVariantList> m_rows;
    bool m_needSave = false;
};
