#include "testsupport/full_disk.h"

#include <fstream>
#include <string>

namespace testsupport {

namespace {

// Appends pieces of `chunkSize` bytes to `file` until the system refuses one.
void AppendUntilRefused(const std::filesystem::path& file, std::size_t chunkSize) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    const std::string chunk(chunkSize, 'f');
    while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
    }
}

// Whether a new file next to `filler` can take a single byte.
bool OneMoreByteFits(const std::filesystem::path& filler) {
    std::filesystem::path probe = filler;
    probe += ".probe";
    bool fitted = false;
    {
        std::ofstream out(probe, std::ios::binary);
        fitted = out.put('p') && out.flush();
    }
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return fitted;
}

}  // namespace

bool FullDisk::CanFill(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    return !error && space.capacity <= kLargestFillable;
}

FullDisk::FullDisk(const std::filesystem::path& folder) : filler_(folder) {
    filler_ += ".filler";
    if (!CanFill(folder)) return;
    // Large pieces first, then single bytes for what a large piece left over.
    for (std::size_t chunkSize : {std::size_t{1} << 16, std::size_t{1} << 12, std::size_t{1}})
        AppendUntilRefused(filler_, chunkSize);
    full_ = !OneMoreByteFits(filler_);
}

FullDisk::~FullDisk() {
    std::error_code ignored;
    std::filesystem::remove(filler_, ignored);
}

}  // namespace testsupport
