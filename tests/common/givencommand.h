#pragma once
#include <functional>

// Runs `work` as one command a person gave, as a shortcut begins one: the
// program's watch of its input sees the command begin first.
void giveCommand(const std::function<void()>& work);
