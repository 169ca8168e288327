// The installation's appearance settings in the global MORVA.INI: which skin the windows wear
// (section Skin) and the font of the preparation dialog (Main/FontName). The painting itself is in
// appearance.h; this unit only reads and writes the settings and finds the skin file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/skin_file.h"
#include "platform/profile_file.h"

namespace common {

inline constexpr int kDefaultSkinNumber = 2;
inline constexpr const char* kDefaultFontName = "MS Sans Serif";

// The skin number of this run. On an installation that has not yet had its first skin choice
// (Skin/bFirstGamma true or absent), writes Skin/iGamma = 2 and then Skin/bFirstGamma = 0 first.
// Then Skin/iGamma (default 2); 0 or below means no skin. A refused write raises platform::IoError.
int ChooseSkinNumber(platform::ProfileFile& iniGlobal);

// The skin file of a skin number: programDir + "Skins\Gamma" + number + ".asz".
std::string SkinFileName(std::string_view programDir, int number);

// The skin that this run's windows wear: the chosen skin's file, read and checked. Nothing when the
// number is 0 or below or the file is missing or damaged; the windows then keep the standard look,
// and nobody is told.
std::optional<SkinFile> LoadConfiguredSkin(platform::ProfileFile& iniGlobal,
                                           std::string_view programDir);

// The skin the installation has chosen (Skin/iGamma, default 2), read without making a first
// choice: for the payroll system's other programs, which wear the skin the bank module chose.
std::optional<SkinFile> InstalledSkin(const platform::ProfileFile& iniGlobal,
                                      std::string_view programDir);

// Main/FontName; a name of fewer than 3 characters (absent included) gives "MS Sans Serif". A font
// that is not installed is left to the platform's font substitution.
std::string ConfiguredFontName(const platform::ProfileFile& iniGlobal);

}  // namespace common
