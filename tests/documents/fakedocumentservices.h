/*
 * Scripts the editors' pickers, find dialog and payment window for tests, and records each request
 * they make. A test first fills cards, documents or finds, then drives an editor. Afterwards it
 * reads cardRequests, documentRequests, paymentModes, outputs and labels to see what the editor
 * asked for.
 */
#pragma once
#include "documents/editor/documentservices.h"
#include <QList>
#include <QPair>
#include <QStringList>
#include <deque>

// Answers the pickers and the find dialog from a script and records what
// the editors asked for.
class FakeDocumentServices : public DocumentServices {
public:
    qint32 pickCard(const QString& regim, qint32 currentKey) override
    {
        // The arguments are recorded before the answer is taken, so a call made with an empty
        // script still shows up in cardRequests.
        cardRequests << qMakePair(regim, currentKey);
        return next(cards);
    }
    qint32 pickDocument(const QString& regim, qint32 party) override
    {
        documentRequests << qMakePair(regim, party);
        return next(documents);
    }
    std::optional<QString> askFind() override
    {
        // An empty script and a queued nullopt both answer nullopt, so a test can put a cancelled
        // find between real ones.
        if (finds.empty())
            return std::nullopt;
        auto f = finds.front();
        finds.pop_front();
        return f;
    }
    bool showPayments(const QString& mode, qint32, const QString&, qint32) override
    {
        // The mode is recorded whatever the answer, and every call gets the same paymentsSaved.
        paymentModes << mode;
        return paymentsSaved;
    }
    void output(Output what, const QString& kind, qint32 key) override { outputs << Request{what, kind, key}; }
    void labelOutput(LabelOutput what, const QString& kind, const ProductLabel& product) override
    {
        labels << LabelRequest{what, kind, product};
    }

    struct Request {
        Output what;
        QString kind;
        qint32 key;
    };
    struct LabelRequest {
        LabelOutput what;
        QString kind;
        ProductLabel product;
    };
    std::deque<qint32> cards, documents;
    std::deque<std::optional<QString>> finds;
    bool paymentsSaved = false;
    QList<QPair<QString, qint32>> cardRequests, documentRequests;
    QStringList paymentModes;
    QList<Request> outputs;
    QList<LabelRequest> labels;

private:
    static qint32 next(std::deque<qint32>& q)
    {
        // An empty queue answers -1, and both picker calls hand that straight to the editor.
        if (q.empty())
            return -1;
        const qint32 k = q.front();
        q.pop_front();
        return k;
    }
};
