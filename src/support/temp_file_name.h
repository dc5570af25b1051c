#pragma once

#include <string>

namespace support {

// A path for a new download file in the module folder's `temp\` folder:
// the local time to the millisecond as seventeen digits, a random number
// of six digits, then ".tmp" ("20230504090703045012345.tmp" after the
// folder). The name is drawn again while a file or folder of that name
// exists. The file is not created; a missing `temp\` folder is. Empty when
// no free name was found. Threads may call it at the same time; the names
// one program is given differ also while none of their files exists.
std::string MakeTempFileName();

// Removes the download files (names as MakeTempFileName makes them) that a
// run cut off left in `temp\`, unless another run of this program is going
// on and may still be writing them. Nothing else in `temp\` is touched.
void RemoveStaleDownloads();

}  // namespace support
