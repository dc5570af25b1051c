#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_status.h"

// Files by Windows path. Paths are GBK byte strings as the user typed them
// (`D:\PTC\Work\config.pro`); they are mapped to host paths the way Wine does:
// `\` and `/` both separate, a drive letter maps through the drive table (`Z:` is
// the host root), a rooted path `\x\y` starts at the host root, a relative path
// starts at the current directory, names are UTF-8 on disk, and where the exact
// letter case of a component does not exist a case-insensitive match is used.
namespace platform::files {

// ---- path mapping ---------------------------------------------------------

// Maps drive `letter` (A-Z, either case) to a host folder. `Z:` maps to "/"
// unless changed. Drives not in the table are looked up as links named
// "x:" in the folder `dosdevices` beside the host executable.
void MapDrive(char letter, std::string hostFolder);
void UnmapDrive(char letter);

// The host path (UTF-8) for a Windows path (GBK), with letter case resolved
// for every component that exists. Empty when the drive is not mapped.
std::string ToHostPath(std::string_view windowsPath);

// The Windows form (GBK) of a host path: "/home/u/x" gives "Z:\home\u\x".
std::string ToWindowsPath(std::string_view hostPath);

// ---- attributes -------------------------------------------------------------

struct Attributes {
    bool directory = false;
    bool readOnly = false;
    bool link = false;  // a symbolic link; `directory` tells whether it points to a folder
};

// Attributes of the named file or folder, or nothing when it does not exist.
// A link is reported as itself (never followed), as Windows reports a
// reparse point. A trailing separator is allowed. A file without write
// permission is read-only, and read-only is enforced here even for a
// privileged user: such a file is not written, replaced, renamed over or
// deleted until its read-only attribute is cleared.
std::optional<Attributes> GetAttributes(std::string_view path);
bool Exists(std::string_view path);
bool IsDirectory(std::string_view path);
Status SetReadOnly(std::string_view path, bool readOnly);

// ---- whole files --------------------------------------------------------------

// The services that change files answer a Status: success, or the kind of
// failure with the system's code and the path that failed.

// Only regular files are read, written or replaced: a FIFO or a device in
// place of a file counts as a file that cannot be opened, and is never waited
// for.

// The whole content, or nothing when the file cannot be opened or read.
std::optional<std::string> ReadFile(std::string_view path);

// Creates or truncates the file and writes `bytes`. Not crash-safe: for files
// that are rewritten, use ReplaceFile.
Status WriteFile(std::string_view path, std::string_view bytes);

// Replaces the file's content crash-safely: the bytes go to a temporary file
// beside the target, are flushed to disk, and the temporary file is renamed
// over the target. On any failure the target is left as it was (or absent)
// and the temporary file is removed; the failure names the target. Temporary files of the same
// target that an earlier replace left behind (its process was killed) are removed first, unless a
// running process may still be writing them; a temporary name that is taken is passed over for
// another.
Status ReplaceFile(std::string_view path, std::string_view bytes);

// Adds `bytes` at the end of the file, creating it when missing, and puts
// them on the disk before it returns: a crash cuts at most this append, never
// what was there before. For logs one line at a time; writers that share a
// file take a lock of their own around their appends.
Status AppendToFile(std::string_view path, std::string_view bytes);

// Removes the temporary files that replaces of `path` killed meanwhile left
// behind, as ReplaceFile does first, for a file that is not replaced again.
void RemoveReplaceLeftovers(std::string_view path);

// ---- streams ----------------------------------------------------------------

// A file opened for sequential reading or writing.
class Stream {
  public:
    virtual ~Stream() = default;
    // Bytes read into `buffer`; 0 at the end; negative on an error.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
    virtual bool Write(std::string_view bytes) = 0;
    // Puts what was written on the disk itself, for a file renamed into
    // place afterwards; false when that failed.
    virtual bool Sync() = 0;
    // Flushes and closes; false when anything written was not stored.
    virtual bool Close() = 0;
    // The system's error code of the first failed write, sync or close; 0
    // while none failed.
    virtual int ErrorCode() const = 0;
};

std::unique_ptr<Stream> OpenForReading(std::string_view path);
// Creates or truncates the file.
std::unique_ptr<Stream> CreateForWriting(std::string_view path);

// ---- folders and names ------------------------------------------------------

Status DeleteFile(std::string_view path);       // a file or a link (never what the link points to)
Status CreateDirectory(std::string_view path);  // one level; true when it already exists
Status RemoveDirectory(std::string_view path);  // an empty folder, or a link to a folder
// Puts the file's bytes on the disk itself; false when the system could not.
// A read-only file on Windows, which cannot be opened for writing, is left to
// the system (true).
Status SyncFile(std::string_view path);

// Replaces an existing file. The rename is durable only once the folders of
// both names are synced (SyncFolder).
Status Rename(std::string_view from, std::string_view to);
// Puts the folder's entries (what was created, renamed or deleted in it) on
// the disk itself; false when the system could not. Where the system has no
// way to (Windows writes renames through, MOVEFILE_WRITE_THROUGH), true.
Status SyncFolder(std::string_view path);

struct DirectoryEntry {
    std::string name;  // GBK, without the folder
    Attributes attributes;
};
// The entries of a folder, without "." and "..", in no particular order.
// Nothing when the folder cannot be read.
std::optional<std::vector<DirectoryEntry>> ListDirectory(std::string_view folder);

}  // namespace platform::files
