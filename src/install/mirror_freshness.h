#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalogue.h"

// Guarding an environment against a mirror put back to an older signed
// index: the environment keeps, for each mirror folder it accepted a signed
// index from, the time that index was made (the file kMirrorTimesName in its
// start folder, lines "<seconds>\t<folder>"), and refuses an older one.
namespace install {

inline constexpr std::string_view kMirrorTimesName = "~qvx-mirrors.txt";

// The time of the newest index accepted from `folder` (GBK) by the
// environment of `startFolder`; 0 when none was.
std::int64_t LastAcceptedIndexTime(std::string_view startFolder, std::string_view folder);

// Empty when the environment may use `mirror` (the time of its index is then
// kept when it is newer); else the message for the user. An unsigned mirror
// is never refused, and its time is not kept.
std::string AcceptMirrorIndex(std::string_view startFolder, const catalog::ActiveMirror& mirror);

// "2026-12-13 08:30:05 UTC"
std::string IndexTimeText(std::int64_t seconds);

}  // namespace install
