#pragma once

#include <string>

#include "platform/file_status.h"

// The cause of a failed file service in the words the user reads.
namespace support {

// "原因：…。" naming the path and the cause, e.g.
// "原因：“D:\PTC\qvxreg.dat”为只读。"; empty for a success.
std::string CauseText(const platform::files::Status& status);

// `message` followed by the cause on its own line, when there is one; a
// message that names the path already is not told it again ("原因：文件为只读。").
std::string WithCause(std::string message, const platform::files::Status& status);

// The stable ASCII code of the cause (platform::files::FailureCode), or
// `fallback` when the status names no cause of the system's (a success, or
// a refusal of this program's own).
std::string_view FailureCodeOf(const platform::files::Status& status, std::string_view fallback);

}  // namespace support
