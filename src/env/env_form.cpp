#include "env/env_form.h"

#include <algorithm>

#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace env {
namespace {

// '/' and ' ' never occur as the second byte of a GBK character, so they can
// be replaced or removed byte by byte.
std::string WithBackslashes(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out(text);
    std::erase(out, ' ');
    return out;
}

}  // namespace

std::string NewEnvironmentName(size_t tabIndex) { return "环境" + std::to_string(tabIndex + 1); }

int32_t DefaultBitness(platform::ProcessorArchitecture architecture) {
    using platform::ProcessorArchitecture;
    return architecture == ProcessorArchitecture::Amd64 ||
                   architecture == ProcessorArchitecture::Ia64
               ? 64
               : 32;
}

EnvForm FreshForm(size_t tabIndex, platform::ProcessorArchitecture architecture) {
    EnvForm form;
    form.name = NewEnvironmentName(tabIndex);
    form.bit = DefaultBitness(architecture);
    return form;
}

std::string NormalizeFolderField(std::string_view text) {
    // A last byte 0x5C may be the second half of a GBK character: the
    // separator test walks characters.
    return support::WithTrailingSeparator(WithBackslashes(text));
}

std::string NormalizeMajorVersion(std::string_view text) {
    std::string vb = support::AnsiLower(WithoutBlanks(text));
    if (vb.starts_with("proe")) vb.replace(0, 4, "ProE");
    if (vb.starts_with("creo")) vb.replace(0, 4, "Creo");
    return vb;
}

std::string NormalizeMinorVersion(std::string_view text) {
    return support::AnsiUpper(WithoutBlanks(text));
}

EnvEntry ReadForm(const EnvForm& form) {
    EnvEntry entry;
    entry.name = form.name;
    entry.vs = NormalizeMinorVersion(form.vs);
    entry.epath = WithBackslashes(form.epath);
    entry.mpath = NormalizeFolderField(form.mpath);
    entry.spath = NormalizeFolderField(form.spath);
    entry.ipath = WithBackslashes(form.ipath);
    entry.ppath = NormalizeFolderField(form.ppath);
    entry.vb = NormalizeMajorVersion(form.vb);
    entry.bit = form.bit == 32 ? 32 : 64;
    return entry;
}

}  // namespace env
