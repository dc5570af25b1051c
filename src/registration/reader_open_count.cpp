/*
 * Keeps a process-wide tally of openings for reading; the count rises before each attempt, so
 * failed openings count too.
 */
#include "registration/reader_open_count.h"

#include <atomic>

namespace registration {
namespace {

std::atomic<std::uint64_t> openCount{0};

}  // namespace

std::unique_ptr<platform::files::Stream> OpenCountedForReading(std::string_view path) {
    openCount.fetch_add(1, std::memory_order_relaxed);
    return platform::files::OpenForReading(path);
}

std::uint64_t ReaderOpenCount() { return openCount.load(std::memory_order_relaxed); }

}  // namespace registration
