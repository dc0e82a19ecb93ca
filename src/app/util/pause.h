#pragma once
#include <QtGlobal>

// Waits at least that many seconds without running the event loop.
void Pause(qint32 seconds);
