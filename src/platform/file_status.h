#pragma once

#include <string>
#include <string_view>

namespace platform::files {

// Why a file service failed, in the kinds a user can act on.
enum class FailureKind {
    ReadOnly,      // the file has the read-only attribute
    InUse,         // another program holds it open, or it is busy
    AccessDenied,  // no permission (the file or its folder)
    DiskFull,      // no room left on the disk (or over the user's quota)
    PathTooLong,   // a name or the whole path longer than the system allows
    NotFound,      // the file or a folder on its way does not exist
    Other,         // anything else: the system's own text says what
};

// The outcome of a file service: success, or a failure with its kind, the
// system's own error code (errno, or GetLastError() on Windows; 0 when the
// refusal was this layer's own) and the path (GBK) it concerns.
class Status {
  public:
    Status() = default;  // success
    Status(FailureKind kind, int systemCode, std::string_view path)
        : failed_(true), kind_(kind), systemCode_(systemCode), path_(path) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    FailureKind kind() const { return kind_; }
    int systemCode() const { return systemCode_; }
    const std::string& path() const { return path_; }

  private:
    bool failed_ = false;
    FailureKind kind_ = FailureKind::Other;
    int systemCode_ = 0;
    std::string path_;
};

// The failure of a system call on `path` with the system's error code. An
// "access denied" on a file with the read-only attribute is ReadOnly.
Status FailureOf(int systemCode, std::string_view path);

// FailureOf the system's last error (errno, or GetLastError() on Windows),
// for the call on `path` that has just failed.
Status LastSystemFailure(std::string_view path);

// The system's last error code: errno, or GetLastError() on Windows.
int LastSystemCode();

// The system's code for "access denied", which this layer gives its own
// refusals of a read-only file.
int AccessDeniedCode();

// The kind of a system error code.
FailureKind KindOfSystemCode(int systemCode);

// The system's own description of its error code (GBK, one line); empty
// for 0.
std::string SystemDescription(int systemCode);

// A stable ASCII name of the kind, for scripts: "read-only", "in-use",
// "access-denied", "disk-full", "path-too-long", "not-found", "other".
std::string_view FailureCode(FailureKind kind);

}  // namespace platform::files
