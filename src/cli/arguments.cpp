#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "install/seat_log.h"

namespace cli {
namespace {

// The options each command takes besides --env, --json, --wait and --log.
struct CommandRule {
    std::string_view name;
    std::vector<std::string_view> options;
    bool operandsAllowed;
    bool operandsRequired;
};

const std::vector<CommandRule>& CommandRules() {
    static const std::vector<CommandRule> rules = {
        {"envs", {}, false, false},
        {"search", {}, true, false},
        {"list", {}, false, false},
        {"install",
         {"--overwrite", "--group", "--mirror", "--busy-exit", "--stateful"},
         true,
         false},
        {"upgrade", {"--all", "--mirror", "--busy-exit", "--stateful"}, true, false},
        {"enable", {"--busy-exit", "--stateful"}, true, true},
        {"disable", {"--busy-exit", "--stateful"}, true, true},
        {"remove", {"--busy-exit", "--stateful"}, true, true},
        {"apply", {"--prune", "--dry-run", "--mirror", "--busy-exit", "--stateful"}, true, true},
        {"check", {"--prune", "--mirror", "--drift-exit"}, true, true},
        {"mirror", {"--list"}, true, true},
        {"history", {"--since"}, false, false},
    };
    return rules;
}

const CommandRule* FindRule(std::string_view command) {
    for (const CommandRule& rule : CommandRules())
        if (rule.name == command) return &rule;
    return nullptr;
}

bool TakesValue(std::string_view option) {
    return option == "--env" || option == "--group" || option == "--wait" || option == "--mirror" ||
           option == "--list" || option == "--busy-exit" || option == "--drift-exit" ||
           option == "--since" || option == "--log";
}

bool IsCommonOption(std::string_view option) {
    return option == "--env" || option == "--json" || option == "--wait" || option == "--log";
}

// A whole number from 0 to `largest`.
std::optional<int> Number(const std::string& text, int largest) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || value < 0 || value > largest) return std::nullopt;
    return value;
}

std::optional<int> Seconds(const std::string& text) {
    return Number(text, std::numeric_limits<int>::max());
}

// Windows passes an exit code on whole (1618 for "try again later"); POSIX
// keeps its low 8 bits.
constexpr int kLargestExitCode = std::numeric_limits<int>::max();

// Sets `option` on the invocation; a problem text, or empty.
std::string SetOption(Invocation& invocation, std::string_view option, const std::string& value) {
    if (option == "--env") invocation.env = value;
    if (option == "--json") invocation.json = true;
    if (option == "--overwrite") invocation.overwrite = true;
    if (option == "--all") invocation.all = true;
    if (option == "--group") invocation.group = value;
    if (option == "--prune") invocation.prune = true;
    if (option == "--dry-run") invocation.dryRun = true;
    if (option == "--mirror") invocation.mirror = value;
    if (option == "--list") invocation.list = value;
    if (option == "--stateful") invocation.stateful = true;
    if (option == "--log") invocation.logFile = value;
    if (option == "--since") {
        invocation.since = value;
        if (!install::IsTimeStampOrDay(value))
            return "--since 需要日期（2026-12-13）或时间（2026-12-13T08:30）";
    }
    if (option == "--wait") {
        invocation.waitSeconds = Seconds(value);
        if (!invocation.waitSeconds) return "--wait 需要一个秒数";
    }
    if (option == "--busy-exit" || option == "--drift-exit") {
        std::optional<int>& code =
            option == "--busy-exit" ? invocation.busyExit : invocation.driftExit;
        code = Number(value, kLargestExitCode);
        if (!code) return std::string(option) + " 需要一个退出码";
    }
    return {};
}

// The problem of operands that do not fit the command, or empty.
std::string CheckOperands(const CommandRule& rule, const Invocation& invocation) {
    const std::size_t count = invocation.operands.size();
    const std::string name(rule.name);
    if (!rule.operandsAllowed && count != 0) return name + " 不带参数";
    if (rule.operandsRequired && count == 0) return name + " 需要参数";
    if (name == "search" && count > 1) return "search 只带一个关键词";
    if ((name == "apply" || name == "check") && count != 1) return name + " 只带一个文件";
    if (name == "install" && (count == 0) == !invocation.group)
        return "install 需要插件或 --group 群组（二者取一）";
    if (name == "upgrade" && (count == 0) == !invocation.all)
        return "upgrade 需要插件或 --all（二者取一）";
    if (name == "mirror" && (count == 1) == !invocation.list)
        return "mirror 需要文件夹和插件，或文件夹和 --list 文件（二者取一）";
    return {};
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {std::nullopt, "缺少命令"};
    const CommandRule* rule = FindRule(arguments[0]);
    if (rule == nullptr) return {std::nullopt, "未知命令：" + arguments[0]};
    Invocation invocation;
    invocation.command = arguments[0];
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (optionsEnded || !argument.starts_with("--")) {
            invocation.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        const std::size_t equals = argument.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const bool known =
            IsCommonOption(argument) ||
            std::find(rule->options.begin(), rule->options.end(), argument) != rule->options.end();
        if (!known) return {std::nullopt, invocation.command + " 不接受选项 " + argument};
        if (TakesValue(argument) && !inlineValue) {
            if (i + 1 >= arguments.size()) return {std::nullopt, argument + " 缺少值"};
            value = arguments[++i];
        } else if (!TakesValue(argument) && inlineValue) {
            return {std::nullopt, argument + " 不带值"};
        }
        std::string problem = SetOption(invocation, argument, value);
        if (!problem.empty()) return {std::nullopt, problem};
    }
    std::string problem = CheckOperands(*rule, invocation);
    if (!problem.empty()) return {std::nullopt, problem};
    return {invocation, {}};
}

std::string UsageText() {
    return "用法：qvxctl 命令 [选项]\n"
           "  envs                          环境列表\n"
           "  search [关键词]               搜索插件\n"
           "  list                          已注册的插件\n"
           "  install 插件... | --group 群组 [--overwrite]\n"
           "  upgrade 插件... | --all\n"
           "  enable|disable|remove 插件...\n"
           "  apply 文件 [--prune] [--dry-run]\n"
           "  check 文件 [--prune] [--drift-exit 退出码]   检查是否与文件一致（不作更改）\n"
           "  mirror 文件夹 插件... | 文件夹 --list 文件\n"
           "  history [--since 日期]        本机的更改记录\n"
           "选项：--env 环境名称  --json  --wait 秒数  --log 文件（输出同时记入该文件）\n"
           "      --mirror 文件夹（install、upgrade、apply、check：从镜像文件夹安装）\n"
           "      --busy-exit 退出码（更改命令：Creo 运行时的退出码，默认 3）\n"
           "      --stateful（更改命令：最后一行 changed=yes|no comment='...'）\n";
}

}  // namespace cli
