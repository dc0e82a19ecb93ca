/*
 * The lists' Find dialog: a text box with Find and Cancel. ask shows it modally and returns the
 * text to search for. A function-local static keeps the last text found, so each new dialog opens
 * with that text selected. Cancel, Esc or closing by the frame clears it.
 */
#include "lists/ui/finddialog.h"
#include "app/core/appcontext.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The text the one shared dialog keeps between searches.
QString& keptText()
{
    // The static is created on first use and shared by every FindDialog in the program.
    static QString text;
    return text;
}
}

FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Find"));
    setWindowTitle(QStringLiteral("Find"));
    auto* layout = new QVBoxLayout(this);
    m_text = new QLineEdit(keptText(), this);
    m_text->setObjectName(QStringLiteral("txtFind"));
    m_text->setAccessibleName(QStringLiteral("Find what"));
    m_text->selectAll();
    layout->addWidget(m_text);
    auto* row = new QHBoxLayout;
    auto* find = new QPushButton(QStringLiteral("Find"), this);
    find->setObjectName(QStringLiteral("cmdFind"));
    find->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addStretch();
    row->addWidget(find);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(find, &QPushButton::clicked, this, &FindDialog::cmdFind_Click);
    connect(cancel, &QPushButton::clicked, this, &FindDialog::cmdCancel_Click);
}

void FindDialog::cmdFind_Click()
{
    mbFind = true;
    // A blank or space-only text is given as one space. Any other text is given untrimmed,
    // surrounding spaces included.
    mbSearch = m_text->text().trimmed().isEmpty() ? QStringLiteral(" ") : m_text->text();
    // The full text is kept, so the next dialog offers exactly what was typed.
    keptText() = m_text->text();
    accept();
}

void FindDialog::cmdCancel_Click()
{
    mbFind = false;
    keptText().clear();
    reject();
}

std::optional<QString> FindDialog::ask(QWidget* owner)
{
    FindDialog dialog(owner);
    modalRunner().run(dialog);
    // mbFind is set only by cmdFind_Click, so any close that did not go through Find arrives here
    // false.
    if (!dialog.mbFind) {
        keptText().clear();   // Esc and the frame close count as Cancel
        return std::nullopt;
    }
    return dialog.mbSearch;
}
