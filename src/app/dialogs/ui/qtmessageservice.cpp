/*
 * Shows the program's message boxes and text prompts with QMessageBox and QInputDialog. Each
 * dialog is parented to the owner that a FocusReturn supplies, and that FocusReturn lives for as
 * long as the dialog runs. When no title is given, the application title is used. present turns
 * the request's icon, button set and default button into Qt's terms, runs the box modally and
 * turns the clicked button back into a MsgResult. presentInput returns the typed text, or nothing
 * when the prompt is cancelled.
 */
#include "app/dialogs/ui/qtmessageservice.h"
#include "app/core/appstate.h"
#include "app/dialogs/ui/focusreturn.h"
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// Ended has no button of its own, so it maps to NoButton, which matches no button in the box and
// leaves it with no default. The return after the switch covers a value outside the listed cases.
QMessageBox::StandardButton toStandard(MsgResult r)
{
    switch (r) {
    case MsgResult::Ok: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    case MsgResult::Ended: return QMessageBox::NoButton;
    }
    return QMessageBox::Ok;
}
}

MsgResult QtMessageService::present(const MessageRequest& r)
{
    // The beep sounds before the box opens, so it is heard while the box is on screen.
    if (r.beep)
        QApplication::beep();
    const FocusReturn focus;
    QMessageBox box(focus.owner());
    box.setText(r.text);
    box.setWindowTitle(r.title.isEmpty() ? appState().AppTitle : r.title);
    switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (r.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(toStandard(r.defaultButton));
    // exec returns the StandardButton that closed the box.
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    // Ok, or any code not listed above. A YesNo box reports No and every other set reports Ok, so
    // an OkCancel box closed with Ok gives MsgResult::Ok.
    default: return r.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
}

std::optional<QString> QtMessageService::presentInput(const QString& prompt, const QString& title,
                                               const QString& defaultText)
{
    const FocusReturn focus;
    bool ok = false;
    const QString text = QInputDialog::getText(focus.owner(),
                                               title.isEmpty() ? appState().AppTitle : title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    // ok is false only when the prompt is cancelled. Accepted empty text still returns an empty
    // string, not nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

void QtMessageService::beep()
{
    QApplication::beep();
}
