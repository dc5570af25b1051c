#include "registration/registration_file.h"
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

}  // namespace

std::string BuildInstallBlock(std::string_view text, std::string_view folder,
                              std::int32_t instanceId) {
    if (text.empty() || folder.empty()) return {};
    const std::string base = support::WithTrailingSeparator(folder);
    std::string block;
    for (const std::string& piece : SplitAtLineEnds(text)) {
        if (StartsWithNoCase(piece, "exec_file")) {
            AppendLine(block, "EXEC_FILE\t" + base + TrimBlanks(DropPrefix(piece, 9)));
        } else if (StartsWithNoCase(piece, "text_dir")) {
            AppendLine(block, "TEXT_DIR\t" + base + TrimBlanks(DropPrefix(piece, 8)));
            if (instanceId >= 1) AppendLine(block, "#INSTANCE_ID\t" + std::to_string(instanceId));
        } else {
            AppendLine(block, piece);  // an empty last piece leaves a final CR LF
        }
    }
    return block;
}

}  // namespace registration::RegistrationFile
