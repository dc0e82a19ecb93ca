#pragma once
#include <QWidget>

// Stands in for a page whose subsystem is not there yet: names the window it
// replaces and, for a list, its kind word.
class PlaceholderPage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString regim READ regim)
public:
    PlaceholderPage(const QString& windowName, const QString& regim, QWidget* parent = nullptr);
    QString regim() const { return m_regim; }
    QString text() const;

private:
    QString m_regim;
};
