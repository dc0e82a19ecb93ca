/*
 * Builds the balance box dialog. The request's presets first overwrite the box's texts and four
 * local captions, then the box loads its party's figures, and six caption/value label pairs are
 * laid out in a grid above a default Close button. Every label is kept in m_labels under its
 * object name, so label() can look it up later.
 */
#include "documents/cards/ui/balanceboxwindow.h"
#include "app/dialogs/ui/accessiblenames.h"
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BalanceBoxWindow::BalanceBoxWindow(Database& db, NumberFormats formats, const OpenBalanceBox& request, QWidget* parent)
    : QDialog(parent)
    , m_box(db, std::move(formats))
{
    setObjectName(QStringLiteral("CustomData"));
    BalanceBox::Texts& t = m_box.texts();
    QString nameCaption = QStringLiteral("Name:"), balanceCaption = QStringLiteral("Account Balance:"),
            paymentCaption = QStringLiteral("Last Payment:"), phoneCaption = QStringLiteral("Phone :");
    // Each pair links an optional preset in the request to the text it replaces. An unset optional
    // keeps the default, so a request that gives only a number and a name still shows "Account
    // Balance:" and the box's own balance text.
    const QList<QPair<const std::optional<QString>*, QString*>> presets = {
        {&request.numberCaption, &t.numberCaption},   {&request.number, &t.number},
        {&request.partyName, &t.name},                {&request.balanceCaption, &balanceCaption},
        {&request.balance, &t.balance},               {&request.phoneCaption, &phoneCaption},
        {&request.paymentCaption, &paymentCaption}};
    for (const auto& [preset, text] : presets) {
        if (*preset)
            *text = **preset;
    }
    // The load runs after the presets, so any text it fills replaces a preset for the same field.
    // With a party of zero or less, nothing is read and m_loaded keeps its initial value.
    if (request.party > 0)
        m_loaded = m_box.load(request.party, request.kind);

    setWindowTitle(t.caption);
    auto* grid = new QGridLayout;
    const QList<QPair<QString, QString>> rows = {
        {nameCaption, t.name},       {t.numberCaption, t.number}, {balanceCaption, t.balance},
        {t.documentCaption, t.document}, {paymentCaption, t.payment}, {phoneCaption, t.phone}};
    // These two lists run parallel to rows: index i names the caption and value labels of row i,
    // so all three lists must keep the same length and order.
    const QStringList captionNames = {"lblName", "LblNomer", "lblBalance", "lblInvoice", "lblPayment", "lblPhone"};
    const QStringList valueNames = {"lName", "lNomer", "lBalance", "lInvoice", "lPayment", "lPhone"};
    for (int i = 0; i < rows.size(); ++i) {
        auto* caption = new QLabel(rows[i].first, this);
        caption->setObjectName(captionNames[i]);
        auto* value = new QLabel(rows[i].second, this);
        value->setObjectName(valueNames[i]);
        // The value label is named after its row's caption, so a screen reader reads it with its
        // caption.
        AccessibleNames::nameValue(*value, rows[i].first);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_labels.insert(captionNames[i], caption);
        m_labels.insert(valueNames[i], value);
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(close, 0, Qt::AlignRight);
    AccessibleNames::apply(*this);
}

// Returns null for any name that is not one of the twelve label object names.
QLabel* BalanceBoxWindow::label(const QString& name) const { return m_labels.value(name); }
