/*
 * A page widget that shows its window name and regim in a centred label and records the calls made
 * on it. installForEveryKind registers a factory for the four page kinds, so each of those pages
 * the program opens is built as one of these.
 */
#include "recordingpage.h"
#include "app/core/mainpages.h"
#include <QLabel>
#include <QVBoxLayout>

RecordingPage::RecordingPage(const QString& windowName, const QString& regim, QWidget* parent)
    : QWidget(parent)
    , m_regim(regim)
{
    setObjectName(windowName);
    auto* label = new QLabel(text(), this);
    label->setObjectName(QStringLiteral("lblPlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

QString RecordingPage::text() const
{
    // With an empty regim the label reads only the window name, otherwise "name: regim".
    return m_regim.isEmpty() ? objectName() : objectName() + QStringLiteral(": ") + m_regim;
}

void RecordingPage::DataGrid1_HeadClick(int column)
{
    m_calls << QStringLiteral("DataGrid1_HeadClick %1").arg(column);
}

void RecordingPage::record(const char* call)
{
    m_calls << QString::fromLatin1(call);
}

void RecordingPage::installForEveryKind()
{
    using K = MainPages::Kind;
    for (K kind : {K::Company, K::CardList, K::DocumentList, K::Report})
        MainPages::setFactory(kind, [](const MainPages::Page& page, QWidget* parent) -> QWidget* {
            return new RecordingPage(page.windowName, page.regim, parent);
        });
}
