/*
 * Runs each modal dialog through the next scripted handler, whose return value becomes the
 * dialog's result. The dialog's class name is recorded first.
 */
#include "fakes.h"
#include "steppingreads.h"
#include <QDialog>
#include <gtest/gtest.h>

int FakeModalRunner::present(QDialog& dialog)
{
    expectNoSteppingRead(QStringLiteral("the modal window %1").arg(QString::fromLatin1(dialog.metaObject()->className())));
    ran << QString::fromLatin1(dialog.metaObject()->className());
    // Without a handler, the test fails without stopping and the dialog counts as rejected.
    if (handlers.empty()) {
        ADD_FAILURE() << "unexpected modal dialog " << dialog.metaObject()->className();
        return QDialog::Rejected;
    }
    Handler h = std::move(handlers.front());
    handlers.pop_front();
    return h(dialog);
}

// The runner installed in the application context, viewed as this fake.
FakeModalRunner& fakeModal() { return static_cast<FakeModalRunner&>(*appContext().modal); }
