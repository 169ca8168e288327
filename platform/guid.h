// New globally unique identifiers for the exchange documents.
#pragma once

#include <string>

namespace platform {

// A random (version 4) GUID as 36 characters: groups of 8, 4, 4, 4 and 12 upper-case hexadecimal
// digits joined by "-", without braces.
std::string NewGuid();

}  // namespace platform
