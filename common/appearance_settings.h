// The installation's appearance settings in the global settings file: which skin the windows wear
// and the font of the preparation dialog. The painting itself is in appearance.h; this unit only
// reads and writes the settings and finds the skin file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/skin_file.h"
#include "settings/settings_file.h"

namespace common {

// The skin number of a new installation, and the font of a name too short to be one.
inline constexpr int kDefaultSkinNumber = *settings::kSkinNumber.whenAbsent;
inline constexpr std::string_view kDefaultFontName = settings::kDialogFont.whenAbsent->text;

// The skin number of this run. On an installation that has not yet had its first skin choice (the
// first-choice flag true or absent), writes the skin number 2 and then the flag 0 first. Then the
// skin number (default 2); 0 or below means no skin. A refused write raises platform::IoError.
int ChooseSkinNumber(settings::SettingsFile& iniGlobal);

// The skin file of a skin number: programDir + "Skins\Gamma" + number + ".asz".
std::string SkinFileName(std::string_view programDir, int number);

// The skin that this run's windows wear: the chosen skin's file, read and checked. Nothing when the
// number is 0 or below or the file is missing or damaged; the windows then keep the standard look,
// and nobody is told.
std::optional<SkinFile> LoadConfiguredSkin(settings::SettingsFile& iniGlobal,
                                           std::string_view programDir);

// The skin the installation has chosen (default 2), read without making a first choice: for the
// payroll system's other programs, which wear the skin the bank module chose.
std::optional<SkinFile> InstalledSkin(const settings::SettingsFile& iniGlobal,
                                      std::string_view programDir);

// The dialog's font name; a name of fewer than 3 characters (absent included) gives "MS Sans
// Serif". A font that is not installed is left to the platform's font substitution.
std::string ConfiguredFontName(const settings::SettingsFile& iniGlobal);

}  // namespace common
