#include "printing/layouts/printedformmodel.h"
#include "printing/layouts/layouttext.h"

PrintedFormModel::PrintedFormModel(const LayoutSettings& settings)
    : m_settings(settings)
    , m_commentsCaption(m_settings.caption(20))
{
}

void PrintedFormModel::readHeader(const QSqlRecord& header, const QString& numberColumn)
{
    m_header = header;
    m_number = LayoutText::asText(header.value(numberColumn));
    m_comments = LayoutText::asText(header.value(QStringLiteral("Comments")));
}
