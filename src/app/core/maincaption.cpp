/*
 * Holds one caption receiver in a static; show forwards to it only while one is set, and
 * setReceiver swaps it out.
 */
#include "app/core/maincaption.h"

namespace MainCaption {

namespace {
Receiver& current()
{
    static Receiver receiver;
    return receiver;
}
}

void show(const QString& caption)
{
    if (current())
        current()(caption);
}

Receiver setReceiver(Receiver receiver)
{
    Receiver old = std::move(current());
    current() = std::move(receiver);
    return old;
}

}
