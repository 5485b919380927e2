#include "console/posix/place_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "console/posix/descriptors.h"

namespace console {
namespace {

constexpr const char* PlaceName = "place";
constexpr std::string_view TemporaryPrefix = "place.";
constexpr std::string_view TemporarySuffix = ".tmp";

std::string temporary_name_of(pid_t pid) {
  return std::string(TemporaryPrefix) + std::to_string(pid) + std::string(TemporarySuffix);
}

std::string error_text(int error) {
  return std::strerror(error);  // NOLINT(concurrency-mt-unsafe): said at the start, before other threads
}

// Makes each missing directory of the absolute `path`, mode 0700, as the XDG base
// directories are to be made.
bool make_directories(const std::string& path, int& error) {
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = errno;
      return false;
    }
    if (end == std::string::npos) return true;
  }
}

// A file beside the place left by a game that was killed while it wrote: gone with
// its process, and never one that a game still running may be writing.
void remove_abandoned_files(int directory_fd) {
  const int listed = dup(directory_fd);
  if (listed < 0) return;
  DIR* directory = fdopendir(listed);
  if (directory == nullptr) {
    close(listed);
    return;
  }
  // NOLINTNEXTLINE(concurrency-mt-unsafe): this directory stream is read on this thread alone
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(TemporaryPrefix) || !name.ends_with(TemporarySuffix)) continue;
    const std::string_view digits =
        name.substr(TemporaryPrefix.size(), name.size() - TemporaryPrefix.size() - TemporarySuffix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const pid_t pid = std::stoi(std::string(digits));
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) unlinkat(directory_fd, entry->d_name, 0);
  }
  closedir(directory);
}

// The path as it may be shown on a terminal: no control character of it is sent.
std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

}  // namespace

PlaceAtStart open_place_at_start(bool new_story, bool (*accepts)(std::string_view record)) {
  // NOLINTBEGIN(concurrency-mt-unsafe): the program's one thread, so far
  const std::string directory = place_directory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  std::string problem;
  PlaceAtStart start;
  start.file = PlaceFile::open(directory, problem);
  if (!start.file) {
    std::fprintf(stderr, "dunmarrow: cannot keep the player's place: %s; the game goes on without it\n",
                 printable(problem).c_str());
    return start;
  }
  if (new_story) {
    start.file->remove();
    return start;
  }
  PlaceFound found = start.file->read();
  const std::string path = printable(start.file->path());
  if (!found.problem.empty()) {
    std::fprintf(stderr, "dunmarrow: the place kept in %s is refused: %s; a new story begins\n", path.c_str(),
                 found.problem.c_str());
  } else if (!found.record.empty() && !accepts(found.record)) {
    std::fprintf(stderr, "dunmarrow: the place kept in %s is not one this game knows; a new story begins\n",
                 path.c_str());
  } else {
    start.record = std::move(found.record);
  }
  // NOLINTEND(concurrency-mt-unsafe)
  return start;
}

std::string place_directory(const char* xdg_state_home, const char* home) {
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') return std::string(xdg_state_home) + "/dunmarrow";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/dunmarrow";
  return {};
}

std::unique_ptr<PlaceFile> PlaceFile::open(const std::string& directory, std::string& problem) {
  int error = 0;
  if (directory.empty()) {
    problem = "no home directory to keep it in";
    return nullptr;
  }
  if (!make_directories(directory, error)) {
    problem = directory + ": " + error_text(error);
    return nullptr;
  }
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    problem = directory + ": " + error_text(errno);
    return nullptr;
  }
  remove_abandoned_files(fd);
  std::unique_ptr<PlaceFile> file(new PlaceFile(fd, directory + "/" + PlaceName));
  // A directory that takes no new file (read-only, not ours, full) is found now, while
  // it can still be said, rather than at the first move.
  const int probe =
      openat(fd, file->temporary_name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (probe < 0) {
    problem = directory + ": " + error_text(errno);
    return nullptr;
  }
  close(probe);
  unlinkat(fd, file->temporary_name_.c_str(), 0);
  // Signals are for the program's other threads, which wait on them: the writer takes
  // its mask from this one.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  file->start_writer();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return file;
}

PlaceFile::PlaceFile(int directory_fd, std::string path)
    : directory_fd_(directory_fd), path_(std::move(path)), temporary_name_(temporary_name_of(getpid())) {}

PlaceFile::~PlaceFile() {
  finish();
  close(directory_fd_);
}

PlaceFound PlaceFile::read() const {
  // Not followed through a link, and never waited on: a FIFO opens at once, and is
  // then refused as no regular file.
  const int fd = openat(directory_fd_, PlaceName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return {{}, errno == ELOOP ? "it is a symbolic link" : error_text(errno)};
  }
  PlaceFound found;
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    found.problem = error_text(errno);
  } else if (!S_ISREG(status.st_mode)) {
    found.problem = "it is not a regular file";
  } else {
    std::string bytes(MostPlaceBytes + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) found.problem = error_text(errno);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (found.problem.empty()) {
      bytes.resize(got);
      found = judged_place(std::move(bytes));
    }
  }
  close(fd);
  return found;
}

void PlaceFile::write_now(const std::string& record) {
  const char* temporary = temporary_name_.c_str();
  unlinkat(directory_fd_, temporary, 0);
  const int fd = openat(directory_fd_, temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;  // the place kept before stays; the game plays on
  const bool written = write_all(fd, record).end == WriteEnd::Written && fsync(fd) == 0;
  if (close(fd) != 0 || !written || renameat(directory_fd_, temporary, directory_fd_, PlaceName) != 0) {
    unlinkat(directory_fd_, temporary, 0);
    return;
  }
  fsync(directory_fd_);
}

// Not const: it removes the file this object stands for.
// NOLINTNEXTLINE(readability-make-member-function-const)
void PlaceFile::remove_now() {
  if (unlinkat(directory_fd_, PlaceName, 0) == 0) fsync(directory_fd_);
}

}  // namespace console
