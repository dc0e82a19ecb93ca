/*
 * Keeps the header, its number and comments, and the own company's rows for the derived document
 * and payment models, which call readHeader and readCompany while reading a head.
 */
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

void PrintedFormModel::readCompany(const QSqlRecord& company, bool page, const NumberFormats& formats)
{
    m_company = company;
    m_companyRows = HeadFields::company(HeadFields::CompanyOf::Form, page, m_company, m_settings, formats);
}
