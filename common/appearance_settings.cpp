#include "common/appearance_settings.h"

#include "platform/utf8.h"

namespace common {

int ChooseSkinNumber(platform::ProfileFile& iniGlobal) {
  if (iniGlobal.ReadBool("Skin", "bFirstGamma", true)) {
    iniGlobal.WriteInteger("Skin", "iGamma", kDefaultSkinNumber);
    iniGlobal.WriteBool("Skin", "bFirstGamma", false);
  }
  return iniGlobal.ReadInteger("Skin", "iGamma", kDefaultSkinNumber);
}

std::string SkinFileName(std::string_view programDir, int number) {
  return std::string(programDir) + "Skins\\Gamma" + std::to_string(number) + ".asz";
}

std::optional<SkinFile> LoadConfiguredSkin(platform::ProfileFile& iniGlobal,
                                           std::string_view programDir) {
  ChooseSkinNumber(iniGlobal);
  return InstalledSkin(iniGlobal, programDir);
}

std::optional<SkinFile> InstalledSkin(const platform::ProfileFile& iniGlobal,
                                      std::string_view programDir) {
  const int number = iniGlobal.ReadInteger("Skin", "iGamma", kDefaultSkinNumber);
  if (number <= 0) return std::nullopt;
  return ReadSkinFile(SkinFileName(programDir, number));
}

std::string ConfiguredFontName(const platform::ProfileFile& iniGlobal) {
  std::string name = iniGlobal.ReadString("Main", "FontName", kDefaultFontName);
  if (platform::Utf8Length(name) < 3) return kDefaultFontName;
  return name;
}

}  // namespace common
