#pragma once
#include "app/db/database.h"
#include "pdftarget.h"
#include "printing/pageproducers.h"
#include <QHash>
#include <QPageLayout>
#include <QList>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

// What the stub layout does: key k fills pages[k] pages (1 when not given),
// each holding one word "K<key>P<n>" (n the page within the key) at
// (1440, 1440) in Arial 12, a rule under it and the logo top right; keys in `failing` add a word and then report a
// database failure. Records every key it was asked for and the page state
// it saw.
struct StubPlan {
    QHash<qint32, int> pages;
    QSet<qint32> failing;
    QList<qint32> laidOut;
    QList<PreviewPageState> seen;
    int batches = 0; // producers made
};

// The word the stub writes on a page of a key.
QString stubWord(qint32 key, int page);

// Installs the stub as the producer of a kind in a mode for one scope.
class StubProducerScope {
public:
    StubProducerScope(PreviewMode mode, const QString& kind, std::shared_ptr<StubPlan> plan = {});
    ~StubProducerScope();
    StubPlan& plan() { return *m_plan; }

private:
    PreviewMode m_mode;
    QString m_kind;
    std::shared_ptr<StubPlan> m_plan;
};

// Header rows for the kinds the tests print: invoices, payments, customers
// (statements) and products, each key numbered "N<key>" where it has a number.
void insertInvoice(Database& db, qint32 key, const QString& number);
void insertPayment(Database& db, qint32 key, const QString& number);
void insertCustomer(Database& db, qint32 key, const QString& number);
void insertProduct(Database& db, qint32 key, const QString& code);

// A PDF target on Letter in the orientation, for engines that only need its page.
PdfTarget& letterTarget(QPageLayout::Orientation o = QPageLayout::Portrait);

// Deletes every preview window a test left open (window tests only: it is
// defined beside the other preview window tools, in previewedkeys.cpp).
void closePreviewWindows();

// A SQLite database with the schema and the views, made the program's
// shared connection for the test; the data folder is a temporary one too.
class PreviewDatabase {
public:
    PreviewDatabase();
    ~PreviewDatabase();
    Database& db();
    QString dataFile(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
