#include "support/failure_text.h"

namespace support {
namespace {

using platform::files::FailureKind;

// The cause of `status` about the file `who` ("“D:\x.dat”" or "文件").
std::string WhatHappened(const platform::files::Status& status, const std::string& who) {
    switch (status.kind()) {
        case FailureKind::ReadOnly:
            return who + "为只读";
        case FailureKind::InUse:
            return who + "正被其他程序使用";
        case FailureKind::AccessDenied:
            return "没有权限写入" + who;
        case FailureKind::DiskFull:
            return "磁盘空间不足，无法写入" + who;
        case FailureKind::PathTooLong:
            return who + "的路径太长";
        case FailureKind::NotFound:
            return "找不到" + who;
        case FailureKind::Other:
            break;
    }
    const std::string description = platform::files::SystemDescription(status.systemCode());
    if (description.empty()) return who + "无法写入";
    return who + "无法写入（" + description + "）";
}

std::string Cause(const platform::files::Status& status, bool pathNamed) {
    if (status) return {};
    const bool named = pathNamed || status.path().empty();
    return "原因：" + WhatHappened(status, named ? "文件" : "“" + status.path() + "”") + "。";
}

}  // namespace

std::string CauseText(const platform::files::Status& status) { return Cause(status, false); }

std::string_view FailureCodeOf(const platform::files::Status& status, std::string_view fallback) {
    if (status || (status.kind() == FailureKind::Other && status.systemCode() == 0))
        return fallback;
    return platform::files::FailureCode(status.kind());
}

std::string WithCause(std::string message, const platform::files::Status& status) {
    if (status) return message;
    const bool pathNamed =
        !status.path().empty() && message.find("“" + status.path() + "”") != std::string::npos;
    return message + "\r\n" + Cause(status, pathNamed);
}

}  // namespace support
