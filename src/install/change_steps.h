#pragma once

#include <functional>

// Tests stop a change after any of its steps (a journal written, an entry
// renamed or removed, a registration file written) to show that the next run
// brings the plug-in back whole from there.
namespace install {

// Called by a change after each step it has taken on disk.
void ChangeStepTaken();

// Tests: `observer` runs after every step of every change; an empty one
// removes it.
void SetChangeStepObserverForTesting(std::function<void()> observer);

}  // namespace install
