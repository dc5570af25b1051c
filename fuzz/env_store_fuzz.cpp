// libFuzzer target: config\env.json: the list of environments (EnvStore),
// the current environment (LoadCurrentEnvironment) and its validation.
//
// Oracles:
// - save -> load gives the list that was loaded, and a second save writes the
//   same bytes as the first (a list saved unchanged stays byte for byte);
// - the current environment is the last entry flagged current, else the
//   first, with its folders ending in a backslash; none for an empty list;
// - validation with messages tells exactly one message when it fails and none
//   when it passes, and agrees with FirstFailingField.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "env/env_entry.h"
#include "env/env_store.h"
#include "env/env_validation.h"
#include "fuzz_support.h"
#include "platform/module.h"
#include "support/gbk_text.h"
#include "support/message_collector.h"

namespace {

std::string Shown(const env::EnvEntry& e) {
    return fuzz::Shown(std::vector<std::string>{e.name, e.vb, e.vs, std::to_string(e.bit), e.epath,
                                                e.mpath, e.spath, e.ppath, std::to_string(e.iscurr),
                                                e.ipath, e.sys});
}

std::string Shown(const std::vector<env::EnvEntry>& entries) {
    std::string out;
    for (const env::EnvEntry& e : entries) out += "\n      " + Shown(e);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool moduleFolder = [] {
        platform::SetExecutableFolderForTesting(fuzz::HostPath("module"));
        return true;
    }();
    (void)moduleFolder;
    fuzz::WriteHostFile("module/config/env.json",
                        std::string(reinterpret_cast<const char*>(data), size));

    const std::vector<env::EnvEntry> entries = env::EnvStore::Load();
    env::EnvEntry current = env::LoadCurrentEnvironment();
    if (entries.empty()) {
        FUZZ_CHECK(current == env::EnvEntry{});
    } else {
        std::size_t index = 0;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].iscurr == 1) index = i;
        env::EnvEntry expected = entries[index];
        for (std::string* folder : {&expected.mpath, &expected.spath, &expected.ppath})
            *folder = support::WithTrailingSeparator(*folder);
        if (!(current == expected))
            fuzz::Fail("the current environment", __FILE__, __LINE__,
                       Shown(current) + "\n    vs " + Shown(expected));
    }
    for (const env::EnvEntry& entry : entries) FUZZ_CHECK(entry.iscurr == 0 || entry.iscurr == 1);

    {
        const support::MessageCollector messages;
        const bool valid = env::ValidateEnvironment(current, env::Messages::Shown);
        FUZZ_CHECK_EQ(valid, !env::FirstFailingField(current).has_value());
        FUZZ_CHECK_EQ(valid, env::ValidateEnvironment(current, env::Messages::Quiet));
        FUZZ_CHECK_EQ(messages.Messages().size(), std::size_t{valid ? 0u : 1u});
    }

    FUZZ_CHECK(env::EnvStore::Save(entries));
    const std::string saved = fuzz::ReadHostFile("module/config/env.json");
    const std::vector<env::EnvEntry> again = env::EnvStore::Load();
    if (again != entries)
        fuzz::Fail("save -> load gives the list loaded", __FILE__, __LINE__,
                   "saved " + fuzz::Shown(saved) + "\n    loaded" + Shown(entries) + "\n    again" +
                       Shown(again));
    FUZZ_CHECK(env::EnvStore::Save(again));
    FUZZ_CHECK_EQ(fuzz::ReadHostFile("module/config/env.json"), saved);
    return 0;
}
