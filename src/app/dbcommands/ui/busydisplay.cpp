/*
 * Shows a modal busy window with no cancel button and no progress bar, and the wait cursor. The
 * window is visible from construction until destruction. Each step() changes its text and lets it
 * repaint.
 */
#include "app/dbcommands/ui/busydisplay.h"
#include <QApplication>
#include <QProgressDialog>

// The range 0..0 makes the dialog a busy indicator without a percentage. The empty cancel text
// shows no cancel button.
BusyDisplay::BusyDisplay(QWidget* owner, const QString& text)
    : m_dialog(std::make_unique<QProgressDialog>(text, QString(), 0, 0, owner))
{
    m_dialog->setObjectName(QStringLiteral("BusyDisplay"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // Emplaced once the dialog exists. Declared after m_dialog, so it is destroyed after the
    // destructor's body hides the dialog.
    m_focus.emplace(m_dialog.get());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_dialog->show();
    // One pass of the event loop so the window paints before the caller's long work blocks it.
    QCoreApplication::processEvents();
}

BusyDisplay::~BusyDisplay()
{
    m_dialog->hide();
    QApplication::restoreOverrideCursor();
}

void BusyDisplay::step(const QString& text)
{
    m_dialog->setLabelText(text);
    QCoreApplication::processEvents();
}
