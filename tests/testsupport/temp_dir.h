#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "testsupport/text.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes away.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Host path of a file or folder inside (relative, '/' separated, UTF-8).
    std::filesystem::path operator/(std::string_view relative) const;

  private:
    std::filesystem::path path_;
};

// The bytes of a u8 literal as an ordinary string: host names and wire texts
// are UTF-8, while narrow literals in this project are GBK.

// Host paths from and to UTF-8 text. A path's narrow string is UTF-8 on Linux
// but the ANSI code page on Windows, so tests never use it for names.
std::filesystem::path HostPath(std::string_view utf8);
std::string Utf8(const std::filesystem::path& path);

// Whole-file helpers working on host paths, byte for byte.
std::string ReadHostFile(const std::filesystem::path& path);
void WriteHostFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace testsupport
