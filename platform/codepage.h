// Single-byte code pages of the payroll system's files: DOS 866 (tables) and windows-1251
// (settings, exchange files). Inside the program every text is UTF-8; these are the only
// conversions.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string Cp866ToUtf8(std::string_view bytes);
std::string Cp1251ToUtf8(std::string_view bytes);

// A character the code page cannot hold, or a broken UTF-8 sequence, becomes "?".
std::string Utf8ToCp866(std::string_view text);
std::string Utf8ToCp1251(std::string_view text);

// Letter case in the DOS Russian code page: а–я and A–Z change, ё and everything else stay.
char Cp866Upper(char byte);
char Cp866Lower(char byte);

// Upper case in the Windows Cyrillic code page: a–z, а–я and ё change.
char Cp1251Upper(char byte);

}  // namespace platform
