#include "install/install_worker.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_api.h"
#include "catalog/catalogue_mirror.h"
#include "catalog/request_setup.h"
#include "install/download_progress.h"
#include "install/environment_lock.h"
#include "install/install_checks.h"
#include "install/install_paths.h"
#include "install/paced_reports.h"
#include "install/plugin_folder_update.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/process.h"
#include "platform/sha256.h"
#include "platform/ticks.h"
#include "registration/config_pro.h"
#include "registration/registration_file.h"
#include "support/delete_file.h"
#include "support/module_folder.h"
#include "support/temp_file_name.h"

namespace install {
namespace {

// Blocks larger than the dialog needs keep a fast download fast; the dialog
// gets its numbers at most every 50 ms, never more than 50 ms late, and always
// the final ones.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::uint64_t kReportIntervalMs = 50;
// The system's default for a download without time-outs of its own: a server
// that sends nothing for this long breaks the download off.
constexpr int kReceiveTimeoutMs = 30000;
// The download reads the proxy user name and password into 260-byte buffers.
constexpr std::size_t kCredentialBuffer = 260;
constexpr std::size_t kErrorTextLimit = 255;
constexpr const char* kFolderRefused = "更新失败:插件文件无法放入插件文件夹，原有文件未作改动。";
constexpr const char* kMirrorMismatch =
    "文件校验错误：镜像文件夹中的文件与镜像索引记录的大小或SHA-256校验值不符，安装已停止。";
constexpr const char* kHashMismatch =
    "文件校验错误：下载的文件与服务器提供的SHA-256校验值不符，文件已删除，安装已停止。";

// Reads the next bytes of the archive into the buffer: their count, 0 at the
// end, negative on an error.
using ReadArchive = std::function<std::ptrdiff_t(char*, std::size_t)>;

void DeleteDownload(const std::string& path) {
    if (!path.empty()) support::DeleteFileEvenIfReadOnly(path);
}

}  // namespace

class Installation {
  public:
    Installation(const catalog::PluginRecord& record, const env::EnvEntry& environment,
                 InstallReporter& reporter, const std::atomic<std::int32_t>& cancelRequested)
        : record_(record),
          reporter_(reporter),
          cancelRequested_(cancelRequested),
          startFolder_(environment.spath),
          installFolder_(InstallFolder(environment.ppath, record.qun_name, record.plugin_name)),
          update_(environment.ppath, record.qun_name, record.plugin_name) {}

    ~Installation() { DeleteDownload(downloadFile_); }

    InstallOutcome Run() {
        if (auto stopped = Fetch()) return *stopped;
        return Complete();
    }

    // The first half: the checks and the download; how the install ended
    // when it went no further.
    std::optional<InstallOutcome> Fetch() { return FetchInto(support::MakeTempFileName()); }

    // The checks and the download into `path`, flushed to disk, which the
    // caller keeps (DownloadArchive); what was downloaded, or nothing (the
    // reporter told why, the file removed).
    std::optional<DownloadedArchive> FetchToKeep(const std::string& path) {
        syncDownload_ = true;
        if (FetchInto(path)) return std::nullopt;
        downloadFile_.clear();
        return DownloadedArchive{downloadBytes_, downloadSha256_};
    }

    // The second half, once Fetch went through: unpack and register.
    InstallOutcome Complete() {
        if (auto stopped = Unpack()) return *stopped;
        return Register();
    }

    // Ends an install whose second half cannot run: another program holds
    // the environment.
    InstallOutcome Busy() { return Stop(std::string(kEnvironmentBusyMessage)); }

  private:
    // ---- download ----------------------------------------------------------

    std::optional<InstallOutcome> FetchInto(const std::string& path) {
        const InstallFault fault = CheckInstallRecord(record_);
        if (fault != InstallFault::None) return Abort(InstallFaultMessage(fault, record_));
        Show("10%", "正在下载...", 10);
        downloadFile_ = path;
        if (const catalog::ActiveMirror* mirror = catalog::CurrentMirror())
            return CopyFromMirror(*mirror);
        return Download();
    }

    std::optional<InstallOutcome> Download() {
        Log("\r\n正在校验下载地址...");
        reporter_.SetDetail("正在校验下载地址...");
        platform::http::RequestOptions options;
        options.url = catalog::CatalogApi::DownloadUrl(record_.attachment_id);
        options.headers = catalog::CatalogRequestHeaders();
        options.followRedirects = true;
        options.receiveTimeoutMs = kReceiveTimeoutMs;
        if (!ApplyProxy(options)) return Stopped();

        platform::http::Request request(std::move(options));
        if (!request.Send()) return BrokeOff(request.Error());
        const std::uint64_t startMs = platform::ticks::Milliseconds();
        if (request.StatusCode() != 200) return Stop("404，文件下载错误");
        const std::uint64_t expected = ExpectedSize(request.Header("Content-Length"));

        auto file =
            downloadFile_.empty() ? nullptr : platform::files::CreateForWriting(downloadFile_);
        if (!file) return BrokeOff(std::nullopt);
        Log("\r\n正在传输数据...");
        reporter_.SetDetail("正在传输数据...");
        const ReadArchive read = [&request](char* buffer, std::size_t size) {
            return request.Read(buffer, size);
        };
        const auto readFailed = [this, &request] { return BrokeOff(request.Error()); };
        if (auto end = Transfer(read, readFailed, std::move(file), expected, startMs)) return end;
        if (!MatchesRecordHash()) return HashMismatch();
        return std::nullopt;
    }

    // The archive from the mirror folder in use instead of the catalogue:
    // copied into the download file as a download is, and refused when it is
    // not the one the mirror's index names (a damaged or cut-off copy).
    std::optional<InstallOutcome> CopyFromMirror(const catalog::ActiveMirror& mirror) {
        const auto archive = mirror.index.archives.find(record_.attachment_id);
        if (archive == mirror.index.archives.end())
            return Abort(QuotedPluginName(record_) + "的安装文件不在镜像文件夹中，安装已停止。");
        const std::string source = catalog::MirrorArchivePath(mirror.folder, archive->second);
        const auto unreadable = [this, &source] {
            return Abort("无法读取镜像文件夹中的文件“" + source + "”，安装已停止。");
        };
        Log("\r\n正在读取镜像文件...");
        reporter_.SetDetail("正在读取镜像文件...");
        std::unique_ptr<platform::files::Stream> input = platform::files::OpenForReading(source);
        if (!input) return unreadable();
        auto file = platform::files::CreateForWriting(downloadFile_);
        if (!file) return BrokeOff(std::nullopt);
        const ReadArchive read = [&input](char* buffer, std::size_t size) {
            return input->Read(buffer, size);
        };
        const std::uint64_t startMs = platform::ticks::Milliseconds();
        if (auto end = Transfer(read, unreadable, std::move(file), archive->second.size, startMs))
            return end;
        if (downloadBytes_ != archive->second.size ||
            !platform::sha256::SameHexDigest(downloadSha256_, archive->second.sha256)) {
            reporter_.SetDetail("文件校验错误");
            return Abort(kMirrorMismatch);
        }
        if (!MatchesRecordHash()) return HashMismatch();
        return std::nullopt;
    }

    // Whether the download is the archive the record describes (when the
    // record gives its SHA-256).
    bool MatchesRecordHash() const {
        return record_.plugin_sha256.empty() ||
               platform::sha256::SameHexDigest(downloadSha256_, record_.plugin_sha256);
    }

    enum class CopyEnd { Complete, Cancelled, ReadFailed, WriteFailed };

    // The download file filled from `read`, or the end of the install
    // (`readFailed` ends it when a read fails).
    std::optional<InstallOutcome> Transfer(const ReadArchive& read,
                                           const std::function<InstallOutcome()>& readFailed,
                                           std::unique_ptr<platform::files::Stream> file,
                                           std::uint64_t expected, std::uint64_t startMs) {
        switch (Copy(read, *file, expected, startMs)) {
            case CopyEnd::Complete:
                if (syncDownload_ && !file->Sync()) return BrokeOff(std::nullopt);
                if (!file->Close()) return BrokeOff(std::nullopt);
                return std::nullopt;
            case CopyEnd::Cancelled:
                file->Close();
                reporter_.SetDetail("下载已取消！");
                DeleteDownload(downloadFile_);
                return InstallOutcome::Aborted;
            case CopyEnd::ReadFailed:
                file.reset();
                return readFailed();
            case CopyEnd::WriteFailed:
                file.reset();
                return BrokeOff(std::nullopt);
        }
        return BrokeOff(std::nullopt);
    }

    // Copies the answer into the download file block by block. The cancel flag
    // is read after each block received; the block that finds it set is not
    // written. The running figures go to the dialog at most every interval and
    // catch up within one interval, also while the next block is long in
    // coming; the last ones are shown before a complete copy returns, and no
    // report is made once it has returned. The bytes are hashed as they are
    // written.
    CopyEnd Copy(const ReadArchive& read, platform::files::Stream& file, std::uint64_t expected,
                 std::uint64_t startMs) {
        PacedReports reports(kReportIntervalMs,
                             [this](const DownloadFigures& figures) { ReportDownload(figures); });
        std::vector<char> block(kBlockSize);
        platform::sha256::Hasher hasher;
        DownloadFigures figures{0, expected, 0};
        for (;;) {
            const std::ptrdiff_t received = read(block.data(), block.size());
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
        downloadBytes_ = figures.doneBytes;
        downloadSha256_ = platform::sha256::ToHex(hasher.Finish());
        return CopyEnd::Complete;
    }

    // The proxy of config\qvx.ini; false when a setting was refused (and the
    // user told which).
    bool ApplyProxy(platform::http::RequestOptions& options) {
        const catalog::ProxySettings settings = catalog::ReadProxySettings(kCredentialBuffer);
        if (!catalog::UsesProxy(settings)) return true;
        Log("\r\n正在设置代理...");
        reporter_.SetDetail("正在设置代理...");
        return catalog::MakeProxy(settings, options.proxy);
    }

    // Runs on the reporting thread of Copy, or on the worker's once that has stopped.
    void ReportDownload(const DownloadFigures& figures) {
        reporter_.SetDetail(
            SpeedDetail(figures.doneBytes, figures.expectedBytes, figures.elapsedSeconds));
        const int position =
            DownloadPosition(DownloadPercent(figures.doneBytes, figures.expectedBytes));
        reporter_.SetProgress(position);
        reporter_.SetPercentText(PercentText(position));
    }

    // The connection failed or broke off, or the download file could not be
    // written: nothing of the download is kept.
    InstallOutcome BrokeOff(std::optional<std::uint32_t> error) {
        std::string detail = error ? platform::http::ErrorText(*error) : "无法写入下载文件";
        if (detail.size() > kErrorTextLimit) detail.resize(kErrorTextLimit);
        reporter_.SetDetail(detail);
        return Abort("文件下载发生异常");
    }

    // The download is not the archive the catalogue describes: it is deleted.
    InstallOutcome HashMismatch() {
        reporter_.SetDetail("文件校验错误");
        return Abort(kHashMismatch);
    }

    // ---- unpack and register -----------------------------------------------

    // The archive goes into a staging folder beside the plug-in folder; the
    // plug-in folder itself changes only once the block can be written, and
    // every failure before the end puts back what was there.
    std::optional<InstallOutcome> Unpack() {
        reporter_.SetDetail("下载完成");
        Log("\r\n下载完毕");
        Show("80%", "正在解压缩...", std::nullopt);
        Log("\r\n正在解压缩...");
        reporter_.SetProgress(80);
        if (!update_.Prepare()) return Abort(kFolderRefused);
        const std::optional<int> exitCode = platform::process::RunAndWait(ArchiverCommandLine(
            support::GetModuleFolder(), downloadFile_, update_.StagingFolder()));
        DeleteDownload(downloadFile_);
        if (!exitCode) return Stop("更新失败:解压缩调用失败！");
        // A refused entry or a damaged archive: nothing is registered.
        if (*exitCode != 0) return Abort("更新失败:解压缩调用失败！");
        return std::nullopt;
    }

    InstallOutcome Register() {
        Log("\r\n解压缩完毕");
        Show("90%", "正在设置注册文件...", std::nullopt);
        Log("\r\n正在设置注册文件...");
        reporter_.SetProgress(90);
        if (!platform::files::Exists(startFolder_ + "config.pro"))
            return Stop(registration::MissingConfigProMessage(startFolder_));
        const std::string block = registration::RegistrationFile::BuildInstallBlock(
            record_.instance_protk, installFolder_, record_.instance_id);
        if (block.empty()) return Abort("插件已解压，但注册文件设置失败，插件未能注册。");
        std::vector<std::string> files;
        registration::FindRegistrationFiles(startFolder_, files);
        switch (update_.Install(block, record_.plugin_name, files)) {
            case PluginFolderUpdate::Result::Installed:
                break;
            case PluginFolderUpdate::Result::FolderRefused:
                return Abort(kFolderRefused);
            case PluginFolderUpdate::Result::RegistrationFailed:
                return Abort("插件已解压，但注册文件设置失败，插件未能注册。");
        }
        Log("\r\n注册文件设置完毕");
        Show("100%", "该插件安装完毕", std::nullopt);
        Log("\r\n该插件安装完毕");
        reporter_.SetProgress(100);
        return InstallOutcome::Installed;
    }

    // ---- reports ---------------------------------------------------------------

    void Show(const char* percent, const char* phase, std::optional<int> position) {
        reporter_.SetPercentText(percent);
        reporter_.SetPhase(phase);
        if (position) reporter_.SetProgress(*position);
    }

    void Log(const char* text) { reporter_.AppendLog(text); }

    InstallOutcome Stop(const std::string& message) {
        DeleteDownload(downloadFile_);
        update_.Undo();
        reporter_.ShowMessage(message);
        return InstallOutcome::Stopped;
    }

    // Stopped after a message that was shown already.
    InstallOutcome Stopped() {
        DeleteDownload(downloadFile_);
        update_.Undo();
        return InstallOutcome::Stopped;
    }

    InstallOutcome Abort(const std::string& message) {
        DeleteDownload(downloadFile_);
        update_.Undo();
        reporter_.ShowMessage(message);
        return InstallOutcome::Aborted;
    }

    const catalog::PluginRecord& record_;
    InstallReporter& reporter_;
    const std::atomic<std::int32_t>& cancelRequested_;
    const std::string startFolder_;
    const std::string installFolder_;
    PluginFolderUpdate update_;
    std::string downloadFile_;
    bool syncDownload_ = false;
    std::uint64_t downloadBytes_ = 0;
    std::string downloadSha256_;
};

std::atomic<std::int32_t>& InstallCancelRequested() {
    static std::atomic<std::int32_t> flag{0};
    return flag;
}

InstallOutcome InstallWorker(const catalog::PluginRecord& record, const env::EnvEntry& environment,
                             InstallReporter& reporter,
                             const std::atomic<std::int32_t>& cancelRequested) {
    const EnvironmentLock lock = LockEnvironment(environment, 0);
    if (!lock) {
        reporter.ShowMessage(std::string(kEnvironmentBusyMessage));
        return InstallOutcome::Stopped;
    }
    return Installation(record, environment, reporter, cancelRequested).Run();
}

StagedInstall::StagedInstall(catalog::PluginRecord record, env::EnvEntry environment,
                             InstallReporter& reporter,
                             const std::atomic<std::int32_t>& cancelRequested)
    : record_(std::move(record)),
      environment_(std::move(environment)),
      installation_(
          std::make_unique<Installation>(record_, environment_, reporter, cancelRequested)) {}

StagedInstall::~StagedInstall() = default;

void StagedInstall::Download() {
    if (downloaded_) return;
    downloaded_ = true;
    downloadEnd_ = installation_->Fetch();
}

InstallOutcome StagedInstall::Finish() {
    Download();
    if (downloadEnd_) return *downloadEnd_;
    const EnvironmentLock lock = LockEnvironment(environment_, 0);
    if (!lock) return installation_->Busy();
    return installation_->Complete();
}

std::optional<DownloadedArchive> DownloadArchive(const catalog::PluginRecord& record,
                                                 const std::string& path,
                                                 InstallReporter& reporter) {
    const std::atomic<std::int32_t> neverCancelled{0};
    return Installation(record, env::EnvEntry{}, reporter, neverCancelled).FetchToKeep(path);
}

}  // namespace install
