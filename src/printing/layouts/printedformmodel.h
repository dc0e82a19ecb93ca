#pragma once
#include "app/util/numberformats.h"
#include "printing/layoutsettings.h"
#include "printing/layouts/headfields.h"
#include <QSqlRecord>
#include <QString>

// What the models of a printed document and a printed payment share: the
// kind's settings, the head (number, header row, partner and own company)
// and the foot's comments with their caption, and the own company's block.
class PrintedFormModel {
public:
    const LayoutSettings& settings() const { return m_settings; }
    const QString& kind() const { return m_settings.kind(); }

    // The head: number and partner rows (empty when missing).
    const QString& number() const { return m_number; }
    const QSqlRecord& header() const { return m_header; }
    const QSqlRecord& partner() const { return m_partner; }

    // The own company's block (name, address lines, phone) in the form's
    // forms: the rows that show, none at all where nothing of it shows.
    using CompanyId = HeadFields::CompanyId;
    const std::vector<HeadFields::Row>& companyRows() const { return m_companyRows; }
    const HeadFields::Row* companyRow(CompanyId id) const { return HeadFields::find(m_companyRows, int(id)); }

    const QString& commentsCaption() const { return m_commentsCaption; }
    // The header's comments, Null as empty.
    const QString& comments() const { return m_comments; }

protected:
    explicit PrintedFormModel(const LayoutSettings& settings);
    // Keeps the header with its number (from `numberColumn`) and comments.
    void readHeader(const QSqlRecord& header, const QString& numberColumn);
    // Keeps the own company's row and its block as the page or print shows it.
    void readCompany(const QSqlRecord& company, bool page, const NumberFormats& formats);

    LayoutSettings m_settings;
    QString m_number;
    QSqlRecord m_header;
    QSqlRecord m_partner;
    QSqlRecord m_company;
    std::vector<HeadFields::Row> m_companyRows;
    QString m_commentsCaption;
    QString m_comments;
};
