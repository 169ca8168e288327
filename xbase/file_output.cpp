/*
 * Replaces a file's contents all at once. The bytes go to a fresh temporary file beside the
 * target, which then gets mode 0644, is flushed with fsync, closed and renamed over the path. If
 * any step fails, the temporary file is removed and an Error carries the system's message.
 */
#include "xbase/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xbase/error.h"

namespace xbase {

void ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
  auto fail = [&path](int why) {
    return Error("Не удалось записать файл " + path.string() + ": " + std::strerror(why));
  };
  std::string temp = path.string() + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) throw fail(errno);
  size_t done = 0;
  int why = 0;
  while (done < bytes.size() && why == 0) {
    ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried. A write of zero bytes counts as EIO, so the loop
    // cannot spin forever.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0)
      why = wrote < 0 ? errno : EIO;
    else
      done += static_cast<size_t>(wrote);
  }
  if (why == 0 && ::fchmod(fd, 0644) != 0) why = errno;
  if (why == 0 && ::fsync(fd) != 0) why = errno;
  // close runs even after an earlier failure so the descriptor is released, but only the first
  // error is kept.
  if (::close(fd) != 0 && why == 0) why = errno;
  if (why == 0 && ::rename(temp.c_str(), path.c_str()) != 0) why = errno;
  if (why != 0) {
    ::unlink(temp.c_str());
    throw fail(why);
  }
}

}  // namespace xbase
