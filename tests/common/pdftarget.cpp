/*
 * Implements the test print target over a QPdfWriter. The writer writes to the named file or, for
 * an empty name, into the in-memory buffer.
 */
#include "pdftarget.h"
#include <QPageSize>

PdfTarget::PdfTarget(const QString& file)
    : m_writer(file.isEmpty() ? std::make_unique<QPdfWriter>(&m_memory) : std::make_unique<QPdfWriter>(file))
{
    // The buffer is opened even when output goes to a file.
    m_memory.open(QIODevice::WriteOnly);
    m_writer->setPageSize(QPageSize(QPageSize::Letter));
    m_writer->setPageOrientation(QPageLayout::Portrait);
}

QPageLayout PdfTarget::pageLayout() const
{
    return m_writer->pageLayout();
}

void PdfTarget::setPageOrientation(QPageLayout::Orientation orientation)
{
    m_writer->setPageOrientation(orientation);
}

// Counts the dialog, records the last page offered and returns the preset choice.
std::optional<PrintTarget::Choice> PdfTarget::choosePages(QWidget*, int lastPage)
{
    ++dialogs;
    lastPageAsked = lastPage;
    return choice;
}

bool PdfTarget::pageSetup(QWidget*)
{
    ++dialogs;
    return setupAnswer;
}
