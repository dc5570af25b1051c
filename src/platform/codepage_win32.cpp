/*
 * Converts one GBK character with MultiByteToWideChar, refusing invalid bytes. Only a result of
 * exactly one UTF-16 unit is returned; anything else gives 0.
 */
#include "platform/native.h"
#include "platform/win32.h"

namespace platform::native {

char16_t GbkCharacterToWide(std::string_view character) {
    wchar_t wide[2] = {};
    const int count = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, character.data(),
                                          static_cast<int>(character.size()), wide, 2);
    return count == 1 ? static_cast<char16_t>(wide[0]) : 0;
}

}  // namespace platform::native
