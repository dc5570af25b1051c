/*
 * Turns control parameters into Misbehaviour rules and keeps them in a mutex-guarded list that
 * request handling consults. ParseMisbehaviour fills each field from its named parameter and
 * leaves the struct's defaults for absent ones. Add appends a rule, Clear empties the list, and
 * Take hands out the first matching rule in the order added, counting down its uses.
 */
#include "misbehaviour.h"

#include <cstdlib>

namespace catalogdemo {
namespace {

// Looks a name up in the multimap; when a name is given more than once, find returns one of its
// values, not all of them.
const std::string* Param(const std::multimap<std::string, std::string>& params,
                         const std::string& name) {
    auto it = params.find(name);
    return it == params.end() ? nullptr : &it->second;
}

// A present but non-numeric value parses as 0 through strtoll, not as the fallback; e.g.
// delay_ms=abc gives 0, and drop_after=abc gives 0 rather than -1.
long long Number(const std::multimap<std::string, std::string>& params, const std::string& name,
                 long long fallback) {
    const std::string* text = Param(params, name);
    return text ? std::strtoll(text->c_str(), nullptr, 10) : fallback;
}

}  // namespace

Misbehaviour ParseMisbehaviour(const std::multimap<std::string, std::string>& params) {
    Misbehaviour rule;
    if (const std::string* target = Param(params, "target")) rule.target = *target;
    rule.status = static_cast<int>(Number(params, "status", 0));
    rule.delayMs = static_cast<int>(Number(params, "delay_ms", 0));
    rule.dropAfter = Number(params, "drop_after", -1);
    rule.noLength = Number(params, "no_length", 0) != 0;
    if (const std::string* body = Param(params, "body")) rule.body = *body;
    rule.fillBytes = Number(params, "fill_bytes", 0);
    if (const std::string* location = Param(params, "location")) rule.location = *location;
    if (const std::string* type = Param(params, "content_type")) rule.contentType = *type;
    rule.chunkBytes = static_cast<int>(Number(params, "chunk_bytes", 0));
    rule.chunkDelayMs = static_cast<int>(Number(params, "chunk_delay_ms", 0));
    rule.pauseAfter = Number(params, "pause_after", -1);
    rule.pauseMs = static_cast<int>(Number(params, "pause_ms", 0));
    if (const std::string* auth = Param(params, "proxy_auth")) rule.proxyAuth = *auth;
    if (const std::string* sha256 = Param(params, "sha256")) rule.sha256 = *sha256;
    rule.times = static_cast<int>(Number(params, "times", 0));
    return rule;
}

void MisbehaviourTable::Add(Misbehaviour rule) {
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

void MisbehaviourTable::Clear() {
    std::lock_guard lock(mutex_);
    rules_.clear();
}

std::optional<Misbehaviour> MisbehaviourTable::Take(const std::string& kind,
                                                    const std::string& method) {
    std::lock_guard lock(mutex_);
    // Rules are checked in the order added. The copy is taken before the count drops, so a rule
    // added with times=2 is returned with times 2, then 1, and is erased after the second match;
    // times 0 is never counted down, so that rule stays until Clear.
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        const bool applies =
            it->target == "any" || it->target == kind || (!method.empty() && it->target == method);
        if (!applies) continue;
        Misbehaviour rule = *it;
        if (it->times > 0 && --it->times == 0) rules_.erase(it);
        return rule;
    }
    return std::nullopt;
}

}  // namespace catalogdemo
