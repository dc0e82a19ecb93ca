#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class QDialog;
class QWidget;

// Where every subsystem's windows are made from typed requests (see
// windowrequests.h): the subsystem that owns a window installs one factory
// per request type; any opener asks for a request. A request nobody has
// installed is a fault of the program's wiring: it is logged under the
// request's name and opens nothing.
class WindowRegistry {
public:
    template <class Request>
    using Factory = std::function<std::unique_ptr<QDialog>(const Request& request, QWidget* owner)>;

    // Installs the factory of a request type; an empty factory removes it.
    template <class Request>
    static void install(Factory<Request> factory)
    {
        Erased erased;
        if (factory)
            erased = [f = std::move(factory)](const void* request, QWidget* owner) {
                return f(*static_cast<const Request*>(request), owner).release();
            };
        installErased(typeid(Request), std::move(erased));
    }

    template <class Request>
    static bool installed()
    {
        return isInstalled(typeid(Request));
    }

    // The window of a request, or nullptr: when the factory refuses (it has
    // said why) or when none is installed (reported as missing).
    template <class Request>
    static std::unique_ptr<QDialog> create(const Request& request, QWidget* owner)
    {
        return std::unique_ptr<QDialog>(createErased(typeid(Request), Request::name, &request, owner));
    }

    // Reports a window asked for that nobody installed: logged, then handed
    // to the missing handler (the tests make it a failure).
    static void reportMissing(const char* requestName);
    using MissingHandler = std::function<void(const char* requestName)>;
    // Returns the handler it replaces; an empty one only logs.
    static MissingHandler setMissingHandler(MissingHandler handler);

    // Every factory removed (tests start from here).
    static void reset();

private:
    using Erased = std::function<QDialog*(const void* request, QWidget* owner)>;

public:
    // Every factory installed now, as one value; restore() puts exactly
    // those back, so whoever installs over them can give back what it found.
    using Snapshot = std::unordered_map<std::type_index, Erased>;
    static Snapshot snapshot();
    static void restore(Snapshot snapshot);

private:
    static void installErased(std::type_index type, Erased factory);
    static bool isInstalled(std::type_index type);
    static QDialog* createErased(std::type_index type, const char* name, const void* request, QWidget* owner);
};
