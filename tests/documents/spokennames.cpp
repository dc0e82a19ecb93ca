/*
 * Reads a window's accessible objects into a flat list of role and spoken name, then checks that
 * list for names a listener would hear wrong or could not tell apart. walk turns each Qt role into
 * the bus's name through one shared table and gives password edits their own name. It drops
 * invisible subtrees and the insides of cells and headers. faultsOf judges only what isControl or
 * isGroup accepts, so labels and "other" pass whatever they say. showingIn starts at the window's
 * children, so the window's own title is never listed.
 */
#include "spokennames.h"
#include <QAccessible>
#include <QHash>
#include <QSet>
#include <QWidget>

namespace {

// The bus's names of the roles a user moves to and acts on, and of a group.
const QHash<QAccessible::Role, QString>& controlRoles()
{
    // Built once, on the first call; a role missing here comes out of walk as "other", which
    // faultsOf then ignores.
    static const QHash<QAccessible::Role, QString> roles{
        {QAccessible::PushButton, QStringLiteral("push button")},
        {QAccessible::CheckBox, QStringLiteral("check box")},
        {QAccessible::RadioButton, QStringLiteral("radio button")},
        {QAccessible::ComboBox, QStringLiteral("combo box")},
        {QAccessible::EditableText, QStringLiteral("text")},
        {QAccessible::SpinBox, QStringLiteral("spin box")},
        {QAccessible::List, QStringLiteral("list")},
        {QAccessible::Table, QStringLiteral("table")},
        {QAccessible::Tree, QStringLiteral("tree")},
        {QAccessible::ColumnHeader, QStringLiteral("column header")},
        {QAccessible::PageTab, QStringLiteral("page tab")},
        {QAccessible::Slider, QStringLiteral("slider")},
        {QAccessible::Grouping, QStringLiteral("panel")},
    };
    return roles;
}

// A group's title is read as the group's name, not as a control.
bool isGroup(const QString& role)
{
    return role == QLatin1String("panel");
}

// A text box the bus may call by more than one name; each counts.
bool isControl(const QString& role)
{
    if (isGroup(role))
        return false;
    // Role names a bus read may give where the table has another, so both reads count the same
    // controls.
    static const QSet<QString> alsoOnTheBus{QStringLiteral("entry"), QStringLiteral("password text"),
                                            QStringLiteral("spin button"), QStringLiteral("toggle button"),
                                            QStringLiteral("tree table")};
    // values() builds a fresh list and scans it on each call; "panel" never gets here because the
    // group check returns first.
    return alsoOnTheBus.contains(role) || controlRoles().values().contains(role);
}

bool hasWord(const QString& name)
{
    // Any letter or digit in any script is enough; "..." or "--" has none.
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

void walk(QAccessibleInterface* iface, int depth, QList<SpokenNames::Object>& out)
{
    // An invisible object hides its whole subtree. Top-level children enter at depth 0, so
    // anything deeper than 41 levels below them is dropped.
    if (!iface || depth > 40 || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    QString roleName = controlRoles().value(role, QStringLiteral("other"));
    // A password box keeps Qt's EditableText role, and only its state tells it apart, so it is not
    // counted with plain text boxes of the same name.
    if (role == QAccessible::EditableText && iface->state().passwordEdit)
        roleName = QStringLiteral("password text");
    // The cell or header itself is still listed; only what lies under it is skipped below.
    out.append({roleName, iface->text(QAccessible::Name)});
    // A grid's cells are its rows' values, not controls of the window.
    if (role == QAccessible::Cell || role == QAccessible::ColumnHeader || role == QAccessible::RowHeader)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), depth + 1, out);
}

} // namespace

QStringList SpokenNames::faultsOf(const QList<Object>& objects)
{
    QStringList out;
    QHash<QString, int> seen;
    for (const Object& o : objects) {
        const QString name = o.name.trimmed();
        // Built from the untrimmed name so that a "blanks around it" message shows the blanks.
        const QString said = QStringLiteral("%1 \"%2\"").arg(o.role, o.name);
        if (!isControl(o.role) && !isGroup(o.role))
            continue;
        // Checked for controls and groups alike; a group gets no other check.
        if (name != o.name)
            out << said + QStringLiteral(": blanks around it");
        if (isGroup(o.role))
            continue;
        // Only the first matching fault of these three is reported: ":" ends with a colon, so it
        // is reported as a colon and not as "no word". An empty name is a fault only for a column
        // header.
        if (name.endsWith(QLatin1Char(':')))
            out << said + QStringLiteral(": a colon");
        else if (!name.isEmpty() && !hasWord(name))
            out << said + QStringLiteral(": no word");
        else if (name.isEmpty() && o.role == QLatin1String("column header"))
            out << said + QStringLiteral(": no name");
        // Role and trimmed name are joined by a newline, so " OK " and "OK" of one role collide.
        // Reported once, at the second sighting: three "OK" push buttons give one "twice", and so
        // do two push buttons with no name.
        if (++seen[o.role + QLatin1Char('\n') + name] == 2)
            out << said + QStringLiteral(": twice");
    }
    return out;
}

QList<SpokenNames::Object> SpokenNames::showingIn(QWidget& window)
{
    QList<Object> out;
    // With no accessible interface for the window, the list stays empty.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    if (!root)
        return out;
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), 0, out);
    return out;
}
