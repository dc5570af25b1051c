#include "support/message_collector.h"

#include <algorithm>

namespace support {
namespace {

thread_local MessageCollector* innermost = nullptr;

}  // namespace

MessageCollector::MessageCollector() : outer_(innermost) { innermost = this; }

MessageCollector::~MessageCollector() { innermost = outer_; }

MessageCollector* MessageCollector::OfThisThread() { return innermost; }

std::vector<std::string> DistinctMessages(const std::vector<std::string>& messages) {
    std::vector<std::string> distinct;
    for (const std::string& message : messages) {
        if (std::find(distinct.begin(), distinct.end(), message) == distinct.end())
            distinct.push_back(message);
    }
    return distinct;
}

}  // namespace support
