/*
 * Fills one catalogue record per registration entry by sending the lookups on a few helper
 * threads. RequestQueue lists the rows whose entry has a catalogue instance, and each thread
 * claims the next row from a shared atomic counter, so each listed row is asked exactly once. Rows
 * without an instance are never asked and keep their default record. Each thread writes only its
 * claimed row's slot in `records` and `rowMessages`, and after all threads join, the messages are
 * flattened in row order and reduced to distinct texts.
 */
#include "manager/latest_records.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "catalog/catalog_api.h"
#include "manager/rows.h"
#include "support/message_collector.h"

namespace manager {
namespace {

// The requests still to send, taken by the helper threads in row order.
class RequestQueue {
  public:
    // Row indices stay in ascending entry order; for example, instance ids 0, 3, 5 give rows_ {1,
    // 2}.
    explicit RequestQueue(const std::vector<registration::RegistrationEntry>& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (HasCatalogueInstance(entries[i])) rows_.push_back(i);
    }

    std::size_t size() const { return rows_.size(); }

    // The row of the next request; false when none is left.
    bool Take(std::size_t& row) {
        // fetch_add hands each position to one caller only; past the end every call returns false.
        const std::size_t position = next_.fetch_add(1);
        if (position >= rows_.size()) return false;
        row = rows_[position];
        return true;
    }

  private:
    std::vector<std::size_t> rows_;
    std::atomic<std::size_t> next_{0};
};

}  // namespace

LatestRecords FetchLatestRecords(const catalog::Catalogue& catalogue,
                                 const std::vector<registration::RegistrationEntry>& entries,
                                 const env::EnvEntry& environment) {
    LatestRecords result;
    // Sized before any thread starts, because the threads write their rows by index and the vector
    // must not move under them.
    result.records.resize(entries.size());
    RequestQueue queue(entries);
    // Each row's messages, kept apart so that they can be told in row order.
    std::vector<std::vector<std::string>> rowMessages(entries.size());
    auto work = [&] {
        std::size_t row = 0;
        while (queue.Take(row)) {
            const registration::RegistrationEntry& entry = entries[row];
            support::MessageCollector collector;
            const catalog::CatalogApi::Lookup lookup = catalog::CatalogApi::GetInstanceByID(
                catalogue, entry.instance_id, entry.startup, environment.bit, environment.vb,
                result.records[row]);
            // Only a Failed lookup keeps its collected messages; those of any other outcome are
            // dropped with the collector.
            if (lookup == catalog::CatalogApi::Lookup::Failed)
                rowMessages[row] = collector.Messages();
        }
    };
    // Never more threads than requests: 3 requests start 3 threads, 20 start 6, and none starts
    // when no entry has an instance.
    const std::size_t threadCount = std::min(kConcurrentInstanceRequests, queue.size());
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    for (std::size_t t = 0; t < threadCount; ++t) threads.emplace_back(work);
    // Joined before rowMessages and records are read below.
    for (std::thread& thread : threads) thread.join();

    std::vector<std::string> messages;
    for (std::vector<std::string>& texts : rowMessages)
        for (std::string& text : texts) messages.push_back(std::move(text));
    result.failures = support::DistinctMessages(messages);
    return result;
}

}  // namespace manager
