#pragma once
#include "printing/displaylist.h"
#include "printing/textmeasurer.h"
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QVariant>
#include <ostream>

// Support for the fixed layout tests: a measurer with round figures, rows
// built from name/value pairs and look-ups of display-list items by their
// offsets from the 700-twip margins.

// "A" is 240 high in every font and every character is 100 wide.
class FM240 : public TextMeasurer {
public:
    double width(const QFont&, const QString& text) const override { return 100.0 * text.size(); }
    double ascent(const QFont&) const override { return 200; }
    double lineHeight(const QFont&) const override { return 240; }
};

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using Values = QList<QPair<QString, QVariant>>;
QSqlRecord record(const Values& values);

constexpr int letter = 15840;
constexpr int a4 = 16838;

namespace layoutItems {
// The first text with this text (on this page when given).
const TextItem* text(const DisplayList& list, const QString& t, int page = 0);
// The first text at the offsets (on this page when given).
const TextItem* textAt(const DisplayList& list, double x, double y, int page = 0);
bool hasLine(const DisplayList& list, double x1, double y1, double x2, double y2, int page = 1);
}

// Where the rows of a table of n one-row lines and the totals block land.
struct PagingCase {
    int rows;
    int pageHeight;
    int onPageOne;
    int lastPage;
    double totalsY;
    int totalsPage;
};

// Installs the fixed payment layout for "Payment" and "PaymentVen" for one scope.
class PaymentLayoutScope {
public:
    PaymentLayoutScope();
    ~PaymentLayoutScope();
};
