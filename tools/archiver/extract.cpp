#include "extract.h"

#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "entry_path.h"
#include "extract_common.h"
#include "platform/codepage.h"

namespace archiver {
namespace {

using platform::codepage::CodePage;

// A file descriptor closed when it goes.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Fd() { Reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when the system reports that written data was lost.
    bool Close() { return close(std::exchange(fd_, -1)) == 0; }

  private:
    void Reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// Entry names come as the archive stores them: UTF-8 (zip entries flagged so,
// 7z, pax tar) or the code page of the Windows that made the archive (zip and
// rar entries without the flag). Text that is not valid UTF-8 is read as GBK.
std::string EntryNameToUtf8(const char* raw) {
    if (raw == nullptr) return {};
    const std::string bytes(raw);
    const std::string asUtf8 = platform::codepage::FromWide(
        CodePage::Utf8, platform::codepage::ToWide(CodePage::Utf8, bytes));
    if (asUtf8 == bytes) return bytes;
    return platform::codepage::FromWide(CodePage::Utf8,
                                        platform::codepage::ToWide(CodePage::Gbk, bytes));
}

std::optional<struct stat> StatNoFollow(int dirFd, const std::string& name) {
    struct stat info {};
    if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return info;
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The names in each folder by their lower-case form, to find an existing file
// or folder whatever the letter case of the entry, as Windows does. A folder
// is read once, when a name is first missed in it.
class FolderNames {
  public:
    // The name under which `name` exists in the folder, or `name` itself.
    std::string Resolve(int folderFd, const std::string& name) {
        if (StatNoFollow(folderFd, name)) return name;
        auto* names = Load(folderFd);
        if (names == nullptr) return name;
        const auto found = names->find(AsciiLower(name));
        return found != names->end() ? found->second : name;
    }

    void Added(int folderFd, const std::string& name) {
        if (auto* names = Find(folderFd)) names->emplace(AsciiLower(name), name);
    }

  private:
    using Key = std::pair<dev_t, ino_t>;
    using Names = std::map<std::string, std::string>;

    static std::optional<Key> KeyOf(int folderFd) {
        struct stat info {};
        if (fstat(folderFd, &info) != 0) return std::nullopt;
        return Key{info.st_dev, info.st_ino};
    }

    Names* Find(int folderFd) {
        const auto key = KeyOf(folderFd);
        if (!key) return nullptr;
        const auto found = folders_.find(*key);
        return found != folders_.end() ? &found->second : nullptr;
    }

    Names* Load(int folderFd) {
        if (Names* names = Find(folderFd)) return names;
        const auto key = KeyOf(folderFd);
        const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (!key || listFd < 0) return nullptr;
        DIR* folder = fdopendir(listFd);
        if (folder == nullptr) {
            close(listFd);
            return nullptr;
        }
        Names& names = folders_[*key];
        while (const dirent* item = readdir(folder)) {
            const std::string name = item->d_name;
            if (name != "." && name != "..") names.emplace(AsciiLower(name), name);
        }
        closedir(folder);
        return &names;
    }

    std::map<Key, Names> folders_;
};

// The destination folder, reached only through real folders below it.
class Destination {
  public:
    Destination(Fd root, bool overwrite) : root_(std::move(root)), overwrite_(overwrite) {}

    // The folder that holds the last component, created when `create` is set.
    // Fails on anything that is not a real folder (a file, or a link anywhere).
    Fd OpenParent(const std::vector<std::string>& components, bool create, std::string& why) {
        Fd current(dup(root_.get()));
        for (std::size_t i = 0; i + 1 < components.size() && current.valid(); ++i)
            current = OpenChildFolder(current, components[i], create, why);
        if (!current.valid() && why.empty()) why = std::strerror(errno);
        return current;
    }

    bool MakeFolder(const std::vector<std::string>& components, std::string& why) {
        Fd parent = OpenParent(components, true, why);
        if (!parent.valid()) return false;
        return OpenChildFolder(parent, components.back(), true, why).valid();
    }

    // The name under which `name` exists in the folder, in any letter case.
    std::string ExistingName(int parentFd, const std::string& name) {
        return names_.Resolve(parentFd, name);
    }

    void Added(int parentFd, const std::string& name) { names_.Added(parentFd, name); }

    // Whether the entry may be written: false with `keep` set when an existing
    // file is to be left alone.
    bool MayReplace(int parentFd, const std::string& name, bool& keep, std::string& why) const {
        keep = false;
        const auto existing = StatNoFollow(parentFd, name);
        if (!existing) return true;
        if (S_ISDIR(existing->st_mode)) {
            why = "a folder of that name exists";
            return false;
        }
        keep = !overwrite_;
        return !keep;
    }

    // Puts the new file `temporary` in place of `name`, replacing any file or link.
    static bool Commit(int parentFd, const std::string& temporary, const std::string& name,
                       std::string& why) {
        if (renameat(parentFd, temporary.c_str(), parentFd, name.c_str()) == 0) return true;
        why = std::strerror(errno);
        unlinkat(parentFd, temporary.c_str(), 0);
        return false;
    }

    std::string NextTemporaryName() {
        return ".qvx-extract-" + std::to_string(getpid()) + "-" + std::to_string(++counter_);
    }

  private:
    Fd OpenChildFolder(const Fd& parent, const std::string& entryName, bool create,
                       std::string& why) {
        constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        const std::string name = names_.Resolve(parent.get(), entryName);
        Fd child(openat(parent.get(), name.c_str(), flags));
        if (!child.valid() && errno == ENOENT && create) {
            if (mkdirat(parent.get(), name.c_str(), 0755) != 0 && errno != EEXIST) {
                why = std::strerror(errno);
                return Fd();
            }
            names_.Added(parent.get(), name);
            child = Fd(openat(parent.get(), name.c_str(), flags));
        }
        if (!child.valid()) {
            why = (errno == ELOOP || errno == ENOTDIR) ? "'" + name + "' is not a folder"
                                                       : std::strerror(errno);
        }
        return child;
    }

    Fd root_;
    bool overwrite_;
    FolderNames names_;
    unsigned counter_ = 0;
};

bool WriteAll(int fd, const char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Copies the entry's data into `fd`; holes of sparse entries stay holes.
bool CopyData(archive* reader, archive_entry* entry, int fd, std::string& why) {
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(reader, &block, &size, &offset);
        if (r == ARCHIVE_EOF) break;
        if (r < ARCHIVE_WARN) {
            why = archive_error_string(reader) ? archive_error_string(reader) : "read error";
            return false;
        }
        if (!WriteAll(fd, static_cast<const char*>(block), size, offset)) {
            why = std::strerror(errno);
            return false;
        }
    }
    if (archive_entry_size_is_set(entry) && ftruncate(fd, archive_entry_size(entry)) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (archive_entry_mtime_is_set(entry)) {
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)}};
        futimens(fd, times);
    }
    return true;
}

class Extraction {
  public:
    Extraction(archive* reader, Destination& destination, ExtractReport& report)
        : reader_(reader), destination_(destination), report_(report) {}

    void Entry(archive_entry* entry) {
        const std::string name = EntryNameToUtf8(archive_entry_pathname(entry));
        std::string why;
        const Outcome outcome = Extract(entry, name, why);
        Record(report_, outcome, name, why);
    }

  private:
    Outcome Extract(archive_entry* entry, const std::string& name, std::string& why) {
        EntryPlan plan = PlanEntry(entry, name, why);
        if (plan.decided) return *plan.decided;
        if (plan.isFolder)
            return destination_.MakeFolder(plan.components, why) ? Outcome::Written
                                                                 : Outcome::Failed;
        return File(entry, plan.components, why);
    }

    // Where a new file or link for `components` goes (its folder and its name
    // there, an existing one's letter case kept), or the outcome that stops it
    // (a folder in the way, or an existing file to keep).
    std::optional<Outcome> Prepare(const std::vector<std::string>& components, Fd& parent,
                                   std::string& name, std::string& why) {
        parent = destination_.OpenParent(components, true, why);
        if (!parent.valid()) return Outcome::Failed;
        name = destination_.ExistingName(parent.get(), components.back());
        bool keep = false;
        if (!destination_.MayReplace(parent.get(), name, keep, why))
            return keep ? Outcome::Kept : Outcome::Failed;
        return std::nullopt;
    }

    Outcome Commit(const Fd& parent, const std::string& temporary, const std::string& name,
                   std::string& why) {
        if (!Destination::Commit(parent.get(), temporary, name, why)) return Outcome::Failed;
        destination_.Added(parent.get(), name);
        return Outcome::Written;
    }

    Outcome File(archive_entry* entry, const std::vector<std::string>& components,
                 std::string& why) {
        Fd parent;
        std::string name;
        if (auto stop = Prepare(components, parent, name, why)) return *stop;
        const std::string temporary = destination_.NextTemporaryName();
        const mode_t mode = (archive_entry_perm(entry) & 0111) ? 0755 : 0644;
        Fd out(openat(parent.get(), temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!out.valid()) {
            why = std::strerror(errno);
            return Outcome::Failed;
        }
        bool stored = CopyData(reader_, entry, out.get(), why);
        if (!out.Close() && stored) {
            why = std::strerror(errno);
            stored = false;
        }
        if (!stored) {
            unlinkat(parent.get(), temporary.c_str(), 0);
            return Outcome::Failed;
        }
        return Commit(parent, temporary, name, why);
    }

    archive* reader_;
    Destination& destination_;
    ExtractReport& report_;
};

Reader OpenReader(const std::string& path) {
    Reader reader = NewReader();
    if (archive_read_open_filename(reader.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK)
        return nullptr;
    return reader;
}

}  // namespace

ExtractReport ExtractArchive(const std::string& archiveHostPath, const std::string& folderHostPath,
                             bool overwrite) {
    ExtractReport report;
    auto reader = OpenReader(archiveHostPath);
    if (!reader) {
        report.problems.push_back("cannot open the archive " + archiveHostPath);
        return report;
    }
    Fd root(open(folderHostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) {
        report.problems.push_back("cannot open the folder " + folderHostPath + ": " +
                                  std::strerror(errno));
        return report;
    }
    Destination destination(std::move(root), overwrite);
    Extraction extraction(reader.get(), destination, report);
    ForEachEntry(reader.get(), report, [&](archive_entry* entry) { extraction.Entry(entry); });
    return report;
}

}  // namespace archiver
