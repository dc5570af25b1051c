#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registration/registration_entry.h"

// The registration readers written out step by step as the format describes
// them, reading the file anew for every block test and every key. The library
// reads each file once per operation; the differential test holds both to the
// same answers.
namespace registration::literal {

void ReadBlockNames(std::string_view path, std::vector<std::string>& names);
void ReadAllBlockNames(const std::vector<std::string>& files, std::vector<std::string>& names);
bool HasBlock(std::string_view path, std::string_view name);
bool IsRegistered(const std::vector<std::string>& files, std::string_view name);
std::string GetBlockValue(std::string_view path, std::string_view name, std::string_view key);
RegistrationEntry ReadEntry(std::string_view path, std::string_view name);
bool FindEntry(const std::vector<std::string>& files, std::string_view name,
               RegistrationEntry& entry);

}  // namespace registration::literal
