// The appearance settings of the installation: the first skin choice, the skin number, the skin
// file beside the program and the dialog's font name.
#include "common/appearance_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// A minimal skin with a [Skin] section of hex colours and a [StyleSheet] section; the load test
// reads FormColor #DCE7F3 back as {0xDC, 0xE7, 0xF3}.
constexpr const char* kSkinText =
    "[Skin]\nInputColor=#FFFFFF\nFormColor=#DCE7F3\n[StyleSheet]\nQDialog { }\n";

class AppearanceSettingsTest : public ::testing::Test {
 protected:
  // Stores the INI in windows-1251, so tests can write their text in UTF-8; StoredIni converts it
  // back so that whole files can be compared.
  void StoreIni(const std::string& utf8Text) {
    WriteFile(dir_ / "MORVA.INI", platform::Utf8ToCp1251(utf8Text));
  }
  std::string StoredIni() const { return platform::Cp1251ToUtf8(ReadFile(dir_ / "MORVA.INI")); }
  // Puts a skin file in a Skins folder inside the temporary directory, which is where
  // LoadConfiguredSkin is pointed by dir_.Prefix().
  void ShipSkin(const std::string& fileName, const std::string& text) {
    fs::create_directories(dir_ / "Skins");
    WriteFile(dir_ / "Skins" / fileName, text);
  }

  testsupport::TempDir dir_;
  // Members initialize in declaration order, so dir_ already exists when the global settings are
  // built from its prefix.
  settings::SettingsFile iniGlobal_ = settings::GlobalSettings(dir_.Prefix());
};

// A missing bFirstGamma means a first run: 2 is returned and a new [Skin] section with iGamma=2
// and bFirstGamma=0 is appended after the untouched [Main] lines.
TEST_F(AppearanceSettingsTest, FirstRunWithoutSkinSectionWritesTheFirstChoice) {
  StoreIni("[Main]\r\nOtchGod=10\r\n");
  EXPECT_EQ(common::ChooseSkinNumber(iniGlobal_), 2);
  EXPECT_EQ(StoredIni(), "[Main]\r\nOtchGod=10\r\n[Skin]\r\niGamma=2\r\nbFirstGamma=0\r\n");
}

// Without the flag, a stored iGamma=5 does not count; it is overwritten with 2 in place and the
// flag follows it.
TEST_F(AppearanceSettingsTest, FirstRunReplacesAStoredSkinNumber) {
  StoreIni("[Skin]\r\niGamma=5\r\n");
  EXPECT_EQ(common::ChooseSkinNumber(iniGlobal_), 2);
  EXPECT_EQ(StoredIni(), "[Skin]\r\niGamma=2\r\nbFirstGamma=0\r\n");
}

// Once bFirstGamma=0 is stored, iGamma is returned as written, 0 and -1 included; a missing or
// non-numeric value gives 2, and the file stays byte for byte the same.
TEST_F(AppearanceSettingsTest, LaterRunsReadTheNumberAndWriteNothing) {
  struct Case {
    const char* ini;
    int expected;
  };
  const Case cases[] = {
      {"[Skin]\r\nbFirstGamma=0\r\niGamma=3\r\n", 3},
      {"[Skin]\r\nbFirstGamma=0\r\niGamma=0\r\n", 0},
      {"[Skin]\r\nbFirstGamma=0\r\niGamma=-1\r\n", -1},
      {"[Skin]\r\nbFirstGamma=0\r\n", 2},
      {"[Skin]\r\nbFirstGamma=0\r\niGamma=blue\r\n", 2},
  };
  for (const Case& c : cases) {
    StoreIni(c.ini);
    EXPECT_EQ(common::ChooseSkinNumber(iniGlobal_), c.expected) << c.ini;
    EXPECT_EQ(StoredIni(), c.ini);
  }
}

TEST_F(AppearanceSettingsTest, MissingSettingsFileIsCreatedByTheFirstChoice) {
  EXPECT_EQ(common::ChooseSkinNumber(iniGlobal_), 2);
  EXPECT_EQ(StoredIni(), "[Skin]\r\niGamma=2\r\nbFirstGamma=0\r\n");
}

// The number is appended without padding and joined to the prefix with a backslash, so 12 gives
// Skins\Gamma12.asz.
TEST_F(AppearanceSettingsTest, SkinFileNameFollowsTheNumber) {
  EXPECT_EQ(common::SkinFileName("/opt/demo/", 2), "/opt/demo/Skins\\Gamma2.asz");
  EXPECT_EQ(common::SkinFileName("/opt/demo/", 12), "/opt/demo/Skins\\Gamma12.asz");
}

TEST_F(AppearanceSettingsTest, FirstRunFindsGamma2BesideTheProgram) {
  ShipSkin("Gamma2.asz", kSkinText);
  const auto skin = common::LoadConfiguredSkin(iniGlobal_, dir_.Prefix());
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->FormColor, (common::SkinColor{0xDC, 0xE7, 0xF3}));
}

// Both the folder and the file name are matched whatever their letter case.
TEST_F(AppearanceSettingsTest, SkinFileIsFoundInAnyLetterCase) {
  fs::create_directories(dir_ / "skins");
  WriteFile(dir_ / "skins" / "gamma2.ASZ", kSkinText);
  EXPECT_TRUE(common::LoadConfiguredSkin(iniGlobal_, dir_.Prefix()));
}

// Number 0, a missing file and a file whose colour is not a hex value each give no skin.
TEST_F(AppearanceSettingsTest, NoSkinWithoutAUsableFileOrWithNumberZero) {
  ShipSkin("Gamma2.asz", kSkinText);
  ShipSkin("Gamma4.asz", "[Skin]\nInputColor=white\n");
  const char* cases[] = {
      "[Skin]\r\nbFirstGamma=0\r\niGamma=0\r\n",  // skins switched off
      "[Skin]\r\nbFirstGamma=0\r\niGamma=3\r\n",  // no Gamma3.asz
      "[Skin]\r\nbFirstGamma=0\r\niGamma=4\r\n",  // a damaged Gamma4.asz
  };
  for (const char* ini : cases) {
    StoreIni(ini);
    EXPECT_FALSE(common::LoadConfiguredSkin(iniGlobal_, dir_.Prefix())) << ini;
  }
}

// Names under three letters fall back, Cyrillic counted by letters, so Шр falls back and Шрф is
// kept; blanks around a name are trimmed, and whether the font exists is not checked.
TEST_F(AppearanceSettingsTest, ShortFontNamesFallBackToTheDefault) {
  struct Case {
    const char* ini;
    const char* expected;
  };
  const Case cases[] = {
      {"", "MS Sans Serif"},
      {"[Main]\r\nFontName=Ab\r\n", "MS Sans Serif"},
      {"[Main]\r\nFontName=\r\n", "MS Sans Serif"},
      {"[Main]\r\nFontName=Шр\r\n", "MS Sans Serif"},
      {"[Main]\r\nFontName=Шрф\r\n", "Шрф"},
      {"[Main]\r\nFontName=Abc\r\n", "Abc"},
      {"[Main]\r\nFontName=  Liberation Sans  \r\n", "Liberation Sans"},
      {"[Main]\r\nFontName=Not Installed Anywhere\r\n", "Not Installed Anywhere"},
  };
  for (const Case& c : cases) {
    StoreIni(c.ini);
    EXPECT_EQ(common::ConfiguredFontName(iniGlobal_), c.expected) << c.ini;
  }
}

}  // namespace
