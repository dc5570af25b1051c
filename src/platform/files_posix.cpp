// File operations of the files stand-in, by Windows path.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/codepage.h"
#include "platform/files_temporary_names.h"
#include "platform/files_unsynced.h"
#include "platform/native.h"

namespace platform::files {
namespace {

using codepage::CodePage;

// Keeps a lone "/" so the root stays a path; e.g. "/tmp/x//" becomes "/tmp/x".
std::string WithoutTrailingSlashes(std::string host) {
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

std::string HostPath(std::string_view path) { return WithoutTrailingSlashes(ToHostPath(path)); }

// Uses lstat, so a link is described as itself and its target is consulted only for the folder
// flag; a link is never read-only here. Read-only means the owner's write bit is clear, whatever
// the caller's privileges.
std::optional<Attributes> HostAttributes(const std::string& host) {
    struct stat st {};
    if (host.empty() || lstat(host.c_str(), &st) != 0) return std::nullopt;
    Attributes attributes;
    attributes.link = S_ISLNK(st.st_mode);
    if (attributes.link) {
        struct stat target {};
        attributes.directory = stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
    } else {
        attributes.directory = S_ISDIR(st.st_mode);
        attributes.readOnly = (st.st_mode & S_IWUSR) == 0;
    }
    return attributes;
}

// A file that exists with the read-only attribute, which Windows refuses to
// write, replace or delete whoever asks.
bool IsReadOnlyFile(const std::string& host) {
    auto attributes = HostAttributes(host);
    return attributes && !attributes->directory && attributes->readOnly;
}

// Loops because write may store fewer bytes than asked. EINTR is retried, and a write of 0 bytes
// counts as failure so the loop cannot spin.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Opens `host` with `flags` when it is a regular file (or names none yet, and
// `flags` create it). A FIFO or a device is refused: opening one could wait
// for a peer forever, and its content is no file's content.
int OpenRegularFile(const std::string& host, int flags) {
    // O_NONBLOCK keeps open from waiting on a FIFO without a peer; O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd = open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    // The type comes from the opened descriptor itself. errno is set after close so close cannot
    // overwrite it: EISDIR for a folder, and EINVAL for any other non-regular file, including when
    // fstat failed.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Blocking mode is restored once the file is known to be regular.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// host_ is set only for streams from CreateForWriting, so a successful Sync can tell unsynced
// which file is now durable.
class FdStream : public Stream {
  public:
    explicit FdStream(int fd, std::string host = {}) : fd_(fd), host_(std::move(host)) {}
    // The destructor closes an unclosed stream, but its outcome is then lost; callers that must
    // know call Close.
    ~FdStream() override { Close(); }

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        if (fd_ < 0) return -1;
        ssize_t n;
        do n = read(fd_, buffer, size);
        while (n < 0 && errno == EINTR);
        return n;
    }

    bool Write(std::string_view bytes) override {
        if (fd_ < 0 || !WriteAll(fd_, bytes)) return Fail();
        return true;
    }

    bool Sync() override {
        // A sync after an earlier failed write fails too, so a partly written file is never
        // reported as durable.
        if (fd_ < 0 || failed_ || fsync(fd_) != 0) return Fail();
        unsynced::FileSynced(host_);
        return true;
    }

    bool Close() override {
        // A repeated Close returns the first outcome without touching the descriptor again.
        if (fd_ < 0) return !failed_;
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        if (!closed) Fail();
        return closed && !failed_;
    }

    int ErrorCode() const override { return error_; }

  private:
    bool Fail() {
        // Only the first failure's code is kept; once the descriptor is closed, the code is EBADF.
        if (!failed_) error_ = fd_ < 0 ? EBADF : errno;
        failed_ = true;
        return false;
    }

    int fd_;
    std::string host_;  // of a file written
    bool failed_ = false;
    int error_ = 0;
};

// Makes the entries of the folder `host` durable: what was created, renamed
// or deleted in it.
bool SyncHostFolder(const std::string& host) {
    const int fd = open(host.empty() ? "." : host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    if (synced) unsynced::FolderSynced(host.empty() ? "." : host);
    return synced;
}

// Makes the entry of the file `host` in its folder durable.
void SyncFolderHolding(const std::string& host) {
    // Cuts the name after the last slash: "/data/a.txt" syncs "/data", "/a" syncs "/", and a bare
    // "a.txt" gives "", the current directory.
    SyncHostFolder(WithoutTrailingSlashes(host.substr(0, host.rfind('/') + 1)));
}

// ---- leftovers of ReplaceFile ---------------------------------------------

bool IsRunningProcess(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

bool IsPlainFile(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Collects the entries of the target's folder whose names WriterOf recognises as temporaries of
// this target, with the process id each carries. It hands them to RemoveStale with this process's
// id and the checks it may use: a plain file, a running writer (kill with signal 0, where EPERM
// still means the process exists), and unlink.
void RemoveStaleTemporaryFiles(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : host.substr(0, slash + 1);
    const std::string targetName = host.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<temporaries::Leftover> leftovers;
    while (dirent* entry = readdir(dir)) {
        if (auto pid = temporaries::WriterOf(entry->d_name, targetName)) {
            leftovers.push_back({folder + entry->d_name, *pid});
        }
    }
    closedir(dir);
    temporaries::RemoveStale(
        leftovers, native::CurrentProcessId(),
        {IsPlainFile, IsRunningProcess, [](const std::string& path) { unlink(path.c_str()); }});
}

// Success, or the failure the system has just reported for `path`.
Status Succeeded(bool succeeded, std::string_view path) {
    // Must be called straight after the failing call, before anything else changes errno.
    return succeeded ? Status() : LastSystemFailure(path);
}

Status ReadOnlyRefused(std::string_view path) {
    return Status(FailureKind::ReadOnly, EACCES, path);
}

Status Missing(std::string_view path) { return Status(FailureKind::NotFound, ENOENT, path); }

}  // namespace

std::optional<Attributes> GetAttributes(std::string_view path) {
    return HostAttributes(HostPath(path));
}

Status SetReadOnly(std::string_view path, bool readOnly) {
    const std::string host = HostPath(path);
    struct stat st {};
    if (host.empty()) return Missing(path);
    if (lstat(host.c_str(), &st) != 0) return LastSystemFailure(path);
    // Links are refused because chmod would change their target.
    if (S_ISLNK(st.st_mode)) return Status(FailureKind::Other, EINVAL, path);
    // Keeps the permission bits, including setuid, setgid and sticky. Setting read-only clears all
    // three write bits; clearing it restores only the owner's, so 0664 becomes 0444 and then 0644.
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
    return Succeeded(chmod(host.c_str(), mode) == 0, path);
}

void RemoveReplaceLeftovers(std::string_view path) {
    const std::string host = HostPath(path);
    if (!host.empty()) RemoveStaleTemporaryFiles(host);
}

Status AppendToFile(std::string_view path, std::string_view bytes) {
    const std::string host = HostPath(path);
    if (host.empty()) return Missing(path);
    // This layer's read-only rule is checked first, so even a privileged caller is refused.
    if (IsReadOnlyFile(host)) return ReadOnlyRefused(path);
    // Whether the file existed decides below whether its folder needs syncing for the new entry.
    const bool existed = HostAttributes(host).has_value();
    const int fd = OpenRegularFile(host, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0) return LastSystemFailure(path);
    int error = 0;
    // The fsync before returning makes the append durable; errno is kept from the first failure so
    // close cannot replace it.
    if (!WriteAll(fd, bytes) || fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return FailureOf(error, path);
    if (!existed) SyncFolderHolding(host);
    return {};
}

std::unique_ptr<Stream> OpenForReading(std::string_view path) {
    const std::string host = HostPath(path);
    if (host.empty()) return nullptr;
    const int fd = OpenRegularFile(host, O_RDONLY);
    if (fd < 0) return nullptr;
    return std::make_unique<FdStream>(fd);
}

std::unique_ptr<Stream> CreateForWriting(std::string_view path) {
    const std::string host = HostPath(path);
    if (host.empty() || IsReadOnlyFile(host)) {
        errno = host.empty() ? ENOENT : EACCES;
        return nullptr;
    }
    if (unsynced::Recording()) unsynced::FileWritten(host, HostAttributes(host).has_value());
    const int fd = OpenRegularFile(host, O_WRONLY | O_CREAT);
    if (fd < 0) return nullptr;
    // The file is cut only after OpenRegularFile has accepted it as regular.
    if (ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<FdStream>(fd, host);
}

Status DeleteFile(std::string_view path) {
    const std::string host = HostPath(path);
    auto attributes = HostAttributes(host);
    if (!attributes) return Missing(path);
    if (attributes->readOnly) return ReadOnlyRefused(path);
    // A real folder is refused; a link to a folder is unlinked like a file.
    if (attributes->directory && !attributes->link) return Status(FailureKind::Other, EISDIR, path);
    if (unsynced::Recording()) unsynced::EntryDeleted(host);
    return Succeeded(unlink(host.c_str()) == 0, path);
}

Status CreateDirectory(std::string_view path) {
    const std::string host = HostPath(path);
    if (host.empty()) return Missing(path);
    if (mkdir(host.c_str(), 0777) == 0) {
        unsynced::EntryCreated(host);
        return {};
    }
    const int error = errno;
    struct stat st {};
    // An existing folder counts as success. stat follows links, so a link to a folder does too,
    // while an existing file keeps the EEXIST failure.
    if (error == EEXIST && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return FailureOf(error, path);
}

Status RemoveDirectory(std::string_view path) {
    const std::string host = HostPath(path);
    auto attributes = HostAttributes(host);
    if (!attributes) return Missing(path);
    if (!attributes->directory) return Status(FailureKind::Other, ENOTDIR, path);
    // A link to a folder is unlinked, since rmdir does not remove links.
    if ((attributes->link ? unlink(host.c_str()) : rmdir(host.c_str())) != 0)
        return LastSystemFailure(path);
    unsynced::FolderRemoved(host);
    return {};
}

Status SyncFile(std::string_view path) {
    const std::string host = HostPath(path);
    const int fd = host.empty() ? -1 : OpenRegularFile(host, O_RDONLY);
    if (fd < 0) return host.empty() ? Missing(path) : LastSystemFailure(path);
    const bool synced = fsync(fd) == 0;
    // errno is read before close can change it.
    const int error = errno;
    close(fd);
    if (!synced) return FailureOf(error, path);
    unsynced::FileSynced(host);
    return {};
}

Status SyncFolder(std::string_view path) {
    const std::string host = HostPath(path);
    if (host.empty()) return Missing(path);
    return Succeeded(SyncHostFolder(host), path);
}

Status Rename(std::string_view from, std::string_view to) {
    const std::string hostFrom = HostPath(from);
    const std::string hostTo = HostPath(to);
    if (hostFrom.empty() || !HostAttributes(hostFrom)) return Missing(from);
    if (hostTo.empty()) return Missing(to);
    auto target = HostAttributes(hostTo);
    if (target && target->readOnly) return ReadOnlyRefused(to);
    // A real folder as the target is refused, even where rename could replace an empty one.
    if (target && target->directory && !target->link) return Status(FailureKind::Other, EEXIST, to);
    // What the target held is noted before the rename removes it, and passed on only once the
    // rename succeeded.
    const auto replaced = unsynced::KeepBeforeRename(hostTo);
    if (rename(hostFrom.c_str(), hostTo.c_str()) != 0) return LastSystemFailure(from);
    unsynced::EntryRenamed(hostFrom, hostTo, replaced);
    return {};
}

std::optional<std::vector<DirectoryEntry>> ListDirectory(std::string_view folder) {
    const std::string host = HostPath(folder);
    DIR* dir = host.empty() ? nullptr : opendir(host.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Builds the full path for the attributes; the root gets no doubled slash.
        auto attributes = HostAttributes(host == "/" ? "/" + name : host + "/" + name);
        if (!attributes) continue;  // vanished meanwhile
        entries.push_back(
            {codepage::FromWide(CodePage::Gbk, codepage::ToWide(CodePage::Utf8, name)),
             *attributes});
    }
    closedir(dir);
    return entries;
}

}  // namespace platform::files

namespace platform::native {

using files::FdStream;
using files::Status;

long CurrentProcessId() { return static_cast<long>(getpid()); }

// Refuses a missing drive, a read-only file, or an existing target that is not a regular file
// (stat follows links), and hands back the host name for the later steps; a target that does not
// exist yet passes.
Status CheckReplaceable(std::string_view path, std::string& name) {
    name = files::HostPath(path);
    if (name.empty()) return files::Missing(path);
    if (files::IsReadOnlyFile(name)) return files::ReadOnlyRefused(path);
    struct stat existing {};
    if (stat(name.c_str(), &existing) == 0 &&
        !S_ISREG(existing.st_mode))  // a folder, FIFO or device
        return Status(files::FailureKind::Other, S_ISDIR(existing.st_mode) ? EISDIR : EINVAL, path);
    return {};
}

NewFile CreateNewFile(const std::string& name) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // EEXIST is reported separately, so a caller can pass over a taken temporary name for another.
    if (fd < 0) return {nullptr, errno == EEXIST, errno};
    return {std::make_unique<FdStream>(fd), false, 0};
}

Status KeepPermissions(const std::string& target, const std::string& temporary,
                       std::string_view path) {
    struct stat original {};
    // A target that cannot be stat'ed is taken as new, and the temporary keeps its own mode.
    if (stat(target.c_str(), &original) != 0) return {};  // a new file
    // The replacement takes over the target's permission bits, so an 0600 file stays 0600.
    if (chmod(temporary.c_str(), original.st_mode & 07777) == 0) return {};
    return files::LastSystemFailure(path);
}

Status RenameOver(const std::string& temporary, const std::string& target, std::string_view path) {
    // Renaming within one folder replaces the target in one step, which is why the temporary sits
    // beside it.
    if (rename(temporary.c_str(), target.c_str()) == 0) return {};
    return files::LastSystemFailure(path);
}

// Syncs the target's folder so the renamed entry survives a crash.
void MakeRenameDurable(const std::string& target) { files::SyncFolderHolding(target); }

void DeleteNamed(const std::string& name) { unlink(name.c_str()); }

}  // namespace platform::native
