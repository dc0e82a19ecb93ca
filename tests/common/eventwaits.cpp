#include "eventwaits.h"
#include <QObject>
#include <QTest>
#include <memory>

bool drainEvents(QObject* context, int timeoutMs)
{
    // Shared, so a call that runs after a timeout writes to nothing freed.
    const auto ran = std::make_shared<bool>(false);
    QObject own;
    QMetaObject::invokeMethod(context ? context : &own, [ran] { *ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&ran] { return *ran; }, timeoutMs);
}
