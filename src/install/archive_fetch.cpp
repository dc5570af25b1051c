#include "install/archive_fetch.h"

#include <memory>
#include <vector>

#include "install/download_progress.h"
#include "install/install_checks.h"
#include "install/paced_reports.h"
#include "platform/files.h"
#include "platform/sha256.h"
#include "platform/ticks.h"
#include "support/delete_file.h"

namespace install {
namespace {

// Blocks larger than the dialog needs keep a fast download fast; the dialog
// gets its numbers at most every 50 ms, never more than 50 ms late, and always
// the final ones.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::uint64_t kReportIntervalMs = 50;
constexpr const char* kHashMismatch =
    "文件校验错误：下载的文件与服务器提供的SHA-256校验值不符，文件已删除，安装已停止。";

FetchResult Failed(FetchFailure failure) { return {std::nullopt, std::move(failure)}; }

// The download file could not be written: nothing of it is kept.
FetchFailure Unwritable(InstallReporter& reporter) {
    reporter.SetDetail("无法写入下载文件");
    return {InstallOutcome::Aborted, "文件下载发生异常"};
}

class Fetch {
  public:
    Fetch(const catalog::PluginRecord& record, ArchiveSource& source, const std::string& path,
          InstallReporter& reporter, const std::atomic<std::int32_t>& cancelRequested,
          FetchDurability durability)
        : record_(record),
          source_(source),
          path_(path),
          reporter_(reporter),
          cancelRequested_(cancelRequested),
          durability_(durability) {}

    FetchResult Run() {
        const InstallFault fault = CheckInstallRecord(record_);
        if (fault != InstallFault::None)
            return Failed({InstallOutcome::Aborted, InstallFaultMessage(fault, record_)});
        reporter_.SetPercentText("10%");
        reporter_.SetPhase("正在下载...");
        reporter_.SetProgress(10);
        OpenedArchive opened = source_.Open(record_, reporter_);
        if (auto* failure = std::get_if<FetchFailure>(&opened)) return Failed(std::move(*failure));
        FetchResult result = Receive(*std::get<std::unique_ptr<ArchiveStream>>(opened));
        if (!result.archive) support::DeleteFileEvenIfReadOnly(path_);
        return result;
    }

  private:
    FetchResult Receive(ArchiveStream& stream) {
        const std::uint64_t startMs = platform::ticks::Milliseconds();
        std::unique_ptr<platform::files::Stream> file = platform::files::CreateForWriting(path_);
        if (!file) return Failed(Unwritable(reporter_));
        switch (Copy(stream, *file, startMs)) {
            case CopyEnd::Complete:
                break;
            case CopyEnd::Cancelled:
                file->Close();
                reporter_.SetDetail("下载已取消！");
                return Failed({InstallOutcome::Aborted, {}});
            case CopyEnd::ReadFailed:
                file.reset();
                return Failed(stream.ReadFailure(reporter_));
            case CopyEnd::WriteFailed:
                file.reset();
                return Failed(Unwritable(reporter_));
        }
        const bool synced = durability_ == FetchDurability::Cached || file->Sync();
        if (!file->Close() || !synced) return Failed(Unwritable(reporter_));
        if (auto refused = source_.Verify(record_, fetched_.size, fetched_.sha256, reporter_))
            return Failed(std::move(*refused));
        if (!record_.plugin_sha256.empty() &&
            !platform::sha256::SameHexDigest(fetched_.sha256, record_.plugin_sha256)) {
            reporter_.SetDetail("文件校验错误");
            return Failed({InstallOutcome::Aborted, kHashMismatch});
        }
        return {fetched_, {}};
    }

    enum class CopyEnd { Complete, Cancelled, ReadFailed, WriteFailed };

    // Copies the archive into the file block by block. The cancel flag is
    // read after each block received; the block that finds it set is not
    // written. The running figures go to the dialog at most every interval and
    // catch up within one interval, also while the next block is long in
    // coming; the last ones are shown before a complete copy returns, and no
    // report is made once it has returned. The bytes are hashed as they are
    // written.
    CopyEnd Copy(ArchiveStream& stream, platform::files::Stream& file, std::uint64_t startMs) {
        PacedReports reports(kReportIntervalMs,
                             [this](const DownloadFigures& figures) { Report(figures); });
        std::vector<char> block(kBlockSize);
        platform::sha256::Hasher hasher;
        DownloadFigures figures{0, stream.ExpectedSize(), 0};
        for (;;) {
            const std::ptrdiff_t received = stream.Read(block.data(), block.size());
            if (received == 0) break;
            if (received < 0) return CopyEnd::ReadFailed;
            if (cancelRequested_.load() == 1) return CopyEnd::Cancelled;
            const std::uint64_t nowMs = platform::ticks::Milliseconds();
            figures.elapsedSeconds = static_cast<std::int64_t>((nowMs - startMs) / 1000);
            const std::string_view bytes(block.data(), static_cast<std::size_t>(received));
            if (!file.Write(bytes)) return CopyEnd::WriteFailed;
            hasher.Update(bytes);
            figures.doneBytes += static_cast<std::uint64_t>(received);
            reports.Post(figures);
        }
        reports.Finish();
        fetched_ = {figures.doneBytes, platform::sha256::ToHex(hasher.Finish())};
        return CopyEnd::Complete;
    }

    // Runs on the reporting thread of Copy, or on the fetching one once that has stopped.
    void Report(const DownloadFigures& figures) {
        reporter_.SetDetail(
            SpeedDetail(figures.doneBytes, figures.expectedBytes, figures.elapsedSeconds));
        const int position =
            DownloadPosition(DownloadPercent(figures.doneBytes, figures.expectedBytes));
        reporter_.SetProgress(position);
        reporter_.SetPercentText(PercentText(position));
    }

    const catalog::PluginRecord& record_;
    ArchiveSource& source_;
    const std::string& path_;
    InstallReporter& reporter_;
    const std::atomic<std::int32_t>& cancelRequested_;
    const FetchDurability durability_;
    FetchedArchive fetched_;
};

}  // namespace

FetchResult FetchArchive(const catalog::PluginRecord& record, ArchiveSource& source,
                         const std::string& path, InstallReporter& reporter,
                         const std::atomic<std::int32_t>& cancelRequested,
                         FetchDurability durability) {
    return Fetch(record, source, path, reporter, cancelRequested, durability).Run();
}

}  // namespace install
