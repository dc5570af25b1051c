#pragma once

#include <string_view>

#include "platform/file_status.h"

namespace support {

// Deletes a file, or a link as a link (never what it points to), clearing its
// read-only attribute first: Windows deletes no read-only file. True when
// nothing is left at `path`, also when nothing was there; else why not.
platform::files::Status DeleteFileEvenIfReadOnly(std::string_view path);

}  // namespace support
