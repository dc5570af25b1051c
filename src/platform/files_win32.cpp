// File operations of the files stand-in on Windows: the wide Win32 calls on
// native paths, converted from code page 936 whatever the system's ANSI code
// page is.
#include <algorithm>

#include "platform/files.h"
#include "platform/files_temporary_names.h"
#include "platform/native.h"
#include "platform/win32.h"

namespace platform::files {
namespace {

// Win32 accepts both slashes in paths, so both count as separators.
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The wide path, without trailing separators except a root's own ("C:\").
std::wstring WidePath(std::string_view path) {
    // Trailing separators are dropped unless the character before one is ':'. "C:\dir\\" becomes
    // "C:\dir", while "C:\" and a single "\" stay as they are.
    std::wstring wide = win32::WideFromGbk(path);
    while (wide.size() > 1 && IsSeparator(wide.back()) && wide[wide.size() - 2] != L':')
        wide.pop_back();
    return wide;
}

Attributes FromWin32(DWORD bits) {
    Attributes attributes;
    attributes.directory = (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    attributes.link = (bits & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A reparse point is never reported read-only. DeleteFile and Rename therefore don't refuse a
    // link because of its own attribute bit.
    attributes.readOnly = !attributes.link && (bits & FILE_ATTRIBUTE_READONLY) != 0;
    return attributes;
}

std::optional<Attributes> WideAttributes(const std::wstring& path) {
    // An empty path gives no attributes, and no system call is made.
    if (path.empty()) return std::nullopt;
    const DWORD bits = GetFileAttributesW(path.c_str());
    if (bits == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return FromWin32(bits);
}

bool IsReadOnlyFile(const std::wstring& path) {
    auto attributes = WideAttributes(path);
    return attributes && !attributes->directory && attributes->readOnly;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so at most 1 GiB (1 << 30) goes in each call. A call that
        // writes nothing counts as a failure, which keeps the loop from spinning.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Opens a regular file; a folder, a device or a pipe is refused.
HANDLE OpenRegularFile(const std::wstring& path, DWORD access, DWORD disposition) {
    if (path.empty()) return INVALID_HANDLE_VALUE;
    // With full sharing, other programs can still read, write, rename or delete the file while
    // this handle is open.
    HANDLE file =
        CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        // The error is set after CloseHandle, so a caller reading GetLastError sees why the open
        // was refused.
        SetLastError(ERROR_INVALID_FUNCTION);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Owns the handle and closes it when destroyed. The first failure's code stays in error_, so
// ErrorCode reports what went wrong first.
class HandleStream : public Stream {
  public:
    explicit HandleStream(HANDLE file) : file_(file) {}
    ~HandleStream() override { Close(); }

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        if (file_ == INVALID_HANDLE_VALUE) return -1;
        DWORD read = 0;
        // One call reads at most 1 GiB. Callers such as ReadFile loop until Read returns 0.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::ReadFile(file_, buffer, chunk, &read, nullptr)) return -1;
        return static_cast<std::ptrdiff_t>(read);
    }

    bool Write(std::string_view bytes) override {
        if (file_ == INVALID_HANDLE_VALUE || !WriteAll(file_, bytes)) return Fail();
        return true;
    }

    bool Sync() override {
        // After a write has failed, Sync fails as well, so bytes that were only partly written are
        // never reported durable.
        if (file_ == INVALID_HANDLE_VALUE || failed_ || !FlushFileBuffers(file_)) return Fail();
        return true;
    }

    bool Close() override {
        // Repeated calls, such as the destructor's after an explicit Close, only report the
        // outcome again.
        if (file_ == INVALID_HANDLE_VALUE) return !failed_;
        const bool closed = CloseHandle(file_) != 0;
        if (!closed) Fail();
        file_ = INVALID_HANDLE_VALUE;
        return closed && !failed_;
    }

    int ErrorCode() const override { return error_; }

  private:
    // Only the first error is kept. A stream whose handle is already closed reports
    // ERROR_INVALID_HANDLE.
    bool Fail() {
        if (!failed_)
            error_ = file_ == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE
                                                   : static_cast<int>(GetLastError());
        failed_ = true;
        return false;
    }

    HANDLE file_;
    bool failed_ = false;
    int error_ = 0;
};

// ---- leftovers of ReplaceFile ---------------------------------------------

bool IsPlainFile(const std::string& utf8Path) {
    auto attributes = WideAttributes(win32::WideFromUtf8(utf8Path));
    // Folders and reparse points are left out, so RemoveStale never deletes through a link or
    // removes a folder.
    return attributes && !attributes->directory && !attributes->link;
}

bool IsRunningProcess(long pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // Access denied means the process exists but won't be opened, so it counts as running and its
    // temporary file is kept. Any other failure to open counts as not running.
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// The temporary names work on UTF-8 texts, so that a GBK trail byte is never
// taken for a separator.
void RemoveStaleTemporaryFiles(const std::wstring& target) {
    const std::size_t slash = target.find_last_of(L"\\/");
    // The folder keeps its trailing separator, so folder + name is a full path. With no separator,
    // the folder is empty and the search runs in the current directory.
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    const std::string targetName =
        win32::Utf8FromWide(slash == std::wstring::npos ? target : target.substr(slash + 1));
    WIN32_FIND_DATAW found{};
    // "*" lists every entry, and WriterOf keeps only the temporary names of this target.
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<temporaries::Leftover> leftovers;
    do {
        const std::string name = win32::Utf8FromWide(found.cFileName);
        if (auto pid = temporaries::WriterOf(name, targetName))
            leftovers.push_back({win32::Utf8FromWide(folder) + name, *pid});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    temporaries::RemoveStale(leftovers, native::CurrentProcessId(),
                             {IsPlainFile, IsRunningProcess, [](const std::string& path) {
                                  ::DeleteFileW(win32::WideFromUtf8(path).c_str());
                              }});
}

// Whether another program holds `path` open so that it may not be renamed
// or deleted: opening it for deletion, sharing everything, is refused.
bool HeldOpenByAnother(std::string_view path) {
    // Asking for DELETE access while sharing everything fails with a sharing violation only when
    // another handle is open without delete sharing. Backup semantics lets folders be opened as
    // well.
    const std::wstring wide = WidePath(path);
    if (wide.empty()) return false;
    const HANDLE handle =
        CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The failure `error` of a rename, replace or delete of `path`: Windows
// answers "access denied" also for a file another program holds open,
// which is told as in use.
Status ChangeFailure(DWORD error, std::string_view path) {
    // Only "access denied" is checked further. For example, a delete refused with it while another
    // program holds the file becomes InUse.
    if (error == ERROR_ACCESS_DENIED && HeldOpenByAnother(path))
        return Status(FailureKind::InUse, ERROR_SHARING_VIOLATION, path);
    return FailureOf(static_cast<int>(error), path);
}

// Success, or the failure the system has just reported for `path`.
Status Succeeded(bool succeeded, std::string_view path) {
    return succeeded ? Status() : LastSystemFailure(path);
}

// Success, or the failure the system has just reported for changing `path`.
Status Changed(bool succeeded, std::string_view path) {
    // Changed is for renames and deletes, where "access denied" may mean the file is in use.
    // Succeeded takes the system's error as it comes.
    return succeeded ? Status() : ChangeFailure(GetLastError(), path);
}

Status ReadOnlyRefused(std::string_view path) {
    return Status(FailureKind::ReadOnly, ERROR_ACCESS_DENIED, path);
}

Status Missing(std::string_view path) {
    return Status(FailureKind::NotFound, ERROR_FILE_NOT_FOUND, path);
}

}  // namespace

std::optional<Attributes> GetAttributes(std::string_view path) {
    return WideAttributes(WidePath(path));
}

Status SetReadOnly(std::string_view path, bool readOnly) {
    const std::wstring wide = WidePath(path);
    if (wide.empty()) return Missing(path);
    const DWORD bits = GetFileAttributesW(wide.c_str());
    if (bits == INVALID_FILE_ATTRIBUTES) return LastSystemFailure(path);
    // A reparse point's attributes are left untouched, and the call is refused.
    if ((bits & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return Status(FailureKind::Other, ERROR_INVALID_PARAMETER, path);
    // Only the read-only bit changes; the other attribute bits are written back as they were.
    const DWORD changed =
        readOnly ? bits | FILE_ATTRIBUTE_READONLY : bits & ~DWORD{FILE_ATTRIBUTE_READONLY};
    return Succeeded(SetFileAttributesW(wide.c_str(), changed) != 0, path);
}

void RemoveReplaceLeftovers(std::string_view path) {
    const std::wstring target = WidePath(path);
    if (!target.empty()) RemoveStaleTemporaryFiles(target);
}

Status AppendToFile(std::string_view path, std::string_view bytes) {
    const std::wstring wide = WidePath(path);
    if (wide.empty()) return Missing(path);
    if (IsReadOnlyFile(wide)) return ReadOnlyRefused(path);
    // OPEN_ALWAYS creates the file when it is missing. The pointer is then moved to its end, so
    // the bytes are appended.
    HANDLE file = OpenRegularFile(wide, GENERIC_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) return ChangeFailure(GetLastError(), path);
    DWORD error = 0;
    LARGE_INTEGER end{};
    if (!SetFilePointerEx(file, end, nullptr, FILE_END) || !WriteAll(file, bytes) ||
        !FlushFileBuffers(file))
        error = GetLastError();
    CloseHandle(file);
    if (error != 0) return ChangeFailure(error, path);
    return {};
}

std::unique_ptr<Stream> OpenForReading(std::string_view path) {
    HANDLE file = OpenRegularFile(WidePath(path), GENERIC_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<HandleStream>(file);
}

std::unique_ptr<Stream> CreateForWriting(std::string_view path) {
    const std::wstring wide = WidePath(path);
    // The error is set here so that WriteFile's LastSystemFailure reports a read-only refusal.
    if (IsReadOnlyFile(wide)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    HANDLE file = OpenRegularFile(wide, GENERIC_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    // Opening with OPEN_ALWAYS keeps the old content, so SetEndOfFile at offset 0 truncates it to
    // empty.
    if (!SetEndOfFile(file)) {
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<HandleStream>(file);
}

Status DeleteFile(std::string_view path) {
    const std::wstring wide = WidePath(path);
    auto attributes = WideAttributes(wide);
    if (!attributes) return Missing(path);
    if (attributes->readOnly) return ReadOnlyRefused(path);
    // A real folder is refused. A folder link is a directory entry, so RemoveDirectoryW removes
    // the link itself.
    if (attributes->directory && !attributes->link)
        return Status(FailureKind::AccessDenied, ERROR_ACCESS_DENIED, path);
    if (attributes->directory) return Changed(::RemoveDirectoryW(wide.c_str()) != 0, path);
    return Changed(::DeleteFileW(wide.c_str()) != 0, path);
}

Status CreateDirectory(std::string_view path) {
    const std::wstring wide = WidePath(path);
    if (wide.empty()) return Missing(path);
    if (::CreateDirectoryW(wide.c_str(), nullptr)) return {};
    const DWORD error = GetLastError();
    auto attributes = WideAttributes(wide);
    // A folder that already exists counts as success. A file standing at that name is still a
    // failure.
    if (error == ERROR_ALREADY_EXISTS && attributes && attributes->directory) return {};
    return FailureOf(static_cast<int>(error), path);
}

Status RemoveDirectory(std::string_view path) {
    const std::wstring wide = WidePath(path);
    auto attributes = WideAttributes(wide);
    if (!attributes) return Missing(path);
    if (!attributes->directory) return Status(FailureKind::Other, ERROR_DIRECTORY, path);
    return Changed(::RemoveDirectoryW(wide.c_str()) != 0, path);
}

Status Rename(std::string_view from, std::string_view to) {
    const std::wstring wideFrom = WidePath(from);
    const std::wstring wideTo = WidePath(to);
    if (!WideAttributes(wideFrom)) return Missing(from);
    if (wideTo.empty()) return Missing(to);
    auto target = WideAttributes(wideTo);
    // A read-only target and a real folder as target are refused before MoveFileExW is tried.
    if (target && target->readOnly) return ReadOnlyRefused(to);
    if (target && target->directory && !target->link)
        return Status(FailureKind::Other, ERROR_ALREADY_EXISTS, to);
    // Written through: the system returns once the rename is on the disk.
    if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    const DWORD error = GetLastError();
    // The in-use check probes the target first, because another program holding it open blocks the
    // replace. Otherwise the failure is reported against the source.
    if (target && error == ERROR_ACCESS_DENIED && HeldOpenByAnother(to))
        return Status(FailureKind::InUse, ERROR_SHARING_VIOLATION, to);
    return ChangeFailure(error, from);
}

Status SyncFile(std::string_view path) {
    const std::wstring wide = WidePath(path);
    const auto attributes = WideAttributes(wide);
    if (!attributes) return Missing(path);
    if (attributes->directory) return Status(FailureKind::Other, ERROR_DIRECTORY, path);
    // A read-only file can't be opened for writing, so it is reported synced without a flush.
    if (attributes->readOnly) return {};
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastSystemFailure(path);
    const bool flushed = FlushFileBuffers(file) != 0;
    // The flush error is read before CloseHandle can overwrite it.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!flushed) return FailureOf(static_cast<int>(error), path);
    return {};
}

// Flushes the folder's own buffers where the system lets this program open
// it for writing (NTFS does for a folder handle with backup semantics); the
// renames in it are written through already, so a folder that cannot be
// flushed is no failure.
Status SyncFolder(std::string_view path) {
    const std::wstring wide = WidePath(path);
    if (wide.empty() || !WideAttributes(wide)) return Missing(path);
    const HANDLE folder = CreateFileW(wide.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A folder that can't be opened for writing is no failure, and neither is a failed flush of
    // one that can.
    if (folder == INVALID_HANDLE_VALUE) return {};
    FlushFileBuffers(folder);
    CloseHandle(folder);
    return {};
}

std::optional<std::vector<DirectoryEntry>> ListDirectory(std::string_view folder) {
    std::wstring pattern = WidePath(folder);
    if (pattern.empty() || !IsDirectory(folder)) return std::nullopt;
    // A root such as "C:\" already ends in a separator and gets no second one.
    if (!IsSeparator(pattern.back())) pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    do {
        const std::wstring_view name = found.cFileName;
        // The "." and ".." entries that FindFirstFileW returns are skipped.
        if (name == L"." || name == L"..") continue;
        entries.push_back({win32::GbkFromWide(name), FromWin32(found.dwFileAttributes)});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

}  // namespace platform::files

namespace platform::native {

using files::Status;

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

// A missing target is allowed, because the replace creates it; a read-only file and a folder are
// refused. `name` gets the normalized path as UTF-8, the form the temporary names are built and
// compared in.
Status CheckReplaceable(std::string_view path, std::string& name) {
    const std::wstring target = files::WidePath(path);
    if (target.empty()) return files::Missing(path);
    if (files::IsReadOnlyFile(target)) return files::ReadOnlyRefused(path);
    auto existing = files::WideAttributes(target);
    if (existing && existing->directory)
        return Status(files::FailureKind::AccessDenied, ERROR_ACCESS_DENIED, path);
    name = win32::Utf8FromWide(target);
    return {};
}

NewFile CreateNewFile(const std::string& name) {
    // CREATE_NEW fails when anything stands at the name, so an existing file is never reused.
    // Share mode 0 keeps others from opening the temporary file while it is written.
    HANDLE file = CreateFileW(win32::WideFromUtf8(name).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return {std::make_unique<files::HandleStream>(file), false, 0};
    const DWORD error = GetLastError();
    // A name being deleted answers "access denied" until its last handle goes.
    const bool taken =
        error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
    return {nullptr, taken, static_cast<int>(error)};
}

// Nothing is carried over here; success lets ReplaceFile go on to the rename.
Status KeepPermissions(const std::string&, const std::string&, std::string_view) { return {}; }

Status RenameOver(const std::string& temporary, const std::string& target, std::string_view path) {
    // Written through: the system returns once the rename is on the disk.
    if (MoveFileExW(win32::WideFromUtf8(temporary).c_str(), win32::WideFromUtf8(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    // The failure names the caller's path, not the temporary name.
    return files::ChangeFailure(GetLastError(), path);
}

// RenameOver already waits until the rename is on the disk, so nothing is left to do here.
void MakeRenameDurable(const std::string&) {}

// The result is not checked.
void DeleteNamed(const std::string& name) { ::DeleteFileW(win32::WideFromUtf8(name).c_str()); }

}  // namespace platform::native
