// Replacing a file's content crash-safely, in the same steps on every system:
// the bytes go to a temporary file beside the target, are put on the disk, and
// the temporary file is renamed over the target.
#include "platform/files.h"
#include "platform/files_temporary_names.h"
#include "platform/native.h"

namespace platform::files {
namespace {

constexpr int kTemporaryNameAttempts = 1000;

// A new temporary file beside the file `target` (a system name), opened for
// writing; a name something already stands at is passed over. `name` gets the
// temporary's name, reserved until the caller releases it.
native::NewFile CreateTemporaryBeside(const std::string& target, std::string& name) {
    native::NewFile created;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        name = temporaries::Reserve(target, native::CurrentProcessId());
        created = native::CreateNewFile(name);
        if (created.stream) return created;
        temporaries::Release(name);
        if (!created.nameTaken) break;
    }
    name.clear();
    return created;
}

// Writes `bytes` to the file and puts them on the disk; the failure names `path`.
Status Store(Stream& file, std::string_view bytes, std::string_view path) {
    bool stored = file.Write(bytes) && file.Sync();
    stored = file.Close() && stored;
    return stored ? Status() : FailureOf(file.ErrorCode(), path);
}

}  // namespace

Status ReplaceFile(std::string_view path, std::string_view bytes) {
    std::string target;
    if (Status refused = native::CheckReplaceable(path, target); !refused) return refused;
    RemoveReplaceLeftovers(path);
    std::string temporary;
    native::NewFile file = CreateTemporaryBeside(target, temporary);
    if (!file.stream) return FailureOf(file.error, path);
    Status replaced = Store(*file.stream, bytes, path);
    if (replaced) replaced = native::KeepPermissions(target, temporary, path);
    if (replaced) replaced = native::RenameOver(temporary, target, path);
    if (!replaced) native::DeleteNamed(temporary);
    temporaries::Release(temporary);
    if (replaced) native::MakeRenameDurable(target);
    return replaced;
}

}  // namespace platform::files
