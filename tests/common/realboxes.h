#pragma once
#include "fakes.h"

// The program's own boxes, real and modal, for the window tests that press
// keys (QueuedInput): each is answered by Return, as a clerk answers it,
// only once it has the keyboard and every key and click queued before it
// showed has arrived, so that the keys of a chord reach the box its first key
// brought up. A scripted answer is made the box's default button first.
// Records every box as the fake does; input boxes are the fake's.
class RealBoxes : public FakeMessageService {
protected:
    MsgResult present(const MessageRequest& request) override;
};
