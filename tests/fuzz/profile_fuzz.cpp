// Fuzz target of the profile-file reader: the bytes are a profile file. Reads the sections and keys
// it names (and a few it may not), then writes a key into a copy and reads it back.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "platform/io_error.h"
#include "platform/profile_file.h"
#include "platform/text_encoding.h"

namespace {

// Section and key names as the file spells them, found loosely: the reader must cope with any.
struct Names {
  std::vector<std::string> sections = {"Bank", "НАСТРОЙКИ", ""};
  std::vector<std::string> keys = {"Path", "ключ", ""};
};

std::string_view WithoutBlanks(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

// A name that a profile line can hold: no line break nor other control character, and a key that
// does not read as a comment or a section.
bool Writable(std::string_view name, bool isKey) {
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
  if (std::any_of(name.begin(), name.end(), control)) return false;
  return !isKey || name.empty() || (name.front() != ';' && name.front() != '[');
}

Names NamesIn(std::string_view text) {
  Names names;
  constexpr size_t kMostEach = 8;
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find('\n', begin), text.size());
    std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = WithoutBlanks(line);
    if (!line.empty() && line.front() == '[') {
      std::string_view name = line.substr(1);
      name = WithoutBlanks(name.substr(0, name.find(']')));
      if (Writable(name, false) && names.sections.size() < kMostEach)
        names.sections.push_back(platform::Cp1251ToUtf8(name));
      continue;
    }
    const std::string_view key = WithoutBlanks(line.substr(0, line.find('=')));
    if (line.find('=') != std::string_view::npos && Writable(key, true) &&
        names.keys.size() < kMostEach)
      names.keys.push_back(platform::Cp1251ToUtf8(key));
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsBytes(data, size);
  const platform::ProfileFile file(fuzz::WriteScratchFile("FUZZ.INI", bytes).string());
  // Bytes that are no text are an error naming the file, for reading and for writing alike.
  if (!platform::DecodeText(bytes)) {
    for (const auto& use : {+[](const platform::ProfileFile& f) { f.ReadString("a", "b", ""); },
                            +[](const platform::ProfileFile& f) {
                              platform::ProfileFile(f).WriteString("a", "b", "c");
                            }}) {
      try {
        use(file);
        fuzz::Require(false, "no error for a file that is no text");
      } catch (const platform::IoError& error) {
        fuzz::Require(std::string_view(error.what()).find("FUZZ.INI") != std::string_view::npos,
                      "the error does not name the file");
      }
    }
    return 0;
  }
  const Names names = NamesIn(bytes);
  for (const std::string& section : names.sections) {
    for (const std::string& key : names.keys) {
      (void)file.ReadString(section, key, "default");
      (void)file.ReadInteger(section, key, -1);
      (void)file.ReadBool(section, key, true);
    }
  }

  platform::ProfileFile copy(fuzz::WriteScratchFile("COPY.INI", bytes).string());
  const std::string value = "записано 1";
  for (const std::string& section : {names.sections.back(), std::string("Новая")}) {
    const std::string& key = names.keys.back();
    copy.WriteString(section, key, value);
    fuzz::Require(copy.ReadString(section, key, "") == value, "a written value does not read back");
  }
  return 0;
}
