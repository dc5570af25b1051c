/*
 * Converts between UTF-16 and either UTF-8 or GBK (code page 936). UTF-8 is decoded and encoded by
 * hand, and malformed input becomes U+FFFD. GBK goes through a pair of 64K-entry tables built
 * once, on first use, by a function-local static. The tables are filled from the platform's
 * one-character converter and then from the fixed user-defined areas. GbkToWide and the table
 * builder use the same lead and trail byte ranges as GbkCharacterLength, so decoding splits text
 * into characters exactly as that function does. ToWide and FromWide pick the direction by code
 * page.
 */
#include "platform/codepage.h"

#include <cstdint>
#include <vector>

#include "platform/native.h"

namespace platform::codepage {
namespace {

constexpr char16_t kReplacement = u'\xFFFD';
constexpr char kAnsiDefault = '?';

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// The user-defined areas of code page 936, which Windows maps in order onto
// the private use area from U+E000; the same here whatever the system's own
// table holds, so that such characters survive every round trip.
struct UserDefinedArea {
    unsigned firstLead, lastLead, firstTrail, lastTrail;
};
constexpr UserDefinedArea kUserDefinedAreas[] = {
    {0xAA, 0xAF, 0xA1, 0xFE},
    {0xF8, 0xFE, 0xA1, 0xFE},
    {0xA1, 0xA7, 0x40, 0xA0},
};
constexpr char16_t kFirstPrivateUse = u'\xE000';

// Both directions of code page 936 as tables, built once from the system's
// own table, one character at a time. Every GBK character lies in the basic
// plane. Encoding is the exact inverse of decoding: no best-fit guesses.
struct GbkTables {
    // A single byte c sits at index c and a pair at lead * 256 + trail; for example, 0x81 0x40
    // sits at 0x8140.
    std::vector<char16_t> decode;  // (lead << 8 | trail) -> UTF-16, 0 when none
    // Codes below 0x100 are single bytes, which is how WideToGbk tells a one-byte output from a
    // two-byte one.
    std::vector<uint16_t> encode;  // UTF-16 -> byte or (lead << 8 | trail), 0 when none
    GbkTables() : decode(0x10000, 0), encode(0x10000, 0) {
        // ASCII maps to itself without asking the system, so the first 128 entries never depend on
        // the platform converter.
        for (unsigned c = 0; c < 0x80; ++c) Add(static_cast<uint16_t>(c), static_cast<char16_t>(c));
        for (unsigned c = 0x80; c < 0x100; ++c) {
            const char single = static_cast<char>(c);
            // Each high byte is also asked alone; an answer of 0 leaves its entry empty.
            Add(static_cast<uint16_t>(c), native::GbkCharacterToWide(std::string_view(&single, 1)));
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                // Skips 0x7F, the one value in 0x40-0xFE that is not a trail byte.
                if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                Add(static_cast<uint16_t>(lead << 8 | trail),
                    native::GbkCharacterToWide(std::string_view(pair, 2)));
            }
        }
        // Runs last, after every system-derived entry is already in place.
        AddUserDefinedAreas();
    }

    void Add(uint16_t code, char16_t wide) {
        // Zero means no mapping in both tables, so a failed conversion adds nothing, and a code
        // already decoded keeps its first character.
        if (wide == 0 || decode[code] != 0) return;
        decode[code] = wide;
        // When several codes decode to one character, encode keeps the code added first. Among the
        // system loops that is the numerically lowest, because single bytes come before pairs and
        // pairs come in ascending order.
        if (encode[wide] == 0) encode[wide] = code;
    }

    void AddUserDefinedAreas() {
        char16_t wide = kFirstPrivateUse;
        for (const UserDefinedArea& area : kUserDefinedAreas) {
            for (unsigned lead = area.firstLead; lead <= area.lastLead; ++lead) {
                for (unsigned trail = area.firstTrail; trail <= area.lastTrail; ++trail) {
                    if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
                    // wide advances for every trail byte kept, even when Add skips the code. Each
                    // user-defined code therefore keeps a fixed private-use position, in
                    // lead-major order through the three areas, starting at U+E000.
                    Add(static_cast<uint16_t>(lead << 8 | trail), wide++);
                }
            }
        }
    }
};

const GbkTables& Gbk() {
    // Built on first use; C++ runs this initialisation once even when several threads get here
    // together.
    static const GbkTables tables;
    return tables;
}

std::u16string GbkToWide(std::string_view bytes) {
    const GbkTables& gbk = Gbk();
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(b);
        } else if (GbkCharacterLength(bytes, i) == 2) {
            const char16_t w = gbk.decode[b << 8 | static_cast<unsigned char>(bytes[i + 1])];
            // A pair with no mapping becomes a single '?', and both of its bytes are consumed.
            out.push_back(w ? w : u'?');
            ++i;
        } else {
            const char16_t w = gbk.decode[b];
            out.push_back(w ? w : u'?');
        }
    }
    return out;
}

// Decodes one UTF-8 sequence at `i`; answers the code point and advances `i`.
// A malformed sequence yields U+FFFD and consumes its longest valid prefix (at least one byte).
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        // Nothing above 0xF4 can start a sequence at or below U+10FFFF.
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    size_t j = i + 1;
    for (int k = 1; k < length; ++k, ++j) {
        // The bad or missing byte is not consumed, so the next call starts at it.
        if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
            i = j;
            return kReplacement;
        }
        cp = cp << 6 | (static_cast<unsigned char>(s[j]) & 0x3F);
        // Reject overlong forms, surrogates and values past U+10FFFF as early as possible.
        if (k == 1) {
            // Compares the bits known after one continuation byte with the minimum shifted down to
            // match. For three bytes the bound is 0x800 >> 6 = 0x20, so E0 80 gives 0x00 and is
            // rejected, while E0 A0 gives 0x20 and passes.
            const char32_t partialMin = min >> (6 * (length - 2));
            const bool tooSmall = cp < partialMin;
            // ED A0 through ED BF give 0x360-0x37F, which is the surrogate range shifted down six
            // bits.
            const bool surrogate = length == 3 && cp >= (0xD800 >> 6) && cp <= (0xDFFF >> 6);
            // For four bytes, F4 90 gives 0x110, above 0x10FFFF >> 12 = 0x10F.
            const bool tooLarge = length == 4 && cp > (0x10FFFF >> 12);
            if (tooSmall || surrogate || tooLarge) {
                // Only the lead byte is consumed; the continuation byte left behind then decodes
                // as its own U+FFFD, so E0 80 80 gives three.
                i = j;
                return kReplacement;
            }
        }
    }
    i = j;
    return cp;
}

std::u16string Utf8ToWide(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const char32_t cp = DecodeUtf8(bytes, i);
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 gives 0xF600 after the
            // subtraction, hence D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

bool IsHighSurrogate(char16_t w) { return w >= 0xD800 && w <= 0xDBFF; }
bool IsLowSurrogate(char16_t w) { return w >= 0xDC00 && w <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string WideToUtf8(std::u16string_view wide) {
    std::string out;
    out.reserve(wide.size() * 3);
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t w = wide[i];
        if (IsHighSurrogate(w) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            // Joins the pair back into one code point, the inverse of the split in Utf8ToWide.
            AppendUtf8(out, 0x10000 + ((w - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(w) || IsLowSurrogate(w)) {
            // A lone surrogate becomes U+FFFD, written as EF BF BD.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, w);
        }
    }
    return out;
}

std::string WideToGbk(std::u16string_view wide) {
    const GbkTables& gbk = Gbk();
    std::string out;
    out.reserve(wide.size() * 2);
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t w = wide[i];
        if (IsHighSurrogate(w) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            out.push_back(kAnsiDefault);  // a supplementary character: GBK has none
            ++i;
            continue;
        }
        // w indexes the 64K table directly; paired surrogates never get here, but a lone surrogate
        // does.
        const uint16_t code = gbk.encode[w];
        // The NUL unit has code 0, yet it is written as a zero byte, since 0 means "none" only for
        // other characters.
        if (w != 0 && code == 0) {
            out.push_back(kAnsiDefault);
        } else if (code < 0x100) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

}  // namespace

std::size_t GbkCharacterLength(std::string_view bytes, std::size_t at) {
    // Both bytes must lie inside the text, so a lead byte at the very end counts as one byte.
    const bool pair = at + 1 < bytes.size() && IsLeadByte(static_cast<unsigned char>(bytes[at])) &&
                      IsTrailByte(static_cast<unsigned char>(bytes[at + 1]));
    return pair ? 2 : 1;
}

std::u16string ToWide(CodePage page, std::string_view bytes) {
    return page == CodePage::Utf8 ? Utf8ToWide(bytes) : GbkToWide(bytes);
}

std::string FromWide(CodePage page, std::u16string_view wide) {
    return page == CodePage::Utf8 ? WideToUtf8(wide) : WideToGbk(wide);
}

CodePage SystemAnsiCodePage() { return CodePage::Gbk; }

}  // namespace platform::codepage
