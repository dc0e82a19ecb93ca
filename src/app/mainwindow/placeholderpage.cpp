/*
 * A page that shows its window name, and its regim when there is one, centred in a label. It
 * records the calls it receives as text lines in m_calls.
 */
#include "app/mainwindow/placeholderpage.h"
#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& windowName, const QString& regim, QWidget* parent)
    : QWidget(parent)
    , m_regim(regim)
{
    // Set before text() is called below, because text() begins with the object name.
    setObjectName(windowName);
    auto* label = new QLabel(text(), this);
    label->setObjectName(QStringLiteral("lblPlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

QString PlaceholderPage::text() const
{
    // For example "frmVendor" with regim "List" gives "frmVendor: List", and an empty regim gives
    // just "frmVendor".
    return m_regim.isEmpty() ? objectName() : objectName() + QStringLiteral(": ") + m_regim;
}

void PlaceholderPage::DataGrid1_HeadClick(int column)
{
    // Records, for example, "DataGrid1_HeadClick 3".
    m_calls << QStringLiteral("DataGrid1_HeadClick %1").arg(column);
}

void PlaceholderPage::record(const char* call)
{
    m_calls << QString::fromLatin1(call);
}
