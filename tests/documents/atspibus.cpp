/*
 * Reads this program's accessible objects over the AT-SPI bus, the way a screen reader does.
 * connect must run first: it gets the bus address from org.a11y.Bus, opens its own connection,
 * subscribes to text-changed and focus state-changed signals, and finds the program among the
 * registry's children by its Name, keeping its service and root path. showing and showingIn start
 * from that root and let walk descend through showing objects. Every query goes through call,
 * which blocks while still serving events. heard and heardState queue incoming signals into
 * m_changes and m_focused, which textChanges and focused drain.
 */
#include "atspibus.h"
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kText = QStringLiteral("org.a11y.atspi.Text");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// AT-SPI's state bit of an object that shows on screen.
constexpr int kShowing = 25;

}

// Returns std::nullopt on success; otherwise a reason naming the first step that failed.
std::optional<QString> AtSpiBus::connect()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return QStringLiteral("no session bus");
    const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress")));
    // An error reply and a reply with no arguments both mean no address; in the second case
    // errorMessage adds nothing.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QStringLiteral("no accessibility bus: ") + reply.errorMessage();
    m_bus = QDBusConnection::connectToBus(reply.arguments().at(0).toString(), QStringLiteral("zorvel-atspi-walk"));
    if (!m_bus->isConnected())
        return QStringLiteral("the accessibility bus refuses a connection");
    // A program's bridge sends only the events some listener asked the registry for.
    m_bus->connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("TextChanged"),
                   this, SLOT(heard(QDBusMessage)));
    // The registration reply is not checked; without it the bridge may send no text-changed
    // events.
    call(kRegistry, QStringLiteral("/org/a11y/atspi/registry"), kRegistry, QStringLiteral("RegisterEvent"),
         {QStringLiteral("object:text-changed")});
    m_bus->connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"),
                   this, SLOT(heardState(QDBusMessage)));
    call(kRegistry, QStringLiteral("/org/a11y/atspi/registry"), kRegistry, QStringLiteral("RegisterEvent"),
         {QStringLiteral("object:state-changed:focused")});
    // The program registers itself with the registry once its bridge is up.
    const bool registered = QTest::qWaitFor(
        [&] {
            // Each pass re-reads the registry's children, since the program may register only
            // after its bridge starts; qWaitFor keeps polling for up to 20000 ms.
            for (const auto& [service, path] : children(kRegistry, kRootPath))
                if (property(service, path, QStringLiteral("Name")) == QCoreApplication::applicationName()) {
                    m_service = service;
                    m_root = path;
                    return true;
                }
            return false;
        },
        20000);
    if (!registered)
        return QStringLiteral("the program never showed on the accessibility bus");
    return std::nullopt;
}

// An error reply or a timeout after 10000 ms returns an empty list, which every caller reads as no
// answer.
QList<QVariant> AtSpiBus::call(const QString& service, const QString& path, const QString& interface,
                               const QString& method, const QList<QVariant>& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    // This process answers for its own objects: the wait goes on serving events.
    const QDBusMessage reply = m_bus->call(m, QDBus::BlockWithGui, 10000);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>();
}

// GetChildren answers with an array of (service name, object path) structures; an empty reply
// yields an empty list.
QList<std::pair<QString, QString>> AtSpiBus::children(const QString& service, const QString& path)
{
    QList<std::pair<QString, QString>> out;
    const QList<QVariant> reply = call(service, path, kAccessible, QStringLiteral("GetChildren"));
    if (reply.isEmpty())
        return out;
    const QDBusArgument arg = reply.at(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString child;
        QDBusObjectPath childPath;
        arg.beginStructure();
        arg >> child >> childPath;
        arg.endStructure();
        out.append({child, childPath.path()});
    }
    arg.endArray();
    return out;
}

QString AtSpiBus::property(const QString& service, const QString& path, const QString& name)
{
    const QList<QVariant> reply = call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("Get"), {kAccessible, name});
    // Properties.Get wraps the value in a D-Bus variant, which is unwrapped and converted to a
    // string; a failed call gives an empty string.
    return reply.isEmpty() ? QString() : reply.at(0).value<QDBusVariant>().variant().toString();
}

bool AtSpiBus::isShowing(const QString& service, const QString& path)
{
    const QList<QVariant> reply = call(service, path, kAccessible, QStringLiteral("GetState"));
    if (reply.isEmpty())
        return false;
    const QDBusArgument arg = reply.at(0).value<QDBusArgument>();
    QList<quint32> words;
    arg >> words;
    // The state set is a list of 32-bit words, and bit 25 lies in the first one (mask 0x02000000);
    // an empty list reads as not showing.
    return !words.isEmpty() && (words.at(0) & (1u << kShowing));
}

QList<AtSpiBus::Object> AtSpiBus::showing(const QString& role)
{
    QList<Object> out;
    // Each child of the program's root is a window, and its Name becomes the window field of every
    // object found beneath it.
    for (const auto& [service, path] : children(m_service, m_root))
        walk(service, path, role, property(service, path, QStringLiteral("Name")), 0, out);
    return out;
}

QList<AtSpiBus::Object> AtSpiBus::showingIn(const QString& window)
{
    QList<Object> out;
    for (const auto& [service, path] : children(m_service, m_root))
        if (const QString name = property(service, path, QStringLiteral("Name")); name.trimmed() == window.trimmed())
            walk(service, path, QString(), name, 0, out);
    return out;
}

QString AtSpiBus::nameOf(const Object& o)
{
    return property(o.service, o.path, QStringLiteral("Name"));
}

std::optional<QString> AtSpiBus::textOf(const Object& o)
{
    const QList<QVariant> interfaces = call(o.service, o.path, kAccessible, QStringLiteral("GetInterfaces"));
    // Only objects that list the Text interface have text, giving std::nullopt otherwise; a failed
    // GetText gives an empty string instead.
    if (interfaces.isEmpty() || !interfaces.at(0).toStringList().contains(kText))
        return std::nullopt;
    // -1: to the end.
    const QList<QVariant> text = call(o.service, o.path, kText, QStringLiteral("GetText"), {0, -1});
    return text.isEmpty() ? QString() : text.at(0).toString();
}

void AtSpiBus::heard(const QDBusMessage& message)
{
    const QList<QVariant> args = message.arguments();
    // Expected arguments are the change kind ("insert"/"delete"), two integers and the text as a
    // variant; shorter messages are ignored.
    if (args.size() < 4)
        return;
    const QString text = args.at(3).value<QDBusVariant>().variant().toString();
    // Keyed by object path only, so textChanges matches on path and not on service.
    m_changes.append({message.path(), args.at(0).toString() + QLatin1Char(' ') + text});
}

void AtSpiBus::heardState(const QDBusMessage& message)
{
    // ("focused", 1 when it took the focus, 0, value)
    const QList<QVariant> args = message.arguments();
    // Only a focused state turning on is queued; losing focus and other states are dropped.
    if (args.size() >= 2 && args.at(0).toString() == QLatin1String("focused") && args.at(1).toInt() == 1)
        m_focused.append({message.service(), message.path()});
}

// Waits up to 10000 ms for a focus event of the role, then keeps draining while more arrive within
// 300 ms of each other, so the object returned is the last one to take focus.
std::optional<AtSpiBus::Object> AtSpiBus::focused(const QString& role)
{
    std::optional<Object> last;
    const auto take = [&] {
        while (!m_focused.isEmpty()) {
            const auto [service, path] = m_focused.takeFirst();
            const QList<QVariant> roleName = call(service, path, kAccessible, QStringLiteral("GetRoleName"));
            // Events of another role, or whose role cannot be read, are discarded for good, not
            // kept for a later call.
            if (roleName.isEmpty() || roleName.at(0).toString() != role)
                continue;
            last = Object{role, property(service, path, QStringLiteral("Name")), QString(), {}, std::nullopt,
                          service, path};
            last->text = textOf(*last);
        }
        return last.has_value();
    };
    // The signals come on this connection: waiting serves it. Once one came,
    // the rest of the burst a move tells, so that the last one is the newest.
    if (QTest::qWaitFor(take, 10000)) {
        do
            take();
        while (QTest::qWaitFor([&] { return !m_focused.isEmpty(); }, 300));
    }
    return last;
}

// With count 0 the wait ends at once, so the call only returns and clears what is queued; callers
// use this to flush old changes.
QStringList AtSpiBus::textChanges(const Object& o, int count)
{
    auto of = [&] {
        QStringList out;
        for (const auto& [path, change] : m_changes)
            if (path == o.path)
                out << change;
        return out;
    };
    // The signals come on this connection: waiting serves it.
    (void)QTest::qWaitFor([&] { return of().size() >= count; }, 10000);
    const QStringList out = of();
    // Every entry for the path is removed, so the next call sees only changes that arrive later.
    m_changes.removeIf([&](const auto& c) { return c.first == o.path; });
    return out;
}

void AtSpiBus::walk(const QString& service, const QString& path, const QString& role, const QString& window,
                    int depth, QList<Object>& out)
{
    // What does not show is not read, nor is anything inside it.
    if (depth > 40 || !isShowing(service, path))
        return;
    const QList<QVariant> roleName = call(service, path, kAccessible, QStringLiteral("GetRoleName"));
    const QString is = roleName.isEmpty() ? QString() : roleName.at(0).toString();
    // An empty role records every showing object and keeps descending; a given role records only
    // matches.
    if (role.isEmpty() || is == role) {
        Object o{is, property(service, path, QStringLiteral("Name")), window, {}, std::nullopt, service, path};
        o.text = textOf(o);
        if (!role.isEmpty()) {
            // A combo box's items lie in its list, shown or not.
            for (const auto& [listService, list] : children(service, path))
                for (const auto& [itemService, item] : children(listService, list))
                    o.items << property(itemService, item, QStringLiteral("Name"));
            out.append(o);
            // A matched object ends the descent, so nothing inside it is searched for the role.
            return;
        }
        out.append(o);
    }
    for (const auto& [childService, child] : children(service, path))
        walk(childService, child, role, window, depth + 1, out);
}
