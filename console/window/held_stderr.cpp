/*
 * Points fd 2 at an in-memory file, then restores it, with the held text copied out by release()
 * or dropped by the destructor.
 */
#include "console/window/held_stderr.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "console/posix/descriptors.h"

namespace console {

HeldStderr::HeldStderr() {
  std::fflush(stderr);
  held_ = memfd_create("held-stderr", MFD_CLOEXEC);
  if (held_ < 0) return;
  saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || dup2(held_, 2) < 0) {
    if (saved_ >= 0) ::close(saved_);
    ::close(held_);
    saved_ = held_ = -1;
  }
}

HeldStderr::~HeldStderr() { restore(); }

void HeldStderr::restore() {
  // Negative when nothing is held, so the destructor does nothing after release().
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, 2);
  ::close(saved_);
  ::close(held_);
  saved_ = held_ = -1;
}

void HeldStderr::release() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  char buffer[4096];
  off_t at = 0;
  // Writes through fd 2 left the shared file offset at the end, so reading starts from an explicit
  // 0.
  for (ssize_t got = 0; (got = pread(held_, buffer, sizeof buffer, at)) > 0; at += got) {
    if (write_all(saved_, std::string_view(buffer, static_cast<std::size_t>(got))).end != WriteEnd::Written) break;
  }
  restore();
}

}  // namespace console
