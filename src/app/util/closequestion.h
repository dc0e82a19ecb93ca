#pragma once

// The question a window asks before it closes with changes unsaved.
namespace CloseQuestion {
// "Close without save " question, No the default; true for Yes.
bool ConfirmCloseWithoutSave();
}
