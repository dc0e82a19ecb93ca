#pragma once
#include <memory>

// The one implementation of a port the program (or a test) installed, and
// `None`, a stand-in that does nothing, until one is or after it is removed.
// Lower layers ask through the port; the layer that owns the real thing
// installs it.
template <class Port, class None>
class InstalledPort {
public:
    static Port& get()
    {
        std::unique_ptr<Port>& port = slot();
        return port ? *port : none();
    }

    // Installs `port` (nullptr: the stand-in again); gives the one replaced.
    static std::unique_ptr<Port> install(std::unique_ptr<Port> port)
    {
        std::unique_ptr<Port> old = std::move(slot());
        slot() = std::move(port);
        return old;
    }

private:
    static std::unique_ptr<Port>& slot()
    {
        static std::unique_ptr<Port> port;
        return port;
    }
    static None& none()
    {
        static None stand;
        return stand;
    }
};
