// libFuzzer target: config\qvx.ini, read by the profile reader
// (ReadProfileString) and turned into the proxy of every request
// (ReadProxySettings, MakeProxy).
//
// Input: fields separated by the byte 1E: control (byte 0 the buffer size),
// section, key, the file's bytes.
//
// Oracles:
// - a value fits its buffer (at most size - 1 bytes) and is the start of the
//   value read with a larger buffer;
// - the same text reads alike from an ANSI file and from UTF-8, UTF-16 LE and
//   UTF-16 BE files with their byte-order marks, as Windows reads them;
// - the proxy: no proxy without both address and port; otherwise a proxy
//   "ADDR:PORT" shorter than 260 bytes without blanks or control characters,
//   user and password without control characters, or else exactly one message
//   and no proxy.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/request_setup.h"
#include "fuzz_support.h"
#include "platform/codepage.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "support/message_collector.h"

namespace {

using platform::codepage::CodePage;
using platform::codepage::FromWide;
using platform::codepage::ToWide;
using platform::profile::ReadProfileString;

std::vector<std::string_view> Fields(std::string_view input) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\x1E', start);
        fields.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    fields.resize(4);
    return fields;
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

bool BeginsWithAMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
           bytes.starts_with("\xFE\xFF");
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

void CheckProxy(std::string_view file) {
    fuzz::WriteHostFile("module/config/qvx.ini", file);
    const catalog::ProxySettings settings = catalog::ReadProxySettings(64);
    FUZZ_CHECK(settings.addr.size() <= 259 && settings.port.size() <= 259);
    FUZZ_CHECK(settings.user.size() <= 63 && settings.pass.size() <= 63);

    const support::MessageCollector messages;
    std::optional<platform::http::Proxy> proxy;
    const bool usable = catalog::MakeProxy(settings, proxy);
    if (!catalog::UsesProxy(settings)) {
        FUZZ_CHECK(usable && !proxy && messages.Messages().empty());
        return;
    }
    if (!usable) {
        FUZZ_CHECK(!proxy);
        FUZZ_CHECK_EQ(messages.Messages().size(), std::size_t{1});
        return;
    }
    FUZZ_CHECK(proxy.has_value() && messages.Messages().empty());
    FUZZ_CHECK_EQ(proxy->server, settings.addr + ":" + settings.port);
    FUZZ_CHECK(proxy->server.size() < 260);
    FUZZ_CHECK(!HasControlCharacter(proxy->server));
    FUZZ_CHECK(proxy->server.find(' ') == std::string::npos);
    FUZZ_CHECK_EQ(proxy->user, settings.user);
    FUZZ_CHECK_EQ(proxy->password, settings.pass);
    FUZZ_CHECK(!HasControlCharacter(proxy->user) && !HasControlCharacter(proxy->password));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool moduleFolder = [] {
        platform::SetExecutableFolderForTesting(fuzz::HostPath("module"));
        return true;
    }();
    (void)moduleFolder;

    const auto fields = Fields(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::size_t buffer = fields[0].empty() ? 260 : static_cast<unsigned char>(fields[0][0]);
    const std::string section(fields[1]), key(fields[2]);
    const std::string_view file = fields[3];
    const std::string fallback = "default";

    fuzz::WriteHostFile("raw.ini", file);
    const std::string ini = fuzz::WindowsPath("raw.ini");
    const std::string value = ReadProfileString(ini, section, key, fallback, buffer);
    FUZZ_CHECK(value.size() + 1 <= std::max<std::size_t>(buffer, 1));
    const std::string whole = ReadProfileString(ini, section, key, fallback, 65536);
    FUZZ_CHECK_EQ(whole.substr(0, value.size()), value);

    // The same text in every encoding the reader knows.
    const std::u16string wide = ToWide(CodePage::Gbk, file);
    const std::string gbk = FromWide(CodePage::Gbk, wide);
    if (!BeginsWithAMark(gbk)) {
        const std::string forms[] = {gbk, "\xEF\xBB\xBF" + FromWide(CodePage::Utf8, wide),
                                     Utf16(wide, false), Utf16(wide, true)};
        std::string first;
        for (std::size_t i = 0; i < std::size(forms); ++i) {
            fuzz::WriteHostFile("encoded.ini", forms[i]);
            const std::string read =
                ReadProfileString(fuzz::WindowsPath("encoded.ini"), section, key, fallback, buffer);
            if (i == 0) first = read;
            FUZZ_CHECK_EQ(read, first);
        }
    }

    CheckProxy(file);
    return 0;
}
