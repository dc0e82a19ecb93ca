#pragma once
class QObject;

// Runs the event loop until everything already queued has run: window
// system events, posted events and calls queued to `context` (a zero-timer
// round trip). Work those queue in turn may come later. False when the loop
// is stuck for `timeoutMs`. Proves that something did not happen only when
// nothing but the queue could have made it happen.
bool drainEvents(QObject* context = nullptr, int timeoutMs = 10000);
