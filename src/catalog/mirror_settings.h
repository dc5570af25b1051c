#pragma once

#include <string>

// The "MIRROR" section of `config\qvx.ini` in the module folder: the mirror
// folder the windows use instead of the catalogue (DIR), and the public keys
// a mirror's index must be signed with (PUBKEY: one or more of minisign's
// one-line keys, separated by blanks, ',' or ';'). Missing keys read as empty.
namespace catalog {

struct MirrorSettings {
    std::string folder;  // GBK
    std::string keys;
};

MirrorSettings ReadMirrorSettings();

}  // namespace catalog
