#pragma once
#include "documents/cards/balancebox.h"
#include <QDialog>
#include "app/core/windowrequests.h"
#include <QHash>

class QLabel;

// The balance box window ("CustomData"): shows a BalanceBox; "Close" is
// the default and the cancel button. An opener may preset the captions and
// values the box does not fill (a product's code, name and stock).
class BalanceBoxWindow : public QDialog {
    Q_OBJECT
public:
    BalanceBoxWindow(Database& db, NumberFormats formats, const OpenBalanceBox& request, QWidget* parent = nullptr);

    const BalanceBox& box() const { return m_box; }
    // False when its facts could not be read (said already): a box of
    // blank figures is not to be shown.
    bool loaded() const { return m_loaded; }
    QLabel* label(const QString& name) const;

private:
    BalanceBox m_box;
    bool m_loaded = true;
    QHash<QString, QLabel*> m_labels;
};
