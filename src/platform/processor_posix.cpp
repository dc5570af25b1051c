/*
 * Maps the machine name from uname to a processor architecture; a failed uname gives Unknown.
 */
#include <sys/utsname.h>

#include <string_view>

#include "platform/native.h"

namespace platform::native {
namespace {

ProcessorArchitecture FromMachineName(std::string_view machine) {
    if (machine == "x86_64" || machine == "amd64") return ProcessorArchitecture::Amd64;
    if (machine == "ia64") return ProcessorArchitecture::Ia64;
    if (machine == "aarch64" || machine == "arm64") return ProcessorArchitecture::Arm64;
    // Checked after aarch64 and arm64, so those stay Arm64; armv7l gives Arm.
    if (machine.starts_with("arm")) return ProcessorArchitecture::Arm;
    // i386, i486, i586 and i686 give Intel; the second character is not checked.
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86")
        return ProcessorArchitecture::Intel;
    return ProcessorArchitecture::Unknown;
}

}  // namespace

ProcessorArchitecture NativeProcessorArchitecture() {
    utsname names{};
    if (uname(&names) != 0) return ProcessorArchitecture::Unknown;
    return FromMachineName(names.machine);
}

}  // namespace platform::native
