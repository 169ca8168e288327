/*
 * Holds a dlopen handle: loading binds every symbol at once and keeps them out of the global
 * scope, failures throw IoError, and the destructor closes the handle.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include "platform/io_error.h"

namespace platform {

SharedLibrary::SharedLibrary(const std::string& name) : name_(name) {
  handle_ = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    throw IoError("Не удалось загрузить библиотеку " + name + (why ? std::string(": ") + why : ""));
  }
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) ::dlclose(handle_);
}

void* SharedLibrary::Export(const char* name) const {
  ::dlerror();
  void* address = ::dlsym(handle_, name);
  if (address == nullptr)
    throw IoError("В библиотеке " + name_ + " нет функции " + std::string(name));
  return address;
}

}  // namespace platform
