/*
 * Writes the message to standard error after "qvx: ", first converting the GBK text to UTF-8 by
 * way of UTF-16.
 */
#include <cstdio>
#include <string>

#include "platform/codepage.h"
#include "platform/system_message.h"

namespace platform {

void ShowSystemMessage(std::string_view text) {
    using codepage::CodePage;
    const std::string utf8 =
        codepage::FromWide(CodePage::Utf8, codepage::ToWide(CodePage::Gbk, text));
    std::fprintf(stderr, "qvx: %s\n", utf8.c_str());
}

}  // namespace platform
