#include "fakes.h"
#include "app/services/userwait.h"
#include <QDialog>
#include <gtest/gtest.h>

int FakeModalRunner::run(QDialog& dialog)
{
    // As the program's runner does.
    UserWait::starts();
    ran << QString::fromLatin1(dialog.metaObject()->className());
    if (handlers.empty()) {
        ADD_FAILURE() << "unexpected modal dialog " << dialog.metaObject()->className();
        return QDialog::Rejected;
    }
    Handler h = std::move(handlers.front());
    handlers.pop_front();
    return h(dialog);
}

FakeModalRunner& fakeModal() { return static_cast<FakeModalRunner&>(*appContext().modal); }
