#include "support/creo_process.h"

#include "platform/process_snapshot.h"

namespace support {

bool IsCreoRunning() {
    for (const platform::processes::ProcessEntry& process :
         platform::processes::SnapshotProcesses()) {
        if (process.executableName == "xtop.exe") return true;
    }
    return false;
}

}  // namespace support
