#pragma once
#include "pdforacle.h"
#include "printing/displaylist.h"
#include "printing/textmeasurer.h"
#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QVariant>

// What the fixed-layout tests build their pages with.

// "A" is 240 high in every font and every character is 100 wide.
class FM240 : public TextMeasurer {
public:
    double width(const QFont&, const QString& text) const override { return 100.0 * text.size(); }
    double ascent(const QFont&) const override { return 200; }
    double lineHeight(const QFont&) const override { return 240; }
};

using Values = QList<QPair<QString, QVariant>>;

// A row with these columns, in order.
QSqlRecord record(const Values& values);

// Page heights in twips.
constexpr int letterHeight = 15840;
constexpr int a4Height = 16838;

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

// Every text of the list that shows a word is found on its PDF page at its
// place: the first word's left edge, the last word's right edge and the top,
// within half a point.
void expectTextsAtTheirPlaces(const DisplayList& list, const pdfOracle::Document& pdf);
