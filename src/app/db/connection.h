#pragma once
#include <functional>

namespace Module1 {

// The connect operation: opens the one shared connection from
// appState().ConnectionString when there is none (or re-opens it when that
// changed), reads the Company row, runs the login hook, sets the caption and
// the own-company globals, and runs the upgrade on every call. False after a
// failure (the errors shown, the connection dropped).
bool ConnectDatabase();

// Installed by the login window: called after an opening when the company's
// administrator password is set; false when the program is to end.
extern std::function<bool()> LoginHook;

}
