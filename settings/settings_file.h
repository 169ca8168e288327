// A settings file of the installation, read and written only through the catalogue's entries: each
// read goes to the file (or, during a run, to the file as the run first read it) and gives the
// entry's default for a missing file, section or key; each write goes straight to the file (see
// platform/profile_file.h for the file's rules and the run's hold).
#pragma once

#include <string>
#include <string_view>

#include "platform/profile_file.h"
#include "settings/catalogue.h"

namespace settings {

// What the names and defaults of some entries depend on: the bank key of the bank's own section,
// the report year that follows the calculation month's name, and the program folder that is the
// default bank folder.
struct Names {
  std::string programDir;  // ending with its separator
  std::string reportYear;  // four characters, "2008"
  std::string bankKey = std::string(kBankKey);
};

class SettingsFile {
 public:
  // `fileName`: the file's full program-side name (see platform/paths.h).
  SettingsFile(File which, std::string fileName, Names names = {});

  File Which() const { return which_; }
  const std::string& FileName() const { return file_.FileName(); }
  const Names& NamesOfEntries() const { return names_; }

  // The value, or the entry's default when absent. An entry of another file, or one without a
  // default, is a fault of the program (std::logic_error).
  std::string Read(const Text& setting) const;
  int Read(const Integer& setting) const;
  bool Read(const Flag& setting) const;

  // A refused write raises platform::IoError "Unable to write to " and the file's name.
  void Write(const Text& setting, std::string_view value);
  void Write(const Integer& setting, int value);
  void Write(const Flag& setting, bool value);

  // The section and the key as they stand in the file, for messages.
  std::string SectionOf(const Key& key) const;
  std::string NameOf(const Key& key) const;

 private:
  void Require(const Key& key) const;
  template <class Default>
  const Default& WhenAbsent(const Setting<Default>& setting) const;

  File which_;
  platform::ProfileFile file_;
  Names names_;
};

// The installation's files, named from the program folder (ending with its separator) and, for the
// company's file, the company folder relative to it (empty or ending with "\").
SettingsFile MyOrgSettings(const std::string& programDir);
SettingsFile GlobalSettings(const std::string& programDir);
SettingsFile CompanySettings(const std::string& programDir, const std::string& firmDir,
                             const std::string& reportYear);

}  // namespace settings
