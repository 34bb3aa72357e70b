/*
 * Replaces a file by writing a sibling temporary, syncing it and renaming it over the target, so a
 * reader of the path meets the old content or the new, not a mix. Once the temporary is open, a
 * failing step up to the rename removes it and returns the reason.
 */
#include "engine/platform/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view text) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + tmp + ": " + ErrnoText();
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Built before close and unlink, which may overwrite errno.
      const std::string why = "cannot write " + tmp + ": " + ErrnoText();
      ::close(fd);
      ::unlink(tmp.c_str());
      return why;
    }
    done += static_cast<size_t>(n);
  }
  // Syncing before the rename keeps a crash from leaving the final name on content that never
  // reached the disk.
  if (::fsync(fd) != 0) {
    const std::string why = "cannot sync " + tmp + ": " + ErrnoText();
    ::close(fd);
    ::unlink(tmp.c_str());
    return why;
  }
  if (::close(fd) != 0) {
    const std::string why = "cannot close " + tmp + ": " + ErrnoText();
    ::unlink(tmp.c_str());
    return why;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = "cannot rename " + tmp + " to " + path + ": " + ErrnoText();
    ::unlink(tmp.c_str());
    return why;
  }
  // Make the rename itself durable.
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  // A path with no slash gives an empty folder, hence "."; "a/b.json" gives "a/".
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace engine
