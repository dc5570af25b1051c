#pragma once

#include <optional>

// The machine's processor, as the system reports it natively (a 32-bit program
// on a 64-bit system still sees the 64-bit processor).
namespace platform {

enum class ProcessorArchitecture { Intel, Amd64, Ia64, Arm, Arm64, Unknown };

// The native processor architecture of the machine.
ProcessorArchitecture NativeProcessorArchitecture();

// Tests: pretend the machine has `architecture`; nothing returns to the real one.
void SetNativeProcessorArchitectureForTesting(std::optional<ProcessorArchitecture> architecture);

}  // namespace platform
