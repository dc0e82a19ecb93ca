#pragma once
#include <QDialog>
#include <QVariantMap>

// Stands in for a modal window whose subsystem is not there yet (an editor,
// the Security window, a database command): names it and lists the members
// its opener set. Closing it changes nothing.
class PlaceholderDialog : public QDialog {
    Q_OBJECT
public:
    PlaceholderDialog(const QString& window, const QVariantMap& members, QWidget* parent = nullptr);
    QString window() const { return objectName(); }
    const QVariantMap& members() const { return m_members; }
    QVariant member(const QString& name) const { return m_members.value(name); }
    // What the window shows.
    QString text() const;

private:
    QVariantMap m_members;
};
