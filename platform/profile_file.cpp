#include "platform/profile_file.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/file_cache.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "platform/utf8.h"

namespace platform {
namespace {

// Everything below works on the file's text in UTF-8, whatever the file's own encoding.

struct Line {
  size_t begin = 0;  // first byte of the line
  size_t end = 0;    // end of its text, before CR LF or LF
  size_t next = 0;   // first byte of the following line
};

Line LineAt(std::string_view text, size_t begin) {
  size_t newline = text.find('\n', begin);
  Line line{begin, newline == std::string_view::npos ? text.size() : newline, text.size()};
  if (newline != std::string_view::npos) line.next = newline + 1;
  if (line.end > begin && text[line.end - 1] == '\r') --line.end;
  return line;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == s.back() && (s.front() == '"' || s.front() == '\''))
    return s.substr(1, s.size() - 2);
  return s;
}

enum class LineKind { kBlank, kComment, kSection, kSetting, kOther };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;   // of a section or a setting
  std::string_view value;  // of a setting, as written
};

ParsedLine Parse(std::string_view content) {
  std::string_view text = TrimBlanks(content);
  if (text.empty()) return {LineKind::kBlank, {}, {}};
  if (text.front() == ';') return {LineKind::kComment, {}, {}};
  if (text.front() == '[') {
    std::string_view name = text.substr(1);
    return {LineKind::kSection, TrimBlanks(name.substr(0, name.find(']'))), {}};
  }
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {LineKind::kOther, {}, {}};
  return {LineKind::kSetting, TrimBlanks(text.substr(0, equals)), text.substr(equals + 1)};
}

// "SECTION\nKEY" in upper case (Latin and Cyrillic); a key of "" names the section itself.
std::string NameKey(std::string_view section, std::string_view key) {
  return Utf8Upper(section) + '\n' + Utf8Upper(key);
}

// Where the sections and settings of a file lie, as reading and writing both see them: only the
// first section of a name counts, and in it the first line of a key.
struct Layout {
  struct Setting {
    Line line;
    std::string_view value;  // as written
  };
  // Each section's last line that is neither blank nor a comment (its header at first): where a
  // new setting goes.
  std::unordered_map<std::string, Line> lastLineOf;
  std::unordered_map<std::string, Setting> settings;

  explicit Layout(std::string_view text) {
    std::string section;
    bool counts = false;
    for (size_t begin = 0; begin < text.size();) {
      const Line line = LineAt(text, begin);
      begin = line.next;
      const ParsedLine parsed = Parse(text.substr(line.begin, line.end - line.begin));
      if (parsed.kind == LineKind::kSection) {
        section = NameKey(parsed.name, "");
        counts = lastLineOf.emplace(section, line).second;
        continue;
      }
      if (!counts || parsed.kind == LineKind::kBlank || parsed.kind == LineKind::kComment) continue;
      lastLineOf[section] = line;
      if (parsed.kind == LineKind::kSetting)
        settings.emplace(section + Utf8Upper(parsed.name), Setting{line, parsed.value});
    }
  }

  const Setting* Find(std::string_view section, std::string_view key) const {
    const auto found = settings.find(NameKey(section, key));
    return found == settings.end() ? nullptr : &found->second;
  }
};

std::string LineEndOf(std::string_view text) {
  size_t newline = text.find('\n');
  if (newline == std::string_view::npos) return "\r\n";
  return newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

// Ends the text's last line before another is added; a CR alone at the end is the first half of
// a CR LF (left so by an editor or a cut), and another full line end would make it part of the
// line.
void EndLastLine(std::string& out, std::string_view lineEnd) {
  if (out.empty() || out.back() == '\n') return;
  out.append(out.back() == '\r' ? std::string_view("\n") : lineEnd);
}

std::string WithKeySet(std::string_view text, std::string_view section, std::string_view key,
                       std::string_view value) {
  const std::string setting = std::string(key) + "=" + std::string(value);
  const std::string lineEnd = LineEndOf(text);
  const Layout layout(text);
  std::string out;
  out.reserve(text.size() + setting.size() + section.size() + 8);
  if (const Layout::Setting* found = layout.Find(section, key)) {
    out.append(text.substr(0, found->line.begin)).append(setting);
    out.append(text.substr(found->line.end));
    return out;
  }
  if (auto last = layout.lastLineOf.find(NameKey(section, "")); last != layout.lastLineOf.end()) {
    size_t at = last->second.next;
    out.append(text.substr(0, at));
    EndLastLine(out, lineEnd);  // the section may end the file without a line end
    out.append(setting).append(lineEnd).append(text.substr(at));
    return out;
  }
  out.append(text);
  EndLastLine(out, lineEnd);
  out.append("[").append(section).append("]").append(lineEnd);
  out.append(setting).append(lineEnd);
  return out;
}

// A profile line cannot hold a line break, nor a control character that would make the file no
// text for the next reader; each becomes a blank.
std::string OnOneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(),
      [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }, ' ');
  return line;
}

// The text of a settings file, or IoError naming it when its bytes are no text: a file of
// defaults in its place would send the run on with placeholders.
DecodedText TextOfSettings(std::string_view bytes, const std::string& fileName) {
  std::optional<DecodedText> decoded = DecodeText(bytes);
  if (!decoded)
    throw IoError("Файл настроек " + fileName +
                  " повреждён: в нём не текст (нулевые или управляющие байты)");
  return std::move(*decoded);
}

std::optional<int> LeadingInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

// What the live holds keep: each file read under them, by its name without regard to letter case
// (a null pointer for a file that was not there).
struct Holds {
  std::mutex mutex;
  int count = 0;
  uint64_t writes = 0;  // so that a read begun before a write does not hold what it found
  std::unordered_map<std::string, std::shared_ptr<const void>> files;
};

Holds& ProcessHolds() {
  static Holds holds;
  return holds;
}

}  // namespace

ProfileFileHold::ProfileFileHold() {
  Holds& holds = ProcessHolds();
  const std::lock_guard lock(holds.mutex);
  ++holds.count;
}

ProfileFileHold::~ProfileFileHold() {
  Holds& holds = ProcessHolds();
  const std::lock_guard lock(holds.mutex);
  if (--holds.count == 0) holds.files.clear();
}

// A file as reading finds its settings: its text and where each setting lies in it.
struct ProfileFile::Index {
  const DecodedText decoded;
  const std::string& text = decoded.text;
  const Layout layout{text};

  explicit Index(DecodedText text) : decoded(std::move(text)) {}
  Index(const Index&) = delete;  // the layout looks into this text
  Index& operator=(const Index&) = delete;
};

ProfileFile::ProfileFile(std::string fileName)
    : fileName_(std::move(fileName)),
      spelled_(AsSpelled(fileName_)),
      heldName_(Utf8Upper(spelled_.string())) {}

// Under a hold the file is read once and then served as read; an error of reading is not held, so
// it is raised again at the next read.
std::shared_ptr<const ProfileFile::Index> ProfileFile::Current() const {
  Holds& holds = ProcessHolds();
  uint64_t writes = 0;
  {
    const std::lock_guard lock(holds.mutex);
    if (holds.count == 0) return ReadFromDisk();
    if (const auto held = holds.files.find(heldName_); held != holds.files.end())
      return std::static_pointer_cast<const Index>(held->second);
    writes = holds.writes;
  }
  std::shared_ptr<const Index> read = ReadFromDisk();
  const std::lock_guard lock(holds.mutex);
  if (holds.count > 0 && holds.writes == writes) holds.files.try_emplace(heldName_, read);
  return read;
}

// The payroll programs read the same settings for every employee: an unchanged file costs one look
// at its stamp, and a file changed on disk is read afresh.
std::shared_ptr<const ProfileFile::Index> ProfileFile::ReadFromDisk() const {
  const auto index = [this](std::string bytes) {
    auto parsed = std::make_shared<const Index>(TextOfSettings(bytes, fileName_));
    return FileCache::Parsed{parsed, parsed->text.capacity() * 3};
  };
  FileCache& cache = FileCache::Process();
  std::shared_ptr<const Index> held =
      lastRead_.Get(spelled_, [&](const std::filesystem::path& path) {
        return cache.Load<Index>(path, FileForm::ProfileText, index);
      });
  if (held) return held;
  // Not as spelled: the name in another letter case, or no file at all.
  const std::filesystem::path path = ToNativePath(fileName_);
  if ((held = cache.Load<Index>(path, FileForm::ProfileText, index))) return held;
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (bytes) return std::make_shared<const Index>(TextOfSettings(*bytes, fileName_));
  std::error_code error;
  if (std::filesystem::status(path, error).type() != std::filesystem::file_type::not_found)
    throw IoError("Не удалось прочитать файл настроек " + fileName_);
  return nullptr;  // no file: every setting has its default
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  const std::shared_ptr<const Index> index = Current();
  if (!index) return std::string(defaultValue);
  if (index != valuesOf_) {
    values_.clear();
    valuesOf_ = index;
  }
  std::string name;
  name.reserve(section.size() + key.size() + 1);
  name.append(section).append(1, '\n').append(key);
  auto [value, added] = values_.try_emplace(std::move(name));
  if (added) {
    if (const Layout::Setting* found = index->layout.Find(section, key))
      value->second = std::string(Unquote(TrimBlanks(found->value)));
  }
  return value->second ? *value->second : std::string(defaultValue);
}

int ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                             int defaultValue) const {
  return LeadingInteger(ReadString(section, key, "")).value_or(defaultValue);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  const std::filesystem::path path = ToNativePath(fileName_);
  std::optional<std::string> bytes = ReadWholeFile(path);
  std::error_code error;
  if (!bytes &&
      std::filesystem::status(path, error).type() != std::filesystem::file_type::not_found)
    throw IoError("Unable to write to " + fileName_);  // rewriting it blind would lose its settings
  const DecodedText file = bytes ? TextOfSettings(*bytes, fileName_) : DecodedText{};
  const std::string edited =
      WithKeySet(file.text, OnOneLine(section), OnOneLine(key), OnOneLine(value));
  if (!ReplaceFileContents(path, EncodeText(edited, file.encoding, file.crLineEnds)))
    throw IoError("Unable to write to " + fileName_);
  FileCache::Process().Forget(path);
  lastRead_.Clear();
  // Whatever is held may have been read through another spelling of this file's name.
  Holds& holds = ProcessHolds();
  const std::lock_guard lock(holds.mutex);
  ++holds.writes;
  holds.files.clear();
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace platform
