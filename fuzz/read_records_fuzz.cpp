// libFuzzer target: any bytes as a catalogue answer. The reader must never
// crash, hang or read out of bounds, whatever the server sends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/catalog_api.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    catalog::PluginRecordList records;
    catalog::CatalogApi::ReadRecords(answer, records);
    for (const catalog::PluginRecord& record : records) {
        // Every field must be a usable value.
        if (record.progress < 0.0 || record.progress > 1.0) __builtin_trap();
    }
    return 0;
}
