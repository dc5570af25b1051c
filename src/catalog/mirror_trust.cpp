/*
 * Decides whether a mirror folder's index may be used, and opens it. OpenMirror reads the index
 * bytes once. When keys are given, SignatureRefusal reads the .minisig file beside the index,
 * picks the given key whose id the signature names, and checks the signature over those same
 * bytes. Only then are the bytes parsed into an ActiveMirror. Refused turns each reason into a
 * Chinese message that names the folder. ReadMirrorKeys splits the configured key text and stops
 * at the first word that is not a minisign key.
 */
#include "catalog/mirror_trust.h"

#include <algorithm>

#include "platform/files.h"

namespace catalog {
namespace {

constexpr std::string_view kKeySeparators = " \t,;";

std::string Named(std::string_view folder) { return "镜像文件夹“" + std::string(folder) + "”"; }

// For None the message stays empty. Every refusal leaves the mirror empty.
MirrorOpening Refused(std::string_view folder, MirrorRefusal refusal) {
    std::string message;
    switch (refusal) {
        case MirrorRefusal::Unusable:
            message = UnusableMirrorMessage(folder);
            break;
        case MirrorRefusal::Unsigned:
            message =
                Named(folder) + "的镜像索引没有签名（缺少 qvx-mirror.json.minisig），不能使用。";
            break;
        case MirrorRefusal::SignatureDamaged:
            message = Named(folder) + "的签名文件 qvx-mirror.json.minisig 已损坏，不能使用。";
            break;
        case MirrorRefusal::OtherKey:
            message = Named(folder) + "的镜像索引不是用本机信任的公钥签名的，不能使用。";
            break;
        case MirrorRefusal::Changed:
            message = Named(folder) + "的镜像索引在签名之后被改动过，不能使用。";
            break;
        case MirrorRefusal::CommentChanged:
            message = Named(folder) + "的签名中的可信注释被改动过，不能使用。";
            break;
        case MirrorRefusal::None:
            break;
    }
    return {std::nullopt, refusal, std::move(message)};
}

// Why `index` (the bytes of the index file) may not be used with `keys`;
// None when it is signed by one of them.
MirrorRefusal SignatureRefusal(std::string_view folder, std::string_view index,
                               const std::vector<MinisignKey>& keys) {
    const std::string path = MirrorIndexPath(folder) + std::string(kMirrorSignatureSuffix);
    if (!platform::files::Exists(path)) return MirrorRefusal::Unsigned;
    const std::optional<std::string> text = platform::files::ReadFile(path);
    const std::optional<MinisignSignature> signature =
        text ? ReadMinisignSignature(*text) : std::nullopt;
    if (!signature) return MirrorRefusal::SignatureDamaged;
    // Only the first given key carrying the signature's id is tried.
    const auto key = std::find_if(keys.begin(), keys.end(), [&](const MinisignKey& candidate) {
        return candidate.id == signature->keyId;
    });
    if (key == keys.end()) return MirrorRefusal::OtherKey;
    switch (CheckMinisignSignature(*signature, *key, index)) {
        case SignatureCheck::Valid:
            return MirrorRefusal::None;
        case SignatureCheck::OtherKey:
            return MirrorRefusal::OtherKey;
        case SignatureCheck::BytesChanged:
            return MirrorRefusal::Changed;
        case SignatureCheck::CommentChanged:
            return MirrorRefusal::CommentChanged;
    }
    // Reached only for a check result outside the four cases above; that result is reported as
    // Changed.
    return MirrorRefusal::Changed;
}

}  // namespace

// Example: "RWa, RWb;" yields the words "RWa" and "RWb". The trailing ";" is only separators, so
// the loop ends. Text that is empty or all separators gives an empty list, and OpenMirror then
// skips the signature check.
std::optional<std::vector<MinisignKey>> ReadMirrorKeys(std::string_view text,
                                                       std::string* unreadable) {
    std::vector<MinisignKey> keys;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(kKeySeparators);
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const std::string_view word = text.substr(0, text.find_first_of(kKeySeparators));
        text.remove_prefix(word.size());
        const std::optional<MinisignKey> key = ReadMinisignKey(word);
        if (!key) {
            if (unreadable != nullptr) *unreadable = std::string(word);
            return std::nullopt;
        }
        keys.push_back(*key);
    }
    return keys;
}

std::string UnreadableMirrorKeyMessage(std::string_view key) {
    return "镜像公钥“" + std::string(key) +
           "”无法识别：应为 minisign 生成的一行公钥（以 RW 开头）。";
}

std::string UnusableMirrorMessage(std::string_view folder) {
    return Named(folder) + "中没有可用的镜像索引。";
}

// The signature is checked against the same bytes that are then parsed, so the file cannot change
// between the check and its use. With no keys, the signature file is not looked at. The last
// ActiveMirror field records whether keys were checked.
MirrorOpening OpenMirror(std::string_view folder, const std::vector<MinisignKey>& keys) {
    const std::optional<std::string> bytes = platform::files::ReadFile(MirrorIndexPath(folder));
    if (!bytes) return Refused(folder, MirrorRefusal::Unusable);
    if (!keys.empty()) {
        const MirrorRefusal refusal = SignatureRefusal(folder, *bytes, keys);
        if (refusal != MirrorRefusal::None) return Refused(folder, refusal);
    }
    std::optional<MirrorIndex> index = ReadMirrorIndexText(*bytes);
    if (!index) return Refused(folder, MirrorRefusal::Unusable);
    return {ActiveMirror{std::string(folder), std::move(*index), !keys.empty()},
            MirrorRefusal::None,
            {}};
}

std::string SignCommand(std::string_view folder) {
    // The path is quoted so that a folder with blanks stays one argument. The signature file then
    // lands where SignatureRefusal looks for it.
    return "minisign -Sm \"" + MirrorIndexPath(folder) + "\"";
}

}  // namespace catalog
