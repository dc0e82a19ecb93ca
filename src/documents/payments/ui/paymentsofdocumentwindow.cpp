/*
 * Builds the "PaymentInv" dialog around a PaymentsOfDocument: a read-only, single-row grid, a
 * total line and the New, Edit and Close buttons. showRows rebuilds the whole model from the
 * logic's columns and cell texts. It also copies needSave into the pbNeedSave property, so whoever
 * opened the dialog can read, after it closes, whether a payment was saved. New, Edit and a double
 * click all go to the logic. Only a saved edit redraws the rows and selects a row again.
 */
#include "documents/payments/ui/paymentsofdocumentwindow.h"
#include "app/dialogs/ui/accessiblenames.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

PaymentsOfDocumentWindow::PaymentsOfDocumentWindow(std::unique_ptr<PaymentsOfDocument> logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(std::move(logic))
    , m_model(new QStandardItemModel(this))
    , m_grid(new QTableView(this))
    , m_total(new QLabel(this))
{
    setObjectName(QStringLiteral("PaymentInv"));
    setWindowTitle(m_logic->caption());
    // The selector names the dialog's object, so only the dialog's own background takes the
    // colour, not its children.
    setStyleSheet(QStringLiteral("QDialog#PaymentInv { background-color: %1; }").arg(m_logic->colour().name()));
    setProperty("pbNeedSave", false);

    auto* top = new QVBoxLayout(this);
    m_grid->setObjectName(QStringLiteral("grdPaymentInv"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_grid, &QTableView::doubleClicked, this, &PaymentsOfDocumentWindow::editPayment);
    top->addWidget(m_grid, 1);

    auto* totals = new QHBoxLayout;
    auto* label = new QLabel(m_logic->totalLabel(), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_total->setObjectName(QStringLiteral("lblPaidTotal"));
    totals->addStretch();
    totals->addWidget(label);
    totals->addWidget(m_total);
    top->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&New"), this);
    add->setObjectName(QStringLiteral("cmdNew"));
    auto* edit = new QPushButton(QStringLiteral("&Edit"), this);
    edit->setObjectName(QStringLiteral("cmdEdit"));
    // Edit is the default, so Enter edits the current row. New and Close have autoDefault off, so
    // they do not take Enter when they get focus.
    edit->setDefault(true);
    auto* del = new QPushButton(QStringLiteral("&Delete"), this);
    del->setObjectName(QStringLiteral("cmdDelete"));
    del->hide();
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &PaymentsOfDocumentWindow::newPayment);
    connect(edit, &QPushButton::clicked, this, &PaymentsOfDocumentWindow::editPayment);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Without the right, New and Edit are hidden. A double click still reaches editPayment, which
    // checks editOffered itself.
    add->setVisible(m_logic->newOffered());
    edit->setVisible(m_logic->editOffered());
    buttons->addStretch();
    for (QPushButton* b : {add, edit, del, close})
        buttons->addWidget(b);
    top->addLayout(buttons);

    showRows();
    AccessibleNames::apply(*this);
}

PaymentsOfDocumentWindow::~PaymentsOfDocumentWindow() = default;

void PaymentsOfDocumentWindow::showRows()
{
    const QList<PaymentsOfDocument::Column> columns = m_logic->columns();
    // clear() also drops the header data, so the column count and captions are set again on every
    // call.
    m_model->clear();
    m_model->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < columns.size(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, columns[c].caption);
    for (int r = 0; r < m_logic->rowCount(); ++r) {
        QList<QStandardItem*> items;
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QStandardItem(m_logic->text(r, c));
            if (columns[c].rightAligned)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        m_model->appendRow(items);
    }
    for (int c = 0; c < columns.size(); ++c) {
        m_grid->setColumnHidden(c, columns[c].hidden());
        if (!columns[c].hidden())
            m_grid->setColumnWidth(c, columns[c].width * logicalDpiX() / 1440);
    }
    m_total->setText(m_logic->totalText());
    // This keeps the property in step with the logic after every redraw, including after a save.
    setProperty("pbNeedSave", m_logic->needSave());
}

void PaymentsOfDocumentWindow::newPayment()
{
    if (!m_logic->newPayment())
        return;
    showRows();
    // Selects the last row, where the logic's header places the row to show after a new payment.
    if (m_logic->rowCount() > 0)
        m_grid->selectRow(m_logic->rowCount() - 1);
}

void PaymentsOfDocumentWindow::editPayment()
{
    // With no current row the row is -1, and nothing opens.
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    if (row < 0 || !m_logic->editOffered() || !m_logic->editPayment(row))
        return;
    showRows();
    // The old row is selected again only if it still exists in the list that was read again.
    if (row < m_logic->rowCount())
        m_grid->selectRow(row);
}
