#pragma once

#include <cstdint>
#include <string>

namespace registration {

// One block of a registration file as read. A block that is not there gives
// this default record (empty name and startup).
struct RegistrationEntry {
    std::string name;  // the name the caller asked for
    std::string startup;
    std::string java_app_class;
    std::string java_app_classpath;
    std::string java_app_start;
    std::string java_app_stop;
    std::string fail_tol;
    std::string exec_file;
    std::string text_dir;
    bool unicode_encoding = true;
    bool delay_start = false;  // true: the plug-in is disabled
    std::string description;
    bool allow_stop = false;
    std::string revision;
    std::int32_t instance_id = 0;

    bool operator==(const RegistrationEntry&) const = default;
};

}  // namespace registration
