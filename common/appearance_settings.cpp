/*
 * Reads and writes the appearance keys of the global settings. ChooseSkinNumber settles the skin
 * number, InstalledSkin turns that number into a file under programDir and reads it, and
 * LoadConfiguredSkin runs the two in that order.
 */
#include "common/appearance_settings.h"

#include "platform/utf8.h"

namespace common {

int ChooseSkinNumber(settings::SettingsFile& iniGlobal) {
  // The number is written before the flag is cleared, so a run stopped by a refused write makes
  // the first choice again on the next run.
  if (iniGlobal.Read(settings::kFirstSkinChoice)) {
    iniGlobal.Write(settings::kSkinNumber, kDefaultSkinNumber);
    iniGlobal.Write(settings::kFirstSkinChoice, false);
  }
  return iniGlobal.Read(settings::kSkinNumber);
}

std::string SkinFileName(std::string_view programDir, int number) {
  // No separator is added, so programDir must already end in one: "C:\Pay\" with 2 gives
  // C:\Pay\Skins\Gamma2.asz.
  return std::string(programDir) + "Skins\\Gamma" + std::to_string(number) + ".asz";
}

std::optional<SkinFile> LoadConfiguredSkin(settings::SettingsFile& iniGlobal,
                                           std::string_view programDir) {
  // The returned number is dropped; InstalledSkin reads it back from the settings just written.
  ChooseSkinNumber(iniGlobal);
  return InstalledSkin(iniGlobal, programDir);
}

std::optional<SkinFile> InstalledSkin(const settings::SettingsFile& iniGlobal,
                                      std::string_view programDir) {
  const int number = iniGlobal.Read(settings::kSkinNumber);
  if (number <= 0) return std::nullopt;
  return ReadSkinFile(SkinFileName(programDir, number));
}

std::string ConfiguredFontName(const settings::SettingsFile& iniGlobal) {
  std::string name = iniGlobal.Read(settings::kDialogFont);
  if (platform::Utf8Length(name) < 3) return std::string(kDefaultFontName);
  return name;
}

}  // namespace common
