/*
 * Holds one process-wide StartupSeams in a function-local static; setting swaps in new seams and
 * hands back the old.
 */
#include "app/app_seams.h"

#include <utility>

namespace app {
namespace {

StartupSeams& InstalledSeams() {
    static StartupSeams seams;
    return seams;
}

}  // namespace

StartupSeams SetStartupSeams(StartupSeams seams) {
    return std::exchange(InstalledSeams(), std::move(seams));
}

const StartupSeams& GetStartupSeams() { return InstalledSeams(); }

}  // namespace app
