// gbk_literals IN OUT: a copy of the C++ source IN whose narrow string and
// character literals hold their non-ASCII characters as the code page 936
// bytes g++ makes of them with -fexec-charset=CP936, written as octal escapes.
//
// clang knows no other execution character set than UTF-8, so the fuzz build
// (scripts/fuzz) compiles these copies: the program's texts are then the same
// GBK bytes as in the product, and every comparison with them behaves alike.
// The characters are converted with glibc's iconv, the converter g++ uses.
// Literals with a u8, u, U or L prefix, comments and everything else stay byte
// for byte; a raw narrow literal holding non-ASCII text becomes an ordinary one
// (its lines joined by concatenation, so that line numbers stay). A character
// code page 936 lacks is an error, as it is for g++.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::cerr << "gbk_literals: " << what << "\n";
    std::exit(1);
}

std::string Gbk(std::string_view utf8) {
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) Fail("iconv has no CP936");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1) || inLeft != 0)
        Fail("code page 936 lacks a character of \"" + std::string(utf8) + "\"");
    out.resize(out.size() - outLeft);
    return out;
}

std::string Utf8Of(unsigned long code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | code >> 6);
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | code >> 12);
        s += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | code >> 18);
        s += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

// Three octal digits: the escape never takes a following digit into it.
std::string Octal(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char text[5];
        std::snprintf(text, sizeof text, "\\%03o", b);
        out += text;
    }
    return out;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsIdentifier(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The body of an ordinary narrow literal (between its quotes) with every
// non-ASCII character and universal character name as GBK octal escapes.
std::string NarrowBody(std::string_view body) {
    std::string out;
    for (std::size_t i = 0; i < body.size();) {
        const auto b = static_cast<unsigned char>(body[i]);
        if (b >= 0x80) {
            std::size_t end = i;
            while (end < body.size() && static_cast<unsigned char>(body[end]) >= 0x80) ++end;
            out += Octal(Gbk(body.substr(i, end - i)));
            i = end;
        } else if (b == '\\' && i + 1 < body.size()) {
            const char kind = body[i + 1];
            const std::size_t digits = kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
            if (digits != 0) {
                if (i + 2 + digits > body.size()) Fail("short universal character name");
                unsigned long code = 0;
                for (std::size_t k = i + 2; k < i + 2 + digits; ++k) {
                    if (!IsHex(body[k])) Fail("bad universal character name");
                    code = code * 16 + std::stoul(std::string(1, body[k]), nullptr, 16);
                }
                out += Octal(Gbk(Utf8Of(code)));
                i += 2 + digits;
            } else {
                out.append(body.substr(i, 2));  // any other escape, kept whole
                i += 2;
            }
        } else {
            out += body[i++];
        }
    }
    return out;
}

bool HasNonAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// The body of a raw literal as the body of an ordinary one; a line end closes
// the piece and the next line opens another, so that line numbers stay.
std::string RawAsOrdinary(std::string_view raw) {
    std::string out = "\"";
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n\"\n\"";
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            std::size_t end = i;
            while (end < raw.size() && static_cast<unsigned char>(raw[end]) >= 0x80) ++end;
            out += Octal(Gbk(raw.substr(i, end - i)));
            i = end - 1;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Transform(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    std::size_t i = 0;
    const std::size_t n = src.size();
    while (i < n) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            const std::size_t end = src.find('\n', i);
            const std::size_t stop = end == std::string::npos ? n : end;
            out.append(src, i, stop - i);
            i = stop;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            const std::size_t end = src.find("*/", i + 2);
            if (end == std::string::npos) Fail("unterminated comment");
            out.append(src, i, end + 2 - i);
            i = end + 2;
        } else if (c == '"' || c == '\'') {
            // The identifier or number right before the quote: a prefix, or
            // (before ') the digits of a number with separators.
            std::size_t start = out.size();
            while (start > 0 && IsIdentifier(out[start - 1])) --start;
            const std::string before = out.substr(start);
            if (c == '\'' && !before.empty() && before[0] >= '0' && before[0] <= '9') {
                out += c;  // a digit separator, 1'000
                ++i;
                continue;
            }
            const bool raw = c == '"' && !before.empty() && before.back() == 'R' &&
                             (before == "R" || before == "u8R" || before == "uR" ||
                              before == "UR" || before == "LR");
            const std::string prefix = raw ? before.substr(0, before.size() - 1) : before;
            // Any other identifier before the quote is a word of its own ("case'a'").
            const bool narrow = prefix != "u8" && prefix != "u" && prefix != "U" && prefix != "L";
            if (raw) {
                const std::size_t open = src.find('(', i + 1);
                if (open == std::string::npos) Fail("bad raw literal");
                const std::string delimiter = ")" + src.substr(i + 1, open - i - 1) + "\"";
                const std::size_t close = src.find(delimiter, open + 1);
                if (close == std::string::npos) Fail("unterminated raw literal");
                const std::string_view body(src.data() + open + 1, close - open - 1);
                const std::size_t after = close + delimiter.size();
                if (narrow && HasNonAscii(body)) {
                    out.resize(start);  // the R goes
                    out += RawAsOrdinary(body);
                } else {
                    out.append(src, i, after - i);
                }
                i = after;
                continue;
            }
            std::size_t end = i + 1;
            while (end < n && src[end] != c) {
                if (src[end] == '\n') Fail("line end inside a literal");
                end += src[end] == '\\' ? 2 : 1;
            }
            if (end >= n) Fail("unterminated literal");
            const std::string_view body(src.data() + i + 1, end - i - 1);
            out += c;
            out += narrow ? NarrowBody(body) : std::string(body);
            out += c;
            i = end + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) Fail("usage: gbk_literals IN OUT");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) Fail(std::string("cannot read ") + argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    const std::string result = Transform(text.str());
    // An unchanged copy is left as it is, so that nothing is compiled again.
    std::ifstream existing(argv[2], std::ios::binary);
    std::stringstream old;
    old << existing.rdbuf();
    if (existing && old.str() == result) return 0;
    const std::string temporary = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << result;
        if (!out) Fail(std::string("cannot write ") + temporary);
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
