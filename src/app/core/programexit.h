#pragma once

// Ends the program at once. Callers return right after calling it, because a
// test's stand-in only records the request.
class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    virtual void exit(int code);
};
