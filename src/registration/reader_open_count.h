#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/files.h"

// Every opening of a file for reading in this layer goes through here, so that
// the number of openings a whole operation costs can be measured.
namespace registration {

std::unique_ptr<platform::files::Stream> OpenCountedForReading(std::string_view path);

// Openings attempted so far in this process (successful or not).
std::uint64_t ReaderOpenCount();

}  // namespace registration
