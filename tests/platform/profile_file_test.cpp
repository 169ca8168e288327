#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/codepage.h"
#include "platform/file_cache.h"
#include "platform/io_error.h"
#include "platform/utf8.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::ProfileFile;
using testsupport::ReadFile;
using testsupport::WriteFile;

class ProfileFileTest : public ::testing::Test {
 protected:
  // The file as the payroll system keeps it: windows-1251 bytes.
  void Store(const std::string& utf8Text) { WriteFile(path_, platform::Utf8ToCp1251(utf8Text)); }
  std::string Stored() const { return platform::Cp1251ToUtf8(ReadFile(path_)); }

  testsupport::TempDir dir_;
  fs::path path_ = dir_.Path() / "MORVA.INI";
  ProfileFile ini_{dir_.Prefix() + "MORVA.INI"};
};

struct ReadCase {
  const char* what;
  std::string file;
  std::string section;
  std::string key;
  std::string expected;
};

TEST_F(ProfileFileTest, ReadsValuesTheWayWindowsDoes) {
  const ReadCase cases[] = {
      {"plain", "[Bank]\r\nsNomPP=17\r\n", "Bank", "sNomPP", "17"},
      {"padded code loses its blanks", "[Bank]\r\nsVidIspList=АЛИМ    \r\n", "Bank", "sVidIspList",
       "АЛИМ"},
      {"eight blanks read as empty", "[Bank]\r\nsVidIspList=        \r\n", "Bank", "sVidIspList",
       ""},
      {"blanks and tabs around", "[Bank]\r\n  sNomPP \t=\t 5 a \t\r\n", "Bank", "sNomPP", "5 a"},
      {"double quotes", "[Bank]\r\nk=\"АЛИМ    \"\r\n", "Bank", "k", "АЛИМ    "},
      {"single quotes", "[Bank]\r\nk='x y'\r\n", "Bank", "k", "x y"},
      {"only one pair of quotes", "[Bank]\r\nk=\"'x'\"\r\n", "Bank", "k", "'x'"},
      {"unbalanced quote stays", "[Bank]\r\nk=\"x\r\n", "Bank", "k", "\"x"},
      {"empty quotes", "[Bank]\r\nk=\"\"\r\n", "Bank", "k", ""},
      {"equals sign in the value", "[Main]\r\nsFilSpis=SHOP = \"01\"\r\n", "Main", "sFilSpis",
       "SHOP = \"01\""},
      {"letter case of names", "[bank]\r\nSNOMPP=3\r\n", "BANK", "snompp", "3"},
      {"Cyrillic names", "[Банк]\r\nНомер=4\r\n", "БАНК", "номер", "4"},
      {"first duplicate key wins", "[Bank]\r\nk=1\r\nK=2\r\n", "Bank", "k", "1"},
      {"first section of a name only", "[Bank]\r\na=1\r\n[Main]\r\n[Bank]\r\nk=2\r\n", "Bank", "k",
       "default"},
      {"comment is no setting", "[Bank]\r\n;k=1\r\n  ; k=2\r\nk=3\r\n", "Bank", "k", "3"},
      {"key of another section", "[Main]\r\nk=1\r\n[Bank]\r\n", "Bank", "k", "default"},
      {"key before any section", "k=1\r\n[Bank]\r\n", "Bank", "k", "default"},
      {"header with a remark", "[Bank] ; office\r\nk=1\r\n", "Bank", "k", "1"},
      {"LF line ends", "[Bank]\nk=1\n", "Bank", "k", "1"},
      {"no line end at the end", "[Bank]\r\nk=1", "Bank", "k", "1"},
      {"missing section", "[Main]\r\nk=1\r\n", "Bank", "k", "default"},
  };
  for (const ReadCase& c : cases) {
    Store(c.file);
    EXPECT_EQ(ini_.ReadString(c.section, c.key, "default"), c.expected) << c.what;
  }
}

TEST_F(ProfileFileTest, MissingFileGivesDefaults) {
  EXPECT_EQ(ini_.ReadString("Bank", "sNomReestr", "1"), "1");
  EXPECT_EQ(ini_.ReadInteger("Main", "OtchGod", 10), 10);
  EXPECT_TRUE(ini_.ReadBool("Skin", "bFirstGamma", true));
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(ProfileFileTest, ReadsIntegersFromTheirLeadingDigits) {
  const std::pair<const char*, int> cases[] = {
      {"12", 12},
      {"-7", -7},
      {"+5", 5},
      {"0", 0},
      {"12abc", 12},
      {"\"3\"", 3},
      {"  42  ", 42},
      {"abc", -1},
      {"", -1},
      {"- 3", -1},
      {"+-3", -1},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"99999999999", -1},
  };
  for (const auto& [value, expected] : cases) {
    Store(std::string("[Main]\r\nk=") + value + "\r\n");
    EXPECT_EQ(ini_.ReadInteger("Main", "k", -1), expected) << value;
  }
}

TEST_F(ProfileFileTest, ReadsFlagsAsIntegers) {
  const std::tuple<const char*, bool, bool> cases[] = {
      {"k=1", false, true},  {"k=0", true, false},    {"k=2", false, true},
      {"k=yes", true, true}, {"k=yes", false, false}, {"other=0", true, true},
  };
  for (const auto& [line, defaultValue, expected] : cases) {
    Store(std::string("[Vedom]\r\n") + line + "\r\n");
    EXPECT_EQ(ini_.ReadBool("Vedom", "k", defaultValue), expected) << line << " " << defaultValue;
  }
}

TEST_F(ProfileFileTest, NewFileGetsSectionsWithCrLf) {
  ini_.WriteString("Bank", "sNomReestr", "5");
  ini_.WriteInteger("Vedom", "iFilVidNY", -2);
  ini_.WriteBool("Vedom", "b1Half", true);
  ini_.WriteBool("Vedom", "bPlatOrd", false);
  EXPECT_EQ(ReadFile(path_),
            "[Bank]\r\nsNomReestr=5\r\n[Vedom]\r\niFilVidNY=-2\r\nb1Half=1\r\n"
            "bPlatOrd=0\r\n");
  EXPECT_EQ(ini_.ReadInteger("Vedom", "iFilVidNY", 0), -2);
  EXPECT_TRUE(ini_.ReadBool("Vedom", "b1Half", false));
  EXPECT_FALSE(ini_.ReadBool("Vedom", "bPlatOrd", true));
}

// Every line that the write does not concern keeps its bytes, in files of either line end.
TEST_F(ProfileFileTest, WriteTouchesOnlyItsOwnLine) {
  for (std::string eol : {"\r\n", "\n"}) {
    auto lines = [&eol](std::initializer_list<const char*> list) {
      std::string text;
      for (const char* line : list) text += std::string(line) + eol;
      return text;
    };
    Store(lines({"; settings of the company", "[Main]", "iLastMes=3", "  ; the half", "b1Half = 0",
                 "", "[Bank]", "sNomPP=\"7\"", "garbage line", "", "", "[Firma]", "x=1"}));
    ini_.WriteInteger("MAIN", "B1HALF", 1);       // in place, with the caller's spelling
    ini_.WriteString("Bank", "sNomReestr", "2");  // after the section's last line, before blanks
    ini_.WriteString("Vedom", "sVidNY", "ЗП");    // a new section at the end
    EXPECT_EQ(Stored(), lines({"; settings of the company", "[Main]", "iLastMes=3", "  ; the half",
                               "B1HALF=1", "", "[Bank]", "sNomPP=\"7\"", "garbage line",
                               "sNomReestr=2", "", "", "[Firma]", "x=1", "[Vedom]", "sVidNY=ЗП"}))
        << (eol == "\n" ? "LF" : "CR LF");
  }
}

TEST_F(ProfileFileTest, WriteCompletesALastLineWithoutLineEnd) {
  Store("[Main]\r\na=1");
  ini_.WriteString("Main", "b", "2");
  EXPECT_EQ(Stored(), "[Main]\r\na=1\r\nb=2\r\n");
  Store("[Main]\na=1");
  ini_.WriteString("Bank", "c", "3");
  EXPECT_EQ(Stored(), "[Main]\na=1\n[Bank]\nc=3\n");
}

// A file cut after the CR of its last CR LF: the write completes that line end instead of adding a
// second one, which would leave a CR inside the last setting's value or the section's name.
TEST_F(ProfileFileTest, WriteCompletesALastLineEndingInALoneCr) {
  Store("[Main]\r\na=1\r");
  ini_.WriteString("Main", "b", "2");
  EXPECT_EQ(Stored(), "[Main]\r\na=1\r\nb=2\r\n");
  EXPECT_EQ(ini_.ReadString("Main", "a", ""), "1");

  Store("[Main\r");  // a section line without its bracket keeps its whole text as the name
  ini_.WriteString("Main", "b", "2");
  EXPECT_EQ(Stored(), "[Main\rb=2\r");  // a file of lone CRs keeps its line ends
  EXPECT_EQ(ini_.ReadString("Main", "b", ""), "2");

  Store("[Main]\na=1\r");
  ini_.WriteString("Bank", "c", "3");
  EXPECT_EQ(Stored(), "[Main]\na=1\r\n[Bank]\nc=3\n");
  EXPECT_EQ(ini_.ReadString("Main", "a", ""), "1");
}

TEST_F(ProfileFileTest, WriteReplacesTheFirstOfDuplicateKeys) {
  Store("[Bank]\nk=1\nK=2\n");
  ini_.WriteString("Bank", "k", "3");
  EXPECT_EQ(Stored(), "[Bank]\nk=3\nK=2\n");
  EXPECT_EQ(ini_.ReadString("Bank", "k", ""), "3");
}

TEST_F(ProfileFileTest, TextIsWindows1251OnDiskAndPaddingIsLostOnRead) {
  ini_.WriteString("Bank", "sVidIspList", "АЛИМ    ");
  ini_.WriteString("Vedom", "sVidNY", "        ");
  EXPECT_EQ(ReadFile(path_),
            "[Bank]\r\nsVidIspList=\xC0\xCB\xC8\xCC    \r\n[Vedom]\r\nsVidNY=        \r\n");
  EXPECT_EQ(ini_.ReadString("Bank", "sVidIspList", "?"), "АЛИМ");
  EXPECT_EQ(ini_.ReadString("Vedom", "sVidNY", "?"), "");
  ini_.WriteString("Bank", "sNameFil", "Ёлки № 5 €");
  EXPECT_EQ(ini_.ReadString("Bank", "sNameFil", ""), "Ёлки № 5 €");
}

TEST_F(ProfileFileTest, LineBreakInAValueCannotAddASetting) {
  ini_.WriteString("Main", "sFilSpis", "a\r\n[Bank]\nk=1");
  EXPECT_EQ(ini_.ReadString("Main", "sFilSpis", ""), "a  [Bank] k=1");
  EXPECT_EQ(ini_.ReadString("Bank", "k", "none"), "none");
}

TEST_F(ProfileFileTest, EveryCallGoesToTheFile) {
  ProfileFile other(ini_.FileName());
  ini_.WriteString("Main", "iLastMes", "4");
  EXPECT_EQ(other.ReadInteger("Main", "iLastMes", 12), 4);
  Store("[Main]\r\niLastMes=0\r\n");
  EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 0);
}

// A file last changed a while ago, as settings files mostly are.
void Age(const fs::path& path) {
  fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
}

TEST_F(ProfileFileTest, AnUnchangedFileIsReadOnceAndAnyChangeIsSeen) {
  platform::FileCache& cache = platform::FileCache::Process();
  cache.SetSettleTime(std::chrono::nanoseconds(0));  // the test's own changes are trusted at once
  Store("[Main]\r\niLastMes=3\r\n");
  Age(path_);
  const uint64_t loads = cache.Stats().loads;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 3);
  EXPECT_EQ(ProfileFile(ini_.FileName()).ReadInteger("Main", "iLastMes", 12), 3);
  EXPECT_EQ(cache.Stats().loads, loads + 1);

  // Another program rewrites it in place, same size, and sets its time back: the change of its
  // status still tells.
  WriteFile(path_, "[Main]\r\niLastMes=7\r\n");
  Age(path_);
  EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 7);
  fs::remove(path_);
  EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 12);
  cache.SetSettleTime(platform::FileCache::kDefaultSettleTime);
}

// A run holds the settings it confirmed: a file changed on disk by another program is not mixed
// into the run, the run's own writes are seen through every reader of the file, and once the
// run's hold ends every call reads the file again.
TEST_F(ProfileFileTest, AHoldServesWhatWasReadAndSeesOwnWrites) {
  Store("[Main]\r\niLastMes=3\r\n");
  ProfileFile otherSpelling(dir_.Prefix() + "morva.ini");
  {
    const platform::ProfileFileHold hold;
    EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 3);
    Store("[Main]\r\niLastMes=7\r\n");  // another program, mid-run
    EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 3);
    EXPECT_EQ(ProfileFile(ini_.FileName()).ReadInteger("Main", "iLastMes", 12), 3);
    { const platform::ProfileFileHold nested; }
    EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 3);  // still held by the outer hold

    otherSpelling.WriteString("Bank", "sNomReestr", "5");  // the run's own write
    EXPECT_EQ(ini_.ReadString("Bank", "sNomReestr", ""), "5");
    EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 7);  // read afresh with it
    Store("[Main]\r\niLastMes=8\r\n");
    EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 7);

    fs::remove(path_);  // a file missing when first read stays missing for the run
    ProfileFile missing(dir_.Prefix() + "OTHER.INI");
    EXPECT_EQ(missing.ReadInteger("Main", "iLastMes", 12), 12);
    WriteFile(dir_.Path() / "OTHER.INI", "[Main]\r\niLastMes=2\r\n");
    EXPECT_EQ(missing.ReadInteger("Main", "iLastMes", 12), 12);
  }
  EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 12);
  EXPECT_EQ(ProfileFile(dir_.Prefix() + "OTHER.INI").ReadInteger("Main", "iLastMes", 12), 2);
}

// Under a hold, a file that cannot be read is an error at every read, not a file of defaults.
TEST_F(ProfileFileTest, AHoldDoesNotKeepAnUnreadableFile) {
  WriteFile(path_, std::string("[Main]\r\n\0\0\0", 11));
  const platform::ProfileFileHold hold;
  EXPECT_THROW(ini_.ReadInteger("Main", "iLastMes", 12), platform::IoError);
  EXPECT_THROW(ini_.ReadInteger("Main", "iLastMes", 12), platform::IoError);
  Store("[Main]\r\niLastMes=3\r\n");
  EXPECT_EQ(ini_.ReadInteger("Main", "iLastMes", 12), 3);
}

TEST_F(ProfileFileTest, FileIsFoundWithoutRegardToLetterCase) {
  fs::create_directory(dir_.Path() / "FIRM1");
  WriteFile(dir_.Path() / "FIRM1" / "MORVA.INI", "[Bank]\r\nsNomPP=9\r\n");
  ProfileFile firm(dir_.Prefix() + "firm1\\morva.ini");
  EXPECT_EQ(firm.ReadString("Bank", "sNomPP", ""), "9");
  firm.WriteString("Bank", "sNomPP", "10");
  EXPECT_EQ(ReadFile(dir_.Path() / "FIRM1" / "MORVA.INI"), "[Bank]\r\nsNomPP=10\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path() / "FIRM1"), fs::directory_iterator()),
            1);
}

TEST_F(ProfileFileTest, WriteKeepsPermissionsReplacesALinkAndLeavesNoTemporaryFile) {
  Store("[Main]\r\n");
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ini_.WriteString("Main", "k", "1");
  EXPECT_EQ(fs::status(path_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Whatever a link of the settings file's name points at is never written through it.
  const fs::path elsewhere = dir_.Path() / "shared.ini";
  fs::rename(path_, elsewhere);
  fs::create_symlink("shared.ini", path_);
  ini_.WriteString("Main", "k", "2");
  EXPECT_FALSE(fs::is_symlink(path_));
  EXPECT_EQ(ReadFile(path_), "[Main]\r\nk=2\r\n");
  EXPECT_EQ(ReadFile(elsewhere), "[Main]\r\nk=1\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 2);
}

TEST_F(ProfileFileTest, RefusedWriteNamesTheFile) {
  WriteFile(dir_.Path() / "FIRM1", "a file where a folder should be");
  fs::create_directory(dir_.Path() / "MORVA.INI");
  const std::string names[] = {
      dir_.Prefix() + "NOFIRM\\MORVA.INI",  // the folder does not exist
      dir_.Prefix() + "FIRM1\\MORVA.INI",   // the folder is a file
      dir_.Prefix() + "MORVA.INI",          // the file is a folder
      "/proc/MORVA.INI",                    // a folder that holds no files of ours
  };
  for (const std::string& name : names) {
    ProfileFile refused(name);
    try {
      refused.WriteString("Bank", "sNomPP", "1");
      ADD_FAILURE() << "no error for " << name;
    } catch (const platform::IoError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + name);
    }
  }
}

// A write that fails half-way (here: the file size limit stands in for a full disk) leaves the old
// file as it was.
TEST_F(ProfileFileTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string before = "[Main]\r\nOtchGod=10\r\n";
  Store(before);
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(ini_.WriteString("Main", "sLong", std::string(1000, 'x')), platform::IoError);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1);
}

TEST_F(ProfileFileTest, BinaryGarbageIsAnErrorNamingTheFileAndIsNeverRewritten) {
  for (const std::string& garbage : {std::string("\0\xFF\xFE[\r\r=\x01;\n[Bank]\r\nk=1\r\n", 23),
                                     std::string(3'000'000, '\xC0') + "\x01\n[Bank]\r\nk=1\r\n",
                                     std::string("[Bank]\r\nk=\x98\r\n")}) {
    WriteFile(path_, garbage);
    for (const auto& use : {std::function<void()>([&] { ini_.ReadString("Bank", "k", ""); }),
                            std::function<void()>([&] { ini_.WriteString("Bank", "k", "2"); })}) {
      try {
        use();
        ADD_FAILURE() << "no error for garbage";
      } catch (const platform::IoError& error) {
        EXPECT_NE(std::string(error.what()).find(path_.string()), std::string::npos)
            << error.what();
      }
    }
    EXPECT_EQ(ReadFile(path_), garbage);
  }
}

TEST_F(ProfileFileTest, LongLinesAreText) {
  const std::string longLine =
      std::string(3'000'000, '\xC0') + "\n[Main\n=\n[]\n" + std::string(500'000, '=');
  WriteFile(path_, longLine + "\r\n[Bank]\r\nk=1\r\n");
  EXPECT_EQ(ini_.ReadString("Bank", "k", ""), "1");
  EXPECT_EQ(ini_.ReadString("Main", "k", "none"), "none");
  ini_.WriteString("Bank", "k", "2");
  EXPECT_EQ(ReadFile(path_), longLine + "\r\n[Bank]\r\nk=2\r\n");
}

// An accountant's editor saves the settings in UTF-8 (with or without a byte-order mark), in
// UTF-16, or with lone CR line ends: each reads as the windows-1251 original does, and a write
// keeps the file's own encoding and line ends.
TEST_F(ProfileFileTest, SettingsSavedByAnotherEditorReadAndWriteTheSame) {
  const std::string text = "[Bank]\r\nsNomReestr=7\r\nsNameFil=Отделение №5 «Ёлки»\r\n";
  const auto utf16 = [](const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
      char32_t c = 0;
      platform::DecodeUtf8(utf8, i, c);
      const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
      out += bigEndian ? high : low;
      out += bigEndian ? low : high;
    }
    return out;
  };
  const auto crOnly = [](std::string lines) {
    lines.erase(std::remove(lines.begin(), lines.end(), '\n'), lines.end());
    return lines;
  };
  const auto lfOnly = [](std::string lines) {
    lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
    return lines;
  };
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> save;
  };
  const Case cases[] = {
      {"windows-1251, CR LF", [](const std::string& t) { return platform::Utf8ToCp1251(t); }},
      {"windows-1251, lone CR",
       [&](const std::string& t) { return platform::Utf8ToCp1251(crOnly(t)); }},
      {"UTF-8", [](const std::string& t) { return t; }},
      {"UTF-8, LF", [&](const std::string& t) { return lfOnly(t); }},
      {"UTF-8 with its mark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
      {"UTF-8 with its mark, lone CR",
       [&](const std::string& t) { return "\xEF\xBB\xBF" + crOnly(t); }},
      {"UTF-16 little-endian", [&](const std::string& t) { return utf16(t, false); }},
      {"UTF-16 big-endian", [&](const std::string& t) { return utf16(t, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path_, c.save(text));
    EXPECT_EQ(ini_.ReadString("Bank", "sNomReestr", "1"), "7");
    EXPECT_EQ(ini_.ReadString("Bank", "sNameFil", ""), "Отделение №5 «Ёлки»");
    ini_.WriteString("Bank", "sNomReestr", "8");
    ini_.WriteString("Main", "iLastMes", "3");
    EXPECT_EQ(ReadFile(path_), c.save("[Bank]\r\nsNomReestr=8\r\nsNameFil=Отделение №5 «Ёлки»\r\n"
                                      "[Main]\r\niLastMes=3\r\n"));
  }
}

}  // namespace
