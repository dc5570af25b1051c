/*
 * Maps the architecture code from GetNativeSystemInfo to the enum, so a 32-bit program on a 64-bit
 * system still sees the 64-bit processor. Any code other than the five known ones gives Unknown.
 */
#include "platform/native.h"
#include "platform/win32.h"

namespace platform::native {

ProcessorArchitecture NativeProcessorArchitecture() {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_INTEL:
            return ProcessorArchitecture::Intel;
        case PROCESSOR_ARCHITECTURE_AMD64:
            return ProcessorArchitecture::Amd64;
        case PROCESSOR_ARCHITECTURE_IA64:
            return ProcessorArchitecture::Ia64;
        case PROCESSOR_ARCHITECTURE_ARM:
            return ProcessorArchitecture::Arm;
        case PROCESSOR_ARCHITECTURE_ARM64:
            return ProcessorArchitecture::Arm64;
        default:
            return ProcessorArchitecture::Unknown;
    }
}

}  // namespace platform::native
