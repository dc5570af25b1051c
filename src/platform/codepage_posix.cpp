/*
 * Supplies the one-character GBK lookup on POSIX through iconv, converting from CP936 to UTF-16LE.
 * One converter is opened on first use and kept for the life of the program. A character counts
 * only when all of its bytes convert to exactly one UTF-16 unit; anything else answers 0, which
 * the tables read as "no mapping".
 */
#include <iconv.h>

#include "platform/native.h"

namespace platform::native {
namespace {

// The C library's converter for code page 936, opened once.
class Cp936Converter {
  public:
    Cp936Converter() : cd_(iconv_open("UTF-16LE", "CP936")) {}
    ~Cp936Converter() {
        if (Usable()) iconv_close(cd_);
    }
    Cp936Converter(const Cp936Converter&) = delete;
    Cp936Converter& operator=(const Cp936Converter&) = delete;

    char16_t Convert(std::string_view character) {
        if (!Usable()) return 0;
        char out[8];
        char* in = const_cast<char*>(character.data());
        size_t inLeft = character.size();
        char* outPtr = out;
        size_t outLeft = sizeof out;
        // Resets the conversion state so that nothing left by an earlier failed call affects this
        // one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
        // Exactly two output bytes are required, so a result needing a surrogate pair, or input
        // left unread, counts as none.
        if (inLeft != 0 || outPtr - out != 2) return 0;
        // The two bytes are read little-endian, as UTF-16LE lays them out.
        return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                     static_cast<unsigned char>(out[1]) << 8);
    }

  private:
    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

}  // namespace

char16_t GbkCharacterToWide(std::string_view character) {
    static Cp936Converter converter;
    return converter.Convert(character);
}

}  // namespace platform::native
