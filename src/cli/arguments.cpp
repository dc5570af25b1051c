/*
 * Parses the qvxctl command line against two tables: the commands (found by FindCommand) and the
 * options here. Each option row says whether it takes a value and whether every command accepts
 * it. It also holds a setter that writes into the Invocation and returns a problem text.
 * ParseArguments walks the arguments once, separating operands from options. It then checks the
 * operand count and the command's own operand check. The first problem found ends parsing.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "catalog/mirror_trust.h"
#include "cli/commands.h"
#include "install/seat_log.h"
#include "platform/decimal.h"

namespace cli {
namespace {

// Windows passes an exit code on whole (1618 for "try again later"); POSIX
// keeps its low 8 bits.
constexpr int kLargestExitCode = std::numeric_limits<int>::max();

// Sets an option on the invocation (`value` is empty for a switch); a problem
// text, or empty.
using OptionSetter = std::string (*)(Invocation&, const std::string& value);

// An option that only says it was given, and one that only keeps its value.
template <bool Invocation::*Field>
std::string Switch(Invocation& invocation, const std::string&) {
    invocation.*Field = true;
    return {};
}
// Setters built from a pointer to member; a repeated text option overwrites the field, so the last
// value given wins.
template <std::optional<std::string> Invocation::*Field>
std::string Text(Invocation& invocation, const std::string& value) {
    invocation.*Field = value;
    return {};
}

struct Option {
    std::string_view name;
    bool takesValue;
    bool common;  // every command takes it; the others where the command's row names them
    OptionSetter set;
};

const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--env", true, true, Text<&Invocation::env>},
        {"--json", false, true, Switch<&Invocation::json>},
        {"--wait", true, true,
         [](Invocation& i, const std::string& v) {
             // An empty result from ParseDecimal becomes the problem text, and the field is left
             // empty too.
             i.waitSeconds = platform::ParseDecimal(v);
             return i.waitSeconds ? std::string() : std::string("--wait 需要一个秒数");
         }},
        {"--log", true, true, Text<&Invocation::logFile>},
        {"--overwrite", false, false, Switch<&Invocation::overwrite>},
        {"--all", false, false, Switch<&Invocation::all>},
        {"--group", true, false, Text<&Invocation::group>},
        {"--prune", false, false, Switch<&Invocation::prune>},
        {"--dry-run", false, false, Switch<&Invocation::dryRun>},
        {"--mirror", true, false, Text<&Invocation::mirror>},
        {"--mirror-key", true, false,
         [](Invocation& i, const std::string& v) {
             if (!catalog::ReadMirrorKeys(v)) return catalog::UnreadableMirrorKeyMessage(v);
             // Each key is checked on its own, then appended after a blank, so "--mirror-key a
             // --mirror-key b" gives " a b".
             i.mirrorKeys += " " + v;
             return std::string();
         }},
        {"--list", true, false, Text<&Invocation::list>},
        {"--stateful", false, false, Switch<&Invocation::stateful>},
        {"--busy-exit", true, false,
         [](Invocation& i, const std::string& v) {
             i.busyExit = platform::ParseDecimal(v, kLargestExitCode);
             return i.busyExit ? std::string() : std::string("--busy-exit 需要一个退出码");
         }},
        {"--drift-exit", true, false,
         [](Invocation& i, const std::string& v) {
             i.driftExit = platform::ParseDecimal(v, kLargestExitCode);
             return i.driftExit ? std::string() : std::string("--drift-exit 需要一个退出码");
         }},
        {"--since", true, false,
         [](Invocation& i, const std::string& v) {
             // The value is stored before it is checked, but a bad one still ends parsing with the
             // problem.
             i.since = v;
             return install::IsTimeStampOrDay(v)
                        ? std::string()
                        : std::string("--since 需要日期（2026-12-13）或时间（2026-12-13T08:30）");
         }},
    };
    return options;
}

const Option* FindOption(std::string_view name) {
    const std::vector<Option>& options = Options();
    const auto found = std::find_if(options.begin(), options.end(),
                                    [name](const Option& option) { return option.name == name; });
    // Matches the name exactly; any "=value" was cut off before the lookup.
    return found == options.end() ? nullptr : &*found;
}

bool Takes(const Command& command, const Option& option) {
    return option.common || std::find(command.options.begin(), command.options.end(),
                                      option.name) != command.options.end();
}

// The problem of operands that do not fit the command, or empty.
std::string CheckOperands(const Command& command, const Invocation& invocation) {
    const std::size_t count = invocation.operands.size();
    const std::string name(command.name);
    // None rejects any operand and Required needs at least one; any other count is left to the
    // command's own check, if it has one.
    if (command.operands == Operands::None && count != 0) return name + " 不带参数";
    if (command.operands == Operands::Required && count == 0) return name + " 需要参数";
    return command.checkOperands ? command.checkOperands(invocation) : std::string();
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {std::nullopt, "缺少命令"};
    const Command* command = FindCommand(arguments[0]);
    if (command == nullptr) return {std::nullopt, "未知命令：" + arguments[0]};
    Invocation invocation;
    invocation.command = arguments[0];
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // After "--", everything is an operand, even text starting with "--"; "-x" or "-" is
        // always an operand.
        if (optionsEnded || !argument.starts_with("--")) {
            invocation.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string value;
        // The first '=' splits, so "--log=a=b" gives the option --log and the value "a=b".
        const std::size_t equals = argument.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const Option* option = FindOption(argument);
        // The problem names the option without its value.
        if (option == nullptr || !Takes(*command, *option))
            return {std::nullopt, invocation.command + " 不接受选项 " + argument};
        // Without '=', the next argument becomes the value even when it starts with "--": "--log
        // --json" logs to a file named --json.
        if (option->takesValue && !inlineValue) {
            if (i + 1 >= arguments.size()) return {std::nullopt, argument + " 缺少值"};
            value = arguments[++i];
        } else if (!option->takesValue && inlineValue) {
            return {std::nullopt, argument + " 不带值"};
        }
        std::string problem = option->set(invocation, value);
        if (!problem.empty()) return {std::nullopt, problem};
    }
    // Operands are checked only after all options, so a bad option is reported before a wrong
    // operand count.
    std::string problem = CheckOperands(*command, invocation);
    if (!problem.empty()) return {std::nullopt, problem};
    return {invocation, {}};
}

std::string UsageText() {
    std::string text = "用法：qvxctl 命令 [选项]\n";
    // Commands with an empty usage are left out of the text.
    for (const Command& command : Commands())
        if (!command.usage.empty()) text += std::string(command.usage) + "\n";
    return text +
           "选项：--env 环境名称  --json  --wait 秒数  --log 文件（输出同时记入该文件）\n"
           "      --mirror 文件夹（install、upgrade、apply、check：从镜像文件夹安装）\n"
           "      --mirror-key 公钥（与 --mirror 同用：镜像索引须用该公钥签名，可给多个）\n"
           "      --busy-exit 退出码（更改命令：Creo 运行时的退出码，默认 3）\n"
           "      --stateful（更改命令：最后一行 changed=yes|no comment='...'）\n";
}

}  // namespace cli
