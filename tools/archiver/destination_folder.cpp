#include "destination_folder.h"

#include <memory>

#include "platform/files.h"

namespace archiver {
namespace {

namespace files = platform::files;

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr int kTemporaryNameAttempts = 1000;

bool CopyData(const DestinationFolder::ReadData& read, files::Stream& out, std::string& why) {
    std::vector<char> buffer(kBlockSize);
    for (;;) {
        const std::ptrdiff_t size = read(buffer.data(), buffer.size(), why);
        if (size == 0) return true;
        if (size < 0) return false;
        if (!out.Write({buffer.data(), static_cast<std::size_t>(size)})) {
            why = "the file could not be written";
            return false;
        }
    }
}

bool Replace(const std::string& temporary, const std::string& target,
             const std::optional<files::Attributes>& existing, std::string& why) {
    if (existing && existing->readOnly) files::SetReadOnly(target, false);
    if (files::Rename(temporary, target)) return true;
    why = "the file cannot take its place";
    return false;
}

}  // namespace

DestinationFolder::DestinationFolder(std::string root, bool overwrite)
    : root_(std::move(root)), overwrite_(overwrite) {}

std::optional<std::string> DestinationFolder::Folder(const std::vector<std::string>& names,
                                                     std::string& why) const {
    std::string folder = root_;
    for (const std::string& name : names) {
        folder += name;
        const auto existing = files::GetAttributes(folder);
        if (existing && (existing->link || !existing->directory)) {
            why = "a file or a link stands where a folder belongs";
            return std::nullopt;
        }
        if (!existing && !files::CreateDirectory(folder)) {
            why = "the folder cannot be created";
            return std::nullopt;
        }
        folder += '\\';
    }
    return folder;
}

Outcome DestinationFolder::File(const std::string& folder, const std::string& name,
                                const ReadData& read, std::string& why) {
    const std::string target = folder + name;
    const auto existing = files::GetAttributes(target);
    if (existing && existing->directory && !existing->link) {
        why = "a folder of that name exists";
        return Outcome::Failed;
    }
    if (existing && !overwrite_) return Outcome::Kept;
    std::string temporary;
    std::unique_ptr<files::Stream> out;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !out; ++attempt) {
        temporary = folder + ".qvx-extract-" + std::to_string(++counter_);
        if (!files::Exists(temporary)) out = files::CreateForWriting(temporary);
    }
    if (!out) {
        why = "no file can be created in the folder";
        return Outcome::Failed;
    }
    bool stored = CopyData(read, *out, why);
    if (!out->Close() && stored) {
        why = "the file could not be written";
        stored = false;
    }
    if (stored) stored = Replace(temporary, target, existing, why);
    if (!stored) files::DeleteFile(temporary);
    return stored ? Outcome::Written : Outcome::Failed;
}

}  // namespace archiver
