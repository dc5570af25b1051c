/*
 * Holds the one table of commands, along with the lookups that parsing, usage and dispatch make on
 * it. Each row's run pointer is a template wrapper around a body that takes a session. Reported
 * only converts the session's status afterwards, while WithOutcomes first writes the per-plug-in
 * outcomes. The operand checkers return an error text, or an empty string when the operands are
 * acceptable. ChangesEnvironment turns a row's Changes value, together with --dry-run, into the
 * yes/no that decides whether the lock is taken.
 */
#include "cli/commands.h"

#include <algorithm>

#include "cli/apply_command.h"
#include "cli/change_commands.h"
#include "cli/exit_status.h"
#include "cli/history_command.h"
#include "cli/mirror_command.h"
#include "cli/outcomes.h"
#include "cli/query_commands.h"
#include "cli/session.h"

namespace cli {
namespace {

// The exit code is the numeric value of the session's ExitStatus, for example Failed → 1.
int Exit(const Session& session) { return static_cast<int>(session.Status()); }

// A command that reports as it goes; its exit code follows from the session.
template <void (*Body)(Session&)>
int Reported(Session& session) {
    Body(session);
    return Exit(session);
}

// A command whose result is what it did to each plug-in.
template <void (*Body)(Session&)>
int WithOutcomes(Session& session) {
    // Outcomes are written before the status is read, after the body has recorded every failure.
    Body(session);
    WriteOutcomes(session);
    return Exit(session);
}

// These wrappers give enable and disable the one-argument signature that the templates'
// function-pointer parameter requires.
void Enable(Session& session) { SetPluginsEnabled(session, true); }
void Disable(Session& session) { SetPluginsEnabled(session, false); }

// A dry run prints its plan instead of outcomes.
int Apply(Session& session) {
    ApplyList(session);
    if (!session.invocation.dryRun) WriteOutcomes(session);
    return Exit(session);
}

std::string OneKeyword(const Invocation& invocation) {
    // Zero or one keyword is accepted; for example, two operands yield the error text.
    return invocation.operands.size() > 1 ? "search 只带一个关键词" : "";
}

std::string OneFile(const Invocation& invocation) {
    // The command's own name goes into the text because apply and check share this checker.
    return invocation.operands.size() != 1 ? invocation.command + " 只带一个文件" : "";
}

std::string PluginsOrGroup(const Invocation& invocation) {
    // The equality holds exactly when both or neither are given. For example, no operands and no
    // --group gives true == true, which is an error; plug-ins plus --group gives false == false,
    // also an error.
    return invocation.operands.empty() == !invocation.group
               ? "install 需要插件或 --group 群组（二者取一）"
               : "";
}

std::string PluginsOrAll(const Invocation& invocation) {
    // The same both-or-neither test as install, applied to --all.
    return invocation.operands.empty() == !invocation.all ? "upgrade 需要插件或 --all（二者取一）"
                                                          : "";
}

// A single operand means only the folder and then --list is required. For example, a folder,
// plug-ins and --list give false == false, which is an error.
std::string FolderAndPluginsOrList(const Invocation& invocation) {
    return (invocation.operands.size() == 1) == !invocation.list
               ? "mirror 需要文件夹和插件，或文件夹和 --list 文件（二者取一）"
               : "";
}

// The exit code for a command that cannot run at all, used by every row except check.
constexpr int kFailed = static_cast<int>(ExitStatus::Failed);

}  // namespace

const std::vector<Command>& Commands() {
    using enum Operands;
    using enum Changes;
    using enum Works;
    // A function-local static, built once on first call. Its string_views point at literals, so
    // they stay valid for the life of the program. Disable and remove have empty usage because
    // enable's line covers them. Check alone uses its own cannot-run code.
    static const std::vector<Command> commands = {
        {"envs",
         {},
         None,
         Never,
         OnSeat,
         Reported<ListEnvironments>,
         kFailed,
         "  envs                          环境列表"},
        {"search",
         {},
         Optional,
         Never,
         OnEnvironment,
         Reported<SearchCatalogue>,
         kFailed,
         "  search [关键词]               搜索插件",
         OneKeyword},
        {"list",
         {},
         None,
         Never,
         OnEnvironment,
         Reported<ListRegistered>,
         kFailed,
         "  list                          已注册的插件"},
        {"install",
         {"--overwrite", "--group", "--mirror", "--mirror-key", "--busy-exit", "--stateful"},
         Optional,
         Always,
         OnEnvironment,
         WithOutcomes<InstallPlugins>,
         kFailed,
         "  install 插件... | --group 群组 [--overwrite]",
         PluginsOrGroup},
        {"upgrade",
         {"--all", "--mirror", "--mirror-key", "--busy-exit", "--stateful"},
         Optional,
         Always,
         OnEnvironment,
         WithOutcomes<UpgradePlugins>,
         kFailed,
         "  upgrade 插件... | --all",
         PluginsOrAll},
        {"enable",
         {"--busy-exit", "--stateful"},
         Required,
         Always,
         OnEnvironment,
         WithOutcomes<Enable>,
         kFailed,
         "  enable|disable|remove 插件..."},
        {"disable",
         {"--busy-exit", "--stateful"},
         Required,
         Always,
         OnEnvironment,
         WithOutcomes<Disable>,
         kFailed,
         ""},
        {"remove",
         {"--busy-exit", "--stateful"},
         Required,
         Always,
         OnEnvironment,
         WithOutcomes<RemovePlugins>,
         kFailed,
         ""},
        {"apply",
         {"--prune", "--dry-run", "--mirror", "--mirror-key", "--busy-exit", "--stateful"},
         Required,
         UnlessDryRun,
         OnEnvironment,
         Apply,
         kFailed,
         "  apply 文件 [--prune] [--dry-run]",
         OneFile},
        {"check",
         {"--prune", "--mirror", "--mirror-key", "--drift-exit"},
         Required,
         Never,
         OnEnvironment,
         CheckList,
         kCheckFailedExitCode,
         "  check 文件 [--prune] [--drift-exit 退出码]   检查是否与文件一致（不作更改）",
         OneFile},
        {"mirror",
         {"--list"},
         Required,
         Never,
         OnEnvironment,
         WithOutcomes<MirrorPlugins>,
         kFailed,
         "  mirror 文件夹 插件... | 文件夹 --list 文件",
         FolderAndPluginsOrList},
        {"history",
         {"--since"},
         None,
         Never,
         OnSeat,
         Reported<ShowHistory>,
         kFailed,
         "  history [--since 日期]        本机的更改记录"},
    };
    return commands;
}

const Command* FindCommand(std::string_view name) {
    const std::vector<Command>& commands = Commands();
    // Linear search over the table, returning the first row whose name matches exactly.
    const auto found =
        std::find_if(commands.begin(), commands.end(),
                     [name](const Command& command) { return command.name == name; });
    // The pointer refers into the static vector, so it remains valid after the call.
    return found == commands.end() ? nullptr : &*found;
}

bool ChangesEnvironment(const Command& command, const Invocation& invocation) {
    switch (command.changes) {
        case Changes::Never:
            return false;
        case Changes::Always:
            return true;
        case Changes::UnlessDryRun:
            // Only apply uses this case; a dry run neither takes the lock nor triggers recovery.
            return !invocation.dryRun;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

}  // namespace cli
