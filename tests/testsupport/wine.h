#pragma once

namespace testsupport {

// Whether the test runs under Wine rather than on Windows itself (false on
// Linux), for the few cases where Wine's libraries answer differently.
bool RunningUnderWine();

}  // namespace testsupport
