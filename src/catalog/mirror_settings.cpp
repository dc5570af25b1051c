/*
 * Reads DIR and PUBKEY from the MIRROR section of config\qvx.ini in the module folder; each is
 * empty when absent.
 */
#include "catalog/mirror_settings.h"

#include "platform/profile.h"
#include "support/module_folder.h"

namespace catalog {
namespace {

constexpr std::size_t kValueBuffer = 4096;

}  // namespace

MirrorSettings ReadMirrorSettings() {
    const std::string ini = support::GetModuleFolder() + "config\\qvx.ini";
    using platform::profile::ReadProfileString;
    return {ReadProfileString(ini, "MIRROR", "DIR", "", kValueBuffer),
            ReadProfileString(ini, "MIRROR", "PUBKEY", "", kValueBuffer)};
}

}  // namespace catalog
