#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "registration/file_encoding.h"
#include "testsupport/message_recorder.h"
#include "testsupport/temp_dir.h"

namespace registration::testing {

// GBK text as the bytes of a file in `encoding`, with its byte-order mark.
std::string EncodeText(std::string_view gbk, FileEncoding encoding);
// UTF-8 text (which may hold characters GBK lacks) as the bytes of a file in a
// Unicode `encoding`, with its byte-order mark.
std::string EncodeUtf8Text(std::string_view utf8, FileEncoding encoding);

// A temporary folder addressed by Windows paths, and a recorder for every
// message shown meanwhile.
class RegistrationFolder : public ::testing::Test {
  protected:
    // The Windows path of a file or folder inside the temporary folder.
    std::string Win(std::string_view relative = "") const;
    // The folder's Windows path with a trailing backslash.
    std::string Folder() const { return Win("") + "\\"; }

    void Write(std::string_view relative, std::string_view bytes) const;
    void WriteEncoded(std::string_view relative, std::string_view gbk, FileEncoding encoding) const;
    std::string Read(std::string_view relative) const;
    bool HostExists(std::string_view relative) const;

    testsupport::TempDir dir;
    testsupport::MessageRecorder recorder;
    std::vector<std::string>& messages = recorder.texts;
};

}  // namespace registration::testing
