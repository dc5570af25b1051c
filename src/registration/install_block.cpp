#include "registration/registration_file.h"

#include <optional>

#include "registration/text_file.h"
#include "registration/text_rules.h"
#include "support/gbk_text.h"

namespace registration::RegistrationFile {
namespace {

// The pieces of a text split at every LF once CR LF became LF; a text ending in
// a line end gives an empty last piece.
std::vector<std::string> SplitAtLineEnds(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        plain.push_back(text[i]);
    }
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t lf = plain.find('\n'); lf != std::string::npos; lf = plain.find('\n', start)) {
        pieces.push_back(plain.substr(start, lf - start));
        start = lf + 1;
    }
    pieces.push_back(plain.substr(start));
    return pieces;
}

struct PathLine {
    std::string_view key;  // as written into the block
    std::string value;     // relative to the plug-in's folder
};

// The key and value of an EXEC_FILE or TEXT_DIR line of a registration text
// (the key in any case, the value trimmed); nothing for any other line.
std::optional<PathLine> ReadPathLine(std::string_view piece) {
    if (StartsWithNoCase(piece, "exec_file"))
        return PathLine{"EXEC_FILE", TrimBlanks(DropPrefix(piece, 9))};
    if (StartsWithNoCase(piece, "text_dir"))
        return PathLine{"TEXT_DIR", TrimBlanks(DropPrefix(piece, 8))};
    return std::nullopt;
}

}  // namespace

std::string BuildInstallBlock(std::string_view text, std::string_view folder,
                              std::int32_t instanceId) {
    if (text.empty() || folder.empty()) return {};
    const std::string base = support::WithTrailingSeparator(folder);
    std::string block;
    for (const std::string& piece : SplitAtLineEnds(text)) {
        if (const auto line = ReadPathLine(piece)) {
            AppendLine(block, std::string(line->key) + "\t" + base + line->value);
            if (line->key == "TEXT_DIR" && instanceId >= 1)
                AppendLine(block, "#INSTANCE_ID\t" + std::to_string(instanceId));
        } else {
            AppendLine(block, piece);  // an empty last piece leaves a final CR LF
        }
    }
    return block;
}

std::vector<std::string> InstallBlockPaths(std::string_view text) {
    std::vector<std::string> paths;
    for (const std::string& piece : SplitAtLineEnds(text))
        if (auto line = ReadPathLine(piece)) paths.push_back(std::move(line->value));
    return paths;
}

}  // namespace registration::RegistrationFile
