#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalogue.h"
#include "catalog/minisign.h"

// Opening a mirror folder to read from it, and the trust put in it. An
// administrator signs the index with minisign ("minisign -Sm
// qvx-mirror.json" writes qvx-mirror.json.minisig beside it). A seat given
// public keys uses a mirror only when its index is signed by one of them and
// is the index that was signed; with no key, any readable index is used.
namespace catalog {

inline constexpr std::string_view kMirrorSignatureSuffix = ".minisig";

// The public keys of `text`: minisign's one-line keys separated by blanks,
// ',' or ';'. Nothing when one of them is no such key (`unreadable` is
// then set to it).
std::optional<std::vector<MinisignKey>> ReadMirrorKeys(std::string_view text,
                                                       std::string* unreadable = nullptr);

// "镜像公钥“<key>”无法识别……"
std::string UnreadableMirrorKeyMessage(std::string_view key);

// "镜像文件夹“<folder>”中没有可用的镜像索引。"
std::string UnusableMirrorMessage(std::string_view folder);

// Why a mirror was not opened.
enum class MirrorRefusal {
    None,
    Unusable,          // no index, or one that cannot be read
    Unsigned,          // keys are given and the index has no signature
    SignatureDamaged,  // its signature file is no minisign signature
    OtherKey,          // signed by a key not given
    Changed,           // the index is not what was signed
    CommentChanged,    // the signature's trusted comment was edited
};

struct MirrorOpening {
    std::optional<ActiveMirror> mirror;
    MirrorRefusal refusal = MirrorRefusal::None;
    std::string message;  // for the user, naming the folder and the reason
};

// The mirror in `folder` (GBK), its index read once and checked against
// `keys` before anything of it is used.
MirrorOpening OpenMirror(std::string_view folder, const std::vector<MinisignKey>& keys);

// The command that signs the index of the mirror in `folder`.
std::string SignCommand(std::string_view folder);

}  // namespace catalog
