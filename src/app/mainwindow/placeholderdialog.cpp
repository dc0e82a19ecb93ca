/*
 * A modal dialog with a label and OK and Cancel buttons. The label names the window and lists the
 * members it was given. The window name becomes both the object name and the title, which is where
 * window() reads it from.
 */
#include "app/mainwindow/placeholderdialog.h"
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderDialog::PlaceholderDialog(const QString& window, const QVariantMap& members, QWidget* parent)
    : QDialog(parent)
    , m_members(members)
{
    // Must come before text() is called below, because text() begins with objectName().
    setObjectName(window);
    setWindowTitle(window);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text(), this);
    label->setObjectName(QStringLiteral("lblPlaceholder"));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString PlaceholderDialog::text() const
{
    QString out = objectName();
    // QVariantMap iterates in key order, so the lines are sorted by member name, for example
    // "frmX\nId = 5\nName = a". A value that toString cannot convert shows as empty.
    for (auto it = m_members.cbegin(); it != m_members.cend(); ++it)
        out += QStringLiteral("\n%1 = %2").arg(it.key(), it.value().toString());
    return out;
}
