/*
 * Builds random registration file texts from fixed word lists, so that readers can be compared on
 * the same input. A FileGenerator built with a given seed yields the same sequence of texts and
 * encodings on every run, because every choice goes through its one mt19937 via Pick, Chance and
 * Choose. Text puts together zero to six blocks, each made of a name line, zero to six key lines
 * and, usually, an end line.
 */
#pragma once

#include <random>
#include <string>
#include <vector>

#include "registration/file_encoding.h"

// Registration files made at random, well-formed and malformed: missing end
// lines, duplicate names, indented lines, prefix words, mixed letter case,
// blocks with and without the keys the tool reads, long lines.
namespace registration::testing {

using Strings = std::vector<std::string>;

inline const Strings kNames = {"foo", "Foo", "FOO", "bar", "插件", "环境A", "环境a", "long_name_1"};
inline const Strings kNameWords = {"NAME", "name", "Name", "names", "  NAME", "\tname", "NAMEx"};
inline const Strings kEndWords = {"END", "end", "End", "endpoint", "  END", "\tend"};
inline const Strings kKeys = {"STARTUP",
                              "startup",
                              "Startup",
                              "EXEC_FILE",
                              "text_dir",
                              "JAVA_APP_CLASS",
                              "java_app_classpath",
                              "JAVA_APP_START",
                              "java_app_stop",
                              "FAIL_TOL",
                              "UNICODE_ENCODING",
                              "delay_start",
                              "DESCRIPTION",
                              "ALLOW_STOP",
                              "REVISION",
                              "#INSTANCE_ID",
                              "#instance_id",
                              "DELAY_STARTX",
                              "startupx",
                              " STARTUP",
                              "\tREVISION"};
// The empty separator glues the word to the value, giving lines such as 'NAMEfoo' that start with
// a name word but carry no separate name.
inline const Strings kSeparators = {" ", "\t", "", "  ", " \t "};
inline const Strings kValues = {"dll",  "DLL",   "spawn", "java",  "JAVA",        "TRUE",
                                "true", "FALSE", "false", "yes",   "123",         "42abc",
                                "abc",  "",      "版本2", " 1.0 ", "99999999999", "D:\\p\\a.dll"};
class FileGenerator {
  public:
    explicit FileGenerator(unsigned seed) : random_(seed) {}

    std::string Text() {
        std::string text;
        const int blocks = Pick(0, 6);
        // One line ending is chosen per file, so no file mixes endings; a quarter of the files use
        // a bare newline.
        const std::string lineEnd = Chance(25) ? "\n" : "\r\n";
        for (int b = 0; b < blocks; ++b) {
            if (Chance(30)) text += Choose({"!comment", "", "stray text", "  "}) + lineEnd;
            text += Choose(kNameWords) + Choose(kSeparators) + Choose(kNames) +
                    (Chance(20) ? Choose({" ", "\t", " \t"}) : "") + lineEnd;
            const int keys = Pick(0, 6);
            for (int k = 0; k < keys; ++k) {
                // About 3 key lines in 100 are preceded by a filler line of 1020 to 1030
                // characters.
                if (Chance(3)) text += std::string(Pick(1020, 1030), 'x') + lineEnd;
                text += Choose(kKeys) + Choose(kSeparators) + Choose(kValues) + lineEnd;
            }
            if (!Chance(15)) text += Choose(kEndWords) + lineEnd;  // sometimes no end line
        }
        // Every appended piece ends in lineEnd, so cutting off its length removes only the final
        // line ending and leaves a last line without one.
        if (Chance(50) && !text.empty()) text.resize(text.size() - lineEnd.size());
        return text;
    }

    FileEncoding Encoding() {
        // The cast assumes that the enum's first four values come in the order the comment names
        // them.
        return static_cast<FileEncoding>(Pick(0, 3));  // Utf8, Utf16LE, Utf16BE or Ansi
    }

    // Both bounds are included, so Pick(0, 6) gives one of seven values.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }
    // from must not be empty, because its size minus one is used as the upper bound.
    std::string Choose(const Strings& from) {
        return from[static_cast<std::size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
    }

  private:
    std::mt19937 random_;
};

}  // namespace registration::testing
