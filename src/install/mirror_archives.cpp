/*
 * Serves plug-in archives from a mirror folder in place of downloads. Open looks up the record's
 * attachment id in the mirror index and wraps the file in a stream that reports the size the index
 * recorded. Verify then checks what was read against the index's size and SHA-256. Every refusal
 * in both is an aborting failure.
 */
#include "install/mirror_archives.h"

#include <memory>
#include <utility>

#include "catalog/mirror_index.h"
#include "install/install_checks.h"
#include "platform/files.h"
#include "platform/sha256.h"

namespace install {
namespace {

constexpr const char* kMirrorMismatch =
    "文件校验错误：镜像文件夹中的文件与镜像索引记录的大小或SHA-256校验值不符，安装已停止。";

FetchFailure Unreadable(const std::string& path) {
    return {InstallOutcome::Aborted, "无法读取镜像文件夹中的文件“" + path + "”，安装已停止。"};
}

class MirrorStream final : public ArchiveStream {
  public:
    MirrorStream(std::unique_ptr<platform::files::Stream> input, std::string path,
                 std::uint64_t size)
        : input_(std::move(input)), path_(std::move(path)), size_(size) {}

    // The platform stream's result is passed through unchanged, including its count at end of file
    // or on failure.
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        return input_->Read(buffer, size);
    }
    // The size is taken from the index entry, not from the file on disk.
    std::uint64_t ExpectedSize() const override { return size_; }
    // Any read failure is reported as the file being unreadable; the reporter is not used.
    FetchFailure ReadFailure(InstallReporter&) const override { return Unreadable(path_); }

  private:
    std::unique_ptr<platform::files::Stream> input_;
    std::string path_;
    std::uint64_t size_;
};

}  // namespace

OpenedArchive MirrorArchives::Open(const catalog::PluginRecord& record, InstallReporter& reporter) {
    const auto archive = mirror_->index.archives.find(record.attachment_id);
    // A record whose attachment id the index lacks aborts the install, and the message names the
    // plug-in.
    if (archive == mirror_->index.archives.end())
        return FetchFailure{InstallOutcome::Aborted,
                            QuotedPluginName(record) + "的安装文件不在镜像文件夹中，安装已停止。"};
    const std::string path = catalog::MirrorArchivePath(mirror_->folder, archive->second);
    reporter.AppendLog("\r\n正在读取镜像文件...");
    reporter.SetDetail("正在读取镜像文件...");
    std::unique_ptr<platform::files::Stream> input = platform::files::OpenForReading(path);
    if (!input) return Unreadable(path);
    return std::make_unique<MirrorStream>(std::move(input), path, archive->second.size);
}

std::optional<FetchFailure> MirrorArchives::Verify(const catalog::PluginRecord& record,
                                                   std::uint64_t size, const std::string& sha256,
                                                   InstallReporter& reporter) const {
    const auto archive = mirror_->index.archives.find(record.attachment_id);
    // The check passes only when the entry exists and both the byte count and the digest agree
    // with it.
    if (archive != mirror_->index.archives.end() && size == archive->second.size &&
        platform::sha256::SameHexDigest(sha256, archive->second.sha256))
        return std::nullopt;
    reporter.SetDetail("文件校验错误");
    return FetchFailure{InstallOutcome::Aborted, kMirrorMismatch};
}

}  // namespace install
