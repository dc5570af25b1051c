#include "install/install_worker.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "install/archive_fetch.h"
#include "install/environment_lock.h"
#include "install/install_checks.h"
#include "install/install_paths.h"
#include "install/plugin_folder_update.h"
#include "install/seat_log.h"
#include "platform/files.h"
#include "platform/process.h"
#include "registration/config_pro.h"
#include "registration/registration_file.h"
#include "support/delete_file.h"
#include "support/failure_text.h"
#include "support/module_folder.h"
#include "support/temp_file_name.h"

namespace install {
namespace {

constexpr const char* kFolderRefused = "更新失败:插件文件无法放入插件文件夹，原有文件未作改动。";
constexpr const char* kFolderRefusedUnsettled = "更新失败:插件文件无法放入插件文件夹。";

// What could not be put back now: the journal stays, and the next start
// finishes putting it back.
std::string UndoUnfinishedMessage(const catalog::PluginRecord& record) {
    return QuotedPluginName(record) +
           "已做的更改现在无法撤销（可能有文件正被其他程序使用），本工具下次启动时将自动撤销。";
}

std::string EarlierChangeUnsettledMessage(const std::string& pluginFolder) {
    return "插件文件夹“" + pluginFolder +
           "”中上次未完成的更改暂时无法恢复，本次安装已停止。\r\n请关闭正在使用该插件文件的程序后重"
           "试。";
}

void DeleteDownload(const std::string& path) {
    if (!path.empty()) support::DeleteFileEvenIfReadOnly(path);
}

std::vector<std::string> RegistrationFiles(std::string_view startFolder) {
    std::vector<std::string> files;
    registration::FindRegistrationFiles(startFolder, files);
    return files;
}

// Passes every report on, keeping the failure told last for the seat log.
class NotingReporter : public InstallReporter {
  public:
    explicit NotingReporter(InstallReporter& to) : to_(to) {}

    void SetPhase(const std::string& text) override { to_.SetPhase(text); }
    void SetPercentText(const std::string& text) override { to_.SetPercentText(text); }
    void SetProgress(int position) override { to_.SetProgress(position); }
    void SetDetail(const std::string& text) override { to_.SetDetail(text); }
    void AppendLog(const std::string& text) override { to_.AppendLog(text); }
    void ShowMessage(const std::string& text) override {
        message_ = text;
        to_.ShowMessage(text);
    }
    void NoteFailureCode(std::string_view code) override {
        code_ = code;
        to_.NoteFailureCode(code);
    }

    const std::string& message() const { return message_; }
    const std::string& code() const { return code_; }

  private:
    InstallReporter& to_;
    std::string message_;
    std::string code_;
};

}  // namespace

// One install: the fetch of the archive into temp\, then the staged unpack
// and the registration of the fetched file.
class Installation {
  public:
    Installation(const catalog::PluginRecord& record, const env::EnvEntry& environment,
                 InstallReporter& reporter, ArchiveSource& source,
                 const std::atomic<std::int32_t>& cancelRequested)
        : record_(record),
          environmentName_(environment.name),
          reporter_(reporter),
          source_(source),
          cancelRequested_(cancelRequested),
          startFolder_(environment.spath),
          installFolder_(InstallFolder(environment.ppath, record.qun_name, record.plugin_name)),
          update_(environment.ppath, record.qun_name, record.plugin_name) {}

    ~Installation() { DeleteDownload(downloadFile_); }

    InstallOutcome Run() {
        if (auto stopped = Fetch()) return *stopped;
        return Complete();
    }

    // The first half: the archive fetched into temp\; how the install ended
    // when it went no further.
    std::optional<InstallOutcome> Fetch() {
        downloadFile_ = support::MakeTempFileName();
        const FetchResult fetched =
            FetchArchive(record_, source_, downloadFile_, reporter_, cancelRequested_);
        if (fetched.archive) return std::nullopt;
        downloadFile_.clear();  // the fetch left nothing behind
        return End(fetched.failure);
    }

    // The second half, once Fetch went through: unpack and register.
    InstallOutcome Complete() {
        if (auto stopped = Unpack()) return *stopped;
        return Register();
    }

    // The second half in its two steps: the staged unpack, beside the
    // plug-in's folder (how the install ended when it went no further),
    // then the registration, which puts the staged version in place.
    std::optional<InstallOutcome> Stage() { return Unpack(); }
    InstallOutcome Commit() { return Register(); }

    // Ends an install whose second half cannot run: another program holds
    // the environment.
    InstallOutcome Busy(const LockRefusal& refusal) {
        reporter_.NoteFailureCode(LockRefusalCode(refusal));
        return Stop(EnvironmentBusyMessage(refusal));
    }

    // How the install ended, after it is written into the seat log.
    InstallOutcome Logged(InstallOutcome outcome) {
        SeatLogEntry entry;
        entry.environment = environmentName_;
        entry.plugin = record_.plugin_name;
        const std::optional<std::string>& previous = PreviousVersion();
        entry.action = previous ? "upgrade" : "install";
        entry.fromVersion = previous.value_or("");
        entry.toVersion = record_.version_no;
        if (outcome != InstallOutcome::Installed) {
            entry.outcome = cancelRequested_.load() != 0 ? "cancelled" : "failed";
            entry.code = reporter_.code();
            entry.message = reporter_.message();
        } else {
            entry.outcome = "ok";
        }
        LogSeatChange(std::move(entry));
        return outcome;
    }

  private:
    // ---- unpack and register -----------------------------------------------

    // The archive goes into a staging folder beside the plug-in folder; the
    // plug-in folder itself changes only once the block can be written, and
    // every failure before the end puts back what was there.
    std::optional<InstallOutcome> Unpack() {
        PreviousVersion();  // read while nothing has changed yet
        reporter_.SetDetail("下载完成");
        Log("\r\n下载完毕");
        Show("80%", "正在解压缩...", std::nullopt);
        Log("\r\n正在解压缩...");
        reporter_.SetProgress(80);
        switch (update_.Prepare()) {
            case PluginFolderUpdate::Preparation::Ready:
                break;
            case PluginFolderUpdate::Preparation::FolderRefused:
                return FolderRefused();
            case PluginFolderUpdate::Preparation::Unsettled:
                reporter_.NoteFailureCode("earlier-unsettled");
                return Abort(EarlierChangeUnsettledMessage(installFolder_));
        }
        const std::optional<int> exitCode = platform::process::RunAndWait(ArchiverCommandLine(
            support::GetModuleFolder(), downloadFile_, update_.StagingFolder()));
        DeleteDownload(downloadFile_);
        if (!exitCode || *exitCode != 0) reporter_.NoteFailureCode("unpack-failed");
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
        PreviousVersion();
        switch (update_.Install(block, record_.plugin_name, RegistrationFiles(startFolder_))) {
            case PluginFolderUpdate::Result::Installed:
                break;
            case PluginFolderUpdate::Result::FolderRefused:
                return FolderRefused();
            case PluginFolderUpdate::Result::RegistrationFailed:
                reporter_.NoteFailureCode(
                    support::FailureCodeOf(update_.Cause(), "registration-failed"));
                return Abort(support::WithCause("插件已解压，但注册文件设置失败，插件未能注册。",
                                                update_.Cause()));
            case PluginFolderUpdate::Result::Unsettled:
                reporter_.NoteFailureCode("undo-unfinished");
                return Abort(support::WithCause(UndoUnfinishedMessage(record_), update_.Cause()));
        }
        Log("\r\n注册文件设置完毕");
        Show("100%", "该插件安装完毕", std::nullopt);
        Log("\r\n该插件安装完毕");
        reporter_.SetProgress(100);
        return InstallOutcome::Installed;
    }

    // The version registered before this install changed anything; nothing
    // when the plug-in was not registered. Read once.
    const std::optional<std::string>& PreviousVersion() {
        if (!previousVersionRead_) {
            registration::RegistrationEntry entry;
            if (registration::RegistrationFile::FindEntry(RegistrationFiles(startFolder_),
                                                          record_.plugin_name, entry))
                previousVersion_ = entry.revision;
            previousVersionRead_ = true;
        }
        return previousVersion_;
    }

    // ---- reports ---------------------------------------------------------------

    void Show(const char* percent, const char* phase, std::optional<int> position) {
        reporter_.SetPercentText(percent);
        reporter_.SetPhase(phase);
        if (position) reporter_.SetProgress(*position);
    }

    void Log(const char* text) { reporter_.AppendLog(text); }

    InstallOutcome Stop(const std::string& message) {
        reporter_.ShowMessage(AfterUndo(message));
        return InstallOutcome::Stopped;
    }

    InstallOutcome Abort(const std::string& message) {
        reporter_.ShowMessage(AfterUndo(message));
        return InstallOutcome::Aborted;
    }

    // The old files are untouched only when putting back is verified.
    InstallOutcome FolderRefused() {
        DeleteDownload(downloadFile_);
        const bool undone = update_.Undo();
        reporter_.NoteFailureCode(undone ? support::FailureCodeOf(update_.Cause(), "folder-refused")
                                         : "undo-unfinished");
        const std::string message =
            undone ? kFolderRefused
                   : std::string(kFolderRefusedUnsettled) + "\r\n" + UndoUnfinishedMessage(record_);
        reporter_.ShowMessage(support::WithCause(message, update_.Cause()));
        return InstallOutcome::Aborted;
    }

    // Puts back what the change did: `message`, with what the next start
    // will finish when that could not be done now.
    std::string AfterUndo(const std::string& message) {
        DeleteDownload(downloadFile_);
        if (update_.Undo()) return message;
        return message + "\r\n" + UndoUnfinishedMessage(record_);
    }

    // A fetch that did not bring the archive ends the install as it says.
    // (Nothing is staged yet, and the fetch has left no file.)
    InstallOutcome End(const FetchFailure& failure) {
        if (failure.message.empty()) return failure.end;  // the user has been told
        return failure.end == InstallOutcome::Stopped ? Stop(failure.message)
                                                      : Abort(failure.message);
    }

    const catalog::PluginRecord& record_;
    const std::string environmentName_;
    NotingReporter reporter_;
    ArchiveSource& source_;
    const std::atomic<std::int32_t>& cancelRequested_;
    const std::string startFolder_;
    const std::string installFolder_;
    PluginFolderUpdate update_;
    std::string downloadFile_;
    bool previousVersionRead_ = false;
    std::optional<std::string> previousVersion_;
};

std::atomic<std::int32_t>& InstallCancelRequested() {
    static std::atomic<std::int32_t> flag{0};
    return flag;
}

InstallOutcome InstallWorker(const catalog::PluginRecord& record, const env::EnvEntry& environment,
                             InstallReporter& reporter, ArchiveSource& source,
                             const std::atomic<std::int32_t>& cancelRequested) {
    Installation installation(record, environment, reporter, source, cancelRequested);
    LockRefusal refusal;
    const EnvironmentLock lock = LockEnvironment(environment, kNoWait, &refusal);
    if (!lock) return installation.Logged(installation.Busy(refusal));
    return installation.Logged(installation.Run());
}

StagedInstall::StagedInstall(catalog::PluginRecord record, env::EnvEntry environment,
                             InstallReporter& reporter, ArchiveSource& source,
                             const std::atomic<std::int32_t>& cancelRequested)
    : record_(std::move(record)),
      environment_(std::move(environment)),
      installation_(std::make_unique<Installation>(record_, environment_, reporter, source,
                                                   cancelRequested)) {}

StagedInstall::~StagedInstall() = default;

void StagedInstall::Download() {
    if (downloaded_) return;
    downloaded_ = true;
    downloadEnd_ = installation_->Fetch();
}

void StagedInstall::Stage() {
    Download();
    if (downloadEnd_ || staged_) return;
    // Only with the environment's lock, which a command holding it for its
    // whole run gets at once; another program's lock is told in turn, by
    // Finish. A staged change is this process's own: no other run settles it.
    const EnvironmentLock lock = LockEnvironment(environment_, kNoWait);
    if (!lock) return;
    staged_ = true;
    stageEnd_ = installation_->Stage();
}

InstallOutcome StagedInstall::Finish() { return installation_->Logged(Finished()); }

InstallOutcome StagedInstall::Finished() {
    Download();
    if (downloadEnd_) return *downloadEnd_;
    LockRefusal refusal;
    const EnvironmentLock lock = LockEnvironment(environment_, kNoWait, &refusal);
    if (!lock) return installation_->Busy(refusal);
    if (!staged_) return installation_->Complete();
    if (stageEnd_) return *stageEnd_;
    return installation_->Commit();
}

}  // namespace install
