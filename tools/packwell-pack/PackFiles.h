#pragma once
// Reading a whole file the admin gave (a manifest, a name list, a key).
#include <filesystem>
#include <string>

namespace packwell::pack {

// Throws PackError when the file cannot be read.
std::string ReadWhole(const std::filesystem::path& path);

}  // namespace packwell::pack
