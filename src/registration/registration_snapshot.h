#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registration/registration_entry.h"

namespace registration {

// Every registration file of a list read once, for a pass over many blocks
// such as the plug-in manager's list. It answers exactly as the
// RegistrationFile operations of the same names would have answered on the
// files as they were read; it does not notice later changes, so it lives for
// one pass only.
class RegistrationSnapshot {
  public:
    explicit RegistrationSnapshot(const std::vector<std::string>& files);

    // As RegistrationFile::ReadAllBlockNames.
    std::vector<std::string> AllBlockNames() const;
    // As RegistrationFile::IsRegistered.
    bool IsRegistered(std::string_view name) const;
    // As RegistrationFile::FindEntry.
    bool FindEntry(std::string_view name, RegistrationEntry& entry) const;

  private:
    std::vector<std::vector<std::string>> filesLines_;
};

}  // namespace registration
