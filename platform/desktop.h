// Handing an address or a folder to the desktop, which opens it with the program the person chose
// for it (the browser, the file manager).
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The address ("https://...", "mailto:...") opened by the desktop; false when it could not be.
bool OpenAddress(const std::string& address);

// The folder shown by the desktop's file manager; false when it could not be.
bool OpenFolder(const std::filesystem::path& folder);

}  // namespace platform
