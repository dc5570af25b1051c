/*
 * Converts between GBK byte strings and QString through UTF-16. Byte offsets and QString positions
 * are mapped onto each other by converting the prefix before the offset and measuring its length.
 */
#include "ui/framework/qt/qt_text.h"

#include <algorithm>

#include "platform/codepage.h"

namespace ui::framework {

using platform::codepage::CodePage;

QString ToQt(std::string_view gbk) {
    const std::u16string wide = platform::codepage::ToWide(CodePage::Gbk, gbk);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQt(const QString& text) {
    const std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<size_t>(text.size()));
    return platform::codepage::FromWide(CodePage::Gbk, wide);
}

int QtPositionOfByte(std::string_view gbk, int byteOffset) {
    // An offset that is negative or at or past the end maps to the end of the QString. Otherwise
    // the prefix is measured: for "a中" (three GBK bytes), byte 1 maps to position 1.
    if (byteOffset < 0 || static_cast<size_t>(byteOffset) >= gbk.size())
        return static_cast<int>(ToQt(gbk).size());
    return static_cast<int>(ToQt(gbk.substr(0, static_cast<size_t>(byteOffset))).size());
}

int ByteOfQtPosition(const QString& text, int position) {
    // Out-of-range positions are clamped first, so they give 0 or the byte length of the whole
    // text.
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    return static_cast<int>(FromQt(text.left(position)).size());
}

}  // namespace ui::framework
