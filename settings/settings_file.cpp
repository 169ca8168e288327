/*
 * Binds one installation settings file to the catalogue. Each Read or Write first checks that the
 * key belongs to this file. It then builds the section and key names from Names and passes them to
 * platform::ProfileFile. Reads also need the entry's default, which is passed on for a missing
 * key; writes do not. The three factories build the full file names from the program folder and,
 * for the company file, the company folder and the report year.
 */
#include "settings/settings_file.h"

#include <stdexcept>
#include <utility>

namespace settings {

SettingsFile::SettingsFile(File which, std::string fileName, Names names)
    : which_(which), file_(std::move(fileName)), names_(std::move(names)) {}

// Stops a key of one file from being used through another file. For example, kReportYearOffset
// used through the company file raises a logic_error that names both the key and the file.
void SettingsFile::Require(const Key& key) const {
  if (key.file != which_)
    throw std::logic_error("The key " + std::string(key.name) + " is not kept in " + FileName());
}

template <class Default>
const Default& SettingsFile::WhenAbsent(const Setting<Default>& setting) const {
  Require(setting.key);
  // Entries without a default, such as kOneShopChosen or kScaleFactor, can be written but raise an
  // error when read.
  if (!setting.whenAbsent)
    throw std::logic_error("The key " + std::string(setting.key.name) + " has no reader");
  return *setting.whenAbsent;
}

std::string SettingsFile::SectionOf(const Key& key) const {
  return SectionName(key.section, names_.bankKey);
}

std::string SettingsFile::NameOf(const Key& key) const {
  std::string name(key.name);
  // With reportYear "2008", kCalculationMonth is read as "iRaschMes2008". Keys without the flag
  // ignore the year.
  if (key.followedByYear) name += names_.reportYear;
  return name;
}

std::string SettingsFile::Read(const Text& setting) const {
  const TextDefault& whenAbsent = WhenAbsent(setting);
  // The ProgramDir default becomes names_.programDir, so a missing sPathBank reads as the program
  // folder.
  return file_.ReadString(SectionOf(setting.key), NameOf(setting.key),
                          whenAbsent.isProgramDir ? names_.programDir : whenAbsent.text);
}

int SettingsFile::Read(const Integer& setting) const {
  const int whenAbsent = WhenAbsent(setting);
  return file_.ReadInteger(SectionOf(setting.key), NameOf(setting.key), whenAbsent);
}

bool SettingsFile::Read(const Flag& setting) const {
  const bool whenAbsent = WhenAbsent(setting);
  return file_.ReadBool(SectionOf(setting.key), NameOf(setting.key), whenAbsent);
}

void SettingsFile::Write(const Text& setting, std::string_view value) {
  // Writes skip WhenAbsent, so default-less entries such as kPayOrderFlag can still be written.
  Require(setting.key);
  file_.WriteString(SectionOf(setting.key), NameOf(setting.key), value);
}

void SettingsFile::Write(const Integer& setting, int value) {
  Require(setting.key);
  file_.WriteInteger(SectionOf(setting.key), NameOf(setting.key), value);
}

void SettingsFile::Write(const Flag& setting, bool value) {
  Require(setting.key);
  file_.WriteBool(SectionOf(setting.key), NameOf(setting.key), value);
}

SettingsFile MyOrgSettings(const std::string& programDir) {
  // The installation-wide files get an empty report year.
  return SettingsFile(File::kMyOrg, programDir + std::string(FileNameOf(File::kMyOrg)),
                      {programDir, {}});
}

SettingsFile GlobalSettings(const std::string& programDir) {
  return SettingsFile(File::kGlobal, programDir + std::string(FileNameOf(File::kGlobal)),
                      {programDir, {}});
}

// programDir "C:\P\" and firmDir "FIRM1\" give "C:\P\FIRM1\MORVA.INI". An empty firmDir gives the
// same name as the global file.
SettingsFile CompanySettings(const std::string& programDir, const std::string& firmDir,
                             const std::string& reportYear) {
  return SettingsFile(File::kCompany,
                      programDir + firmDir + std::string(FileNameOf(File::kCompany)),
                      {programDir, reportYear});
}

}  // namespace settings
