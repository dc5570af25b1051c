/*
 * Linux builds never run under Wine, so this answers false.
 */
#include "testsupport/wine.h"

namespace testsupport {

bool RunningUnderWine() { return false; }

}  // namespace testsupport
