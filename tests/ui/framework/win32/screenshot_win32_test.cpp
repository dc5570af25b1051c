// A screenshot of a real dialog, saved as PNG.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_dialog.h"
#include "testsupport/temp_dir.h"
#include "ui/framework/win32/screenshot.h"
#include "ui/templates/window_templates.h"

namespace ui::framework::win32 {
namespace {

// Reads four bytes from `at` as an unsigned big-endian number, as PNG stores integers; the
// unsigned char cast keeps bytes of 0x80 and above from sign-extending. Bytes 00 00 01 2C give
// 300.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(Screenshot, SavesTheWindowAsShownAsPng) {
    TestDialog dialog(AboutTemplate());
    ASSERT_NE(dialog.Window(), nullptr);
    testsupport::TempDir temp;
    const std::string path = platform::win32::GbkFromWide((temp.path() / u8"关于.png").wstring());
    ASSERT_TRUE(SaveScreenshot(dialog.Window(), path));

    const std::string png = testsupport::ReadHostFile(temp / testsupport::U8(u8"关于.png"));
    // The IHDR chunk follows the 8-byte signature, a 4-byte length and a 4-byte type, so width
    // sits at offset 16 and height at 20, and the file must be longer than 24 bytes.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    RECT r = {};
    GetWindowRect(dialog.Window(), &r);
    EXPECT_EQ(BigEndian(png, 16), static_cast<std::uint32_t>(r.right - r.left));
    EXPECT_EQ(BigEndian(png, 20), static_cast<std::uint32_t>(r.bottom - r.top));
}

}  // namespace
}  // namespace ui::framework::win32
