// Holds the fuzz build to the product's texts: compiled from its copy in
// build-fuzz/gbk/ (scripts/fuzz), every narrow literal below must be the code
// page 936 bytes g++ makes of it with -fexec-charset=CP936. Nothing here is
// linked; the build stops when a check fails.
#include <string_view>

namespace {

using namespace std::string_view_literals;

static_assert("已安装"sv == "\xD2\xD1\xB0\xB2\xD7\xB0"sv);
// 誠 ends in the byte of a backslash; an escape or a digit after the
// character stays itself.
static_assert("誠\\"sv == "\xD5\x5C\x5C"sv);
static_assert(
    "测1"
    "\x41"
    "量A"sv ==
    "\xB2\xE2"
    "1A"
    "\xC1\xBF"
    "A"sv);
static_assert('\x41' == 'A' && "锘俊"sv == "\xEF\xBB\xBF\xA1"sv);
static_assert("\u6D4B"sv == "\xB2\xE2"sv);                   // a universal character name
static_assert(R"(插"\件)"sv == "\xB2\xE5\"\\\xBC\xFE"sv);    // a raw literal
static_assert("€"sv == "\x80"sv);                            // the euro sign of code page 936
static_assert(u8"测"sv.size() == 3 && u"测"sv.size() == 1);  // other literals stay Unicode
static_assert(1'000 == 1000);

}  // namespace
