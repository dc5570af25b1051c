/*
 * Checks the reported processor architecture in two ways: against the kernel's own report on
 * x86_64 machines, and through the testing override, which a null optional clears so that
 * detection returns the real value again.
 */
#include "platform/processor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using platform::ProcessorArchitecture;

TEST(Processor, ReportsTheMachineTheKernelRunsOn) {
    std::ifstream in("/proc/sys/kernel/arch");
    std::string machine;
    // Any other machine, or a file that cannot be read, skips the test rather than guessing the
    // expected value.
    if (!std::getline(in, machine) || machine != "x86_64")
        GTEST_SKIP() << "checked on x86_64 machines";
    EXPECT_EQ(platform::NativeProcessorArchitecture(), ProcessorArchitecture::Amd64);
}

TEST(Processor, TestsCanPretendAnotherMachineAndReturnToTheRealOne) {
    const ProcessorArchitecture real = platform::NativeProcessorArchitecture();
    platform::SetNativeProcessorArchitectureForTesting(ProcessorArchitecture::Intel);
    EXPECT_EQ(platform::NativeProcessorArchitecture(), ProcessorArchitecture::Intel);
    platform::SetNativeProcessorArchitectureForTesting(std::nullopt);
    EXPECT_EQ(platform::NativeProcessorArchitecture(), real);
}

}  // namespace
