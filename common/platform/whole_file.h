// A whole file written at once, for a writer that puts the bytes in a new file beside the name
// and renames it over the name once complete (plotlog's PNG): the few file operations that takes,
// one file per system. The order of the steps is the writer's own, shared by every system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::whole_file {

// The system's number for a failure, 0 for none.
using Error = int;

// The file-system path of a name given in UTF-8, as every name above the platform layer is.
std::filesystem::path PathOf(const std::string& name);

// Creates the file only where nothing has its name yet, and writes all the bytes into it.
Error WriteNewFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// The failure WriteNewFile gives when the name is taken.
bool NameTaken(Error error);
// Writes the bytes to something that exists and is not a plain file (a device, a pipe), as it is.
Error WriteInPlace(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// The system's own words for the failure, one line with no full stop.
std::string Words(Error error);

}  // namespace platform::whole_file
