#pragma once

#include <filesystem>
#include <memory>

namespace testsupport {

// Holds a file open as a program that loaded it does (Creo with a plug-in's
// dll), or a folder as a program working in it does: others may read it, but
// neither write, rename nor delete it. Empty when it cannot be opened. Windows only: elsewhere an open file can
// still be renamed and deleted.
std::shared_ptr<void> HoldFileInUse(const std::filesystem::path& path);

}  // namespace testsupport
