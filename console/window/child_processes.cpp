/*
 * Kills the direct children that procfs lists under each of this process's threads, then polls
 * /proc until their entries vanish.
 */
#include "console/window/child_processes.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace console {

void end_child_processes() {
  std::vector<pid_t> ended;
  std::error_code error;
  for (std::filesystem::directory_iterator task("/proc/self/task", error), end; !error && task != end;
       task.increment(error)) {
    std::ifstream children(task->path() / "children");
    for (long pid = 0; children >> pid;) {
      // Zero or a negative pid would make kill signal a whole group of processes.
      if (pid > 0 && kill(static_cast<pid_t>(pid), SIGKILL) == 0) ended.push_back(static_cast<pid_t>(pid));
    }
  }
  // One deadline shared by all the children, not 250 ms each.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  for (const pid_t pid : ended) {
    const std::string path = "/proc/" + std::to_string(pid);
    struct stat status {};
    // A killed child keeps its /proc entry until it is reaped.
    while (stat(path.c_str(), &status) == 0 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

}  // namespace console
