#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// This program's accessible objects as a screen reader reads them: over the
// session's accessibility bus (AT-SPI), from the registry, on a connection
// of its own, while the program goes on answering. Needs a display platform
// that bridges to AT-SPI (xcb) and a session bus; the AtSpiWalk test runs
// under Xvfb and a bus of its own.
class AtSpiBus : public QObject {
    Q_OBJECT

public:
    // What the bus says of one object.
    struct Object {
        QString role;       // the role's name: "combo box", "push button"
        QString name;
        QString window;     // the name of the window it lies in
        QStringList items;  // a combo box's list items, by name
        std::optional<QString> text;  // what its text interface reads; none without one
        QString service;
        QString path;
    };

    // Connects, asks the registry for the text changes programs tell, and
    // waits until the program is registered; the reason when there is no bus
    // or the program never shows on it.
    std::optional<QString> connect();
    // Every object of the role that shows on screen; every object that shows
    // for an empty role.
    QList<Object> showing(const QString& role);
    // Every object that shows in the window of that name.
    QList<Object> showingIn(const QString& window);
    // What the object's name reads now.
    QString nameOf(const Object& o);
    // What the object's text interface reads now.
    std::optional<QString> textOf(const Object& o);
    // The text changes the program told of the object since the last call,
    // oldest first: "delete All", "insert Location". Waits for `count` of them.
    QStringList textChanges(const Object& o, int count);
    // The object of the role the program last told has taken the focus, as a
    // screen reader hears it then; waits for one told since the last call,
    // none when none comes.
    std::optional<Object> focused(const QString& role);

private slots:
    void heard(const QDBusMessage& message);
    void heardState(const QDBusMessage& message);

private:
    QList<QVariant> call(const QString& service, const QString& path, const QString& interface,
                         const QString& method, const QList<QVariant>& args = {});
    QList<std::pair<QString, QString>> children(const QString& service, const QString& path);
    QString property(const QString& service, const QString& path, const QString& name);
    bool isShowing(const QString& service, const QString& path);
    void walk(const QString& service, const QString& path, const QString& role, const QString& window,
              int depth, QList<Object>& out);

    std::optional<QDBusConnection> m_bus;
    QString m_service;
    QString m_root;
    QList<std::pair<QString, QString>> m_changes;  // (path, "delete All")
    QList<std::pair<QString, QString>> m_focused;  // (service, path), oldest first
};
