#pragma once

namespace support {

// True while a process whose executable is named exactly "xtop.exe" (Creo)
// runs; the name is compared byte for byte, so "XTOP.EXE" is not Creo.
bool IsCreoRunning();

}  // namespace support
