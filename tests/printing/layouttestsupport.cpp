#include "layouttestsupport.h"
#include "printing/layouts/paymentlayout.h"
#include "printing/pageproducers.h"
#include <QSqlField>

QSqlRecord record(const Values& values)
{
    QSqlRecord r;
    for (const auto& [name, value] : values) {
        r.append(QSqlField(name, value.metaType()));
        r.setValue(name, value);
    }
    return r;
}

PaymentLayoutScope::PaymentLayoutScope()
{
    PaymentLayout::install();
}

PaymentLayoutScope::~PaymentLayoutScope()
{
    PageProducers::uninstall(PreviewMode::Fixed, QStringLiteral("Payment"));
    PageProducers::uninstall(PreviewMode::Fixed, QStringLiteral("PaymentVen"));
}
