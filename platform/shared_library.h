// A shared library loaded while the program runs, and the addresses of its exports.
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
 public:
  // Loads the library the name gives: a path, or a bare file name looked for where the program
  // finds its libraries. IoError naming it, with the loader's reason, when it cannot be loaded.
  explicit SharedLibrary(const std::string& name);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of an export; IoError naming the library and the export when it has none.
  void* Export(const char* name) const;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  void* handle_ = nullptr;
};

}  // namespace platform
