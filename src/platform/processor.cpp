/*
 * Reports the machine's processor architecture, or one set by a test, kept in an atomic int where
 * -1 means no override.
 */
#include "platform/processor.h"

#include <atomic>

#include "platform/native.h"

namespace platform {
namespace {

constexpr int kNoOverride = -1;
std::atomic<int> testArchitecture{kNoOverride};

}  // namespace

ProcessorArchitecture NativeProcessorArchitecture() {
    const int forced = testArchitecture.load();
    // Stored as the enum's integer value, so it casts straight back.
    if (forced != kNoOverride) return static_cast<ProcessorArchitecture>(forced);
    return native::NativeProcessorArchitecture();
}

void SetNativeProcessorArchitectureForTesting(std::optional<ProcessorArchitecture> architecture) {
    testArchitecture = architecture ? static_cast<int>(*architecture) : kNoOverride;
}

}  // namespace platform
