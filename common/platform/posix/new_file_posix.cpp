/*
 * Opens a new file for binary writing; the "x" mode makes fopen fail if the name already exists.
 */
#include "common/platform/new_file.h"

namespace platform {

std::FILE* CreateNewFile(const std::string& name) { return std::fopen(name.c_str(), "wbx"); }

}  // namespace platform
