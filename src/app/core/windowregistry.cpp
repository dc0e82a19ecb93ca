/*
 * Keeps the factory map and the missing-request handler as function-local statics, so every
 * template instantiation in the header reaches one shared map keyed by request type. install,
 * reset and restore change that map. createErased looks up a type and calls its type-erased
 * factory, whose raw pointer the header wraps back into a unique_ptr.
 */
#include "app/core/windowregistry.h"
#include "app/core/windowrequests.h"
#include <QtGlobal>
#include <unordered_map>

namespace {

WindowRegistry::Snapshot& factories()
{
    static WindowRegistry::Snapshot f;
    return f;
}

WindowRegistry::MissingHandler& missingHandler()
{
    static WindowRegistry::MissingHandler h;
    return h;
}

}

void WindowRegistry::reportMissing(const char* requestName)
{
    qCritical("No window is installed for the request %s", requestName);
    // Logs first, then calls a copy of the handler, so the handler may replace itself while it
    // runs.
    if (const MissingHandler h = missingHandler())
        h(requestName);
}

WindowRegistry::MissingHandler WindowRegistry::setMissingHandler(MissingHandler handler)
{
    MissingHandler old = std::move(missingHandler());
    missingHandler() = std::move(handler);
    return old;
}

void WindowRegistry::reset()
{
    factories().clear();
}

WindowRegistry::Snapshot WindowRegistry::snapshot()
{
    return factories();
}

void WindowRegistry::restore(Snapshot snapshot)
{
    factories() = std::move(snapshot);
}

void WindowRegistry::installErased(std::type_index type, Erased factory)
{
    // An empty factory erases the entry, so installed() then reports false for that type.
    if (factory)
        factories()[type] = std::move(factory);
    else
        factories().erase(type);
}

bool WindowRegistry::isInstalled(std::type_index type)
{
    return factories().count(type) != 0;
}

QDialog* WindowRegistry::createErased(std::type_index type, const char* name, const void* request, QWidget* owner)
{
    const auto it = factories().find(type);
    if (it == factories().end()) {
        reportMissing(name);
        return nullptr;
    }
    // A copy: the factory may reinstall itself while it runs.
    const Erased f = it->second;
    return f(request, owner);
}
