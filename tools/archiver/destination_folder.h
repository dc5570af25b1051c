#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "extract_outcome.h"

namespace archiver {

// The destination folder of the Windows build's extraction, written through
// the files stand-in: every folder and file by its Windows path (GBK), which
// reaches the system by the wide calls.
class DestinationFolder {
  public:
    // Fills `buffer` with up to `size` bytes of the entry's data: their number,
    // 0 at its end, negative with `why` set when it cannot be read.
    using ReadData =
        std::function<std::ptrdiff_t(char* buffer, std::size_t size, std::string& why)>;

    // `root` is a Windows path ending in a separator.
    DestinationFolder(std::string root, bool overwrite);

    // The folder `names` leads to (ending in a separator), made where it is
    // missing; nothing when a file or a link stands in the way.
    std::optional<std::string> Folder(const std::vector<std::string>& names,
                                      std::string& why) const;

    // Writes the data as `name` in `folder` (from Folder): into a new file
    // beside it first, which then takes its place. An existing file is kept
    // unless overwriting was asked, and then replaced even when read-only.
    Outcome File(const std::string& folder, const std::string& name, const ReadData& read,
                 std::string& why);

  private:
    std::string root_;
    bool overwrite_;
    unsigned counter_ = 0;
};

}  // namespace archiver
