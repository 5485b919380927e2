// The platform layer where a real fault shows: writes cut short by a full pipe and by
// signals, a reader that stops reading, a wake from a signal handler, and a signal
// ignored by the parent that must stay ignored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/posix/descriptors.h"
#include "console/posix/nonblocking_output.h"
#include "console/posix/process_signals.h"
#include "console/posix/signal_actions.h"
#include "console/posix/wake_pipe.h"

namespace console {
namespace {

using namespace std::chrono_literals;

struct Pipe {
  std::array<int, 2> fds = {-1, -1};
  explicit Pipe(int flags = 0) { EXPECT_EQ(pipe2(fds.data(), flags | O_CLOEXEC), 0); }
  ~Pipe() { close_all(fds); }
  int read_end() const { return fds[0]; }
  int write_end() const { return fds[1]; }
};

// Bytes that show a lost, doubled or reordered piece.
std::string numbered_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return bytes;
}

// Reads `fd` to its end in small pieces, slowly at first, so that the writer meets a
// full pipe many times.
std::string read_slowly(int fd) {
  std::string got;
  std::array<char, 1000> piece;
  for (int round = 0;; ++round) {
    if (round < 20) std::this_thread::sleep_for(2ms);
    const ssize_t n = read(fd, piece.data(), piece.size());
    if (n > 0) got.append(piece.data(), static_cast<std::size_t>(n));
    if (n == 0) return got;
    if (n < 0 && errno != EINTR) return got;
  }
}

void ignore_broken_pipes() { signal(SIGPIPE, SIG_IGN); }

// ---- Writes ----

TEST(WriteAll, AFullNonBlockingPipeTakesEveryByteInOrder) {
  Pipe pipe(O_NONBLOCK);
  const std::string bytes = numbered_bytes(std::size_t{1} << 20);
  std::string got;
  std::thread reader([&] {
    // The read end is non-blocking too: wait for it.
    fcntl(pipe.read_end(), F_SETFL, 0);
    got = read_slowly(pipe.read_end());
  });
  const WriteResult result = write_all(pipe.write_end(), bytes);
  close_all(std::span(pipe.fds).subspan(1));
  reader.join();
  EXPECT_EQ(result.end, WriteEnd::Written);
  EXPECT_EQ(result.written, bytes.size());
  EXPECT_TRUE(got == bytes) << "got " << got.size() << " of " << bytes.size() << " bytes, or not in order";
}

std::atomic<int> interruptions{0};
void count_interruption(int) { interruptions.fetch_add(1, std::memory_order_relaxed); }

TEST(WriteAll, ABlockingWriteCutShortBySignalsGoesOnToTheEnd) {
  // Without SA_RESTART a blocked write returns early: EINTR, or the part written.
  struct sigaction action {};
  action.sa_handler = count_interruption;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  interruptions.store(0);

  Pipe pipe;
  const std::string bytes = numbered_bytes(std::size_t{1} << 20);
  const pthread_t writer = pthread_self();
  std::atomic<bool> done{false};
  std::thread interrupter([&] {
    while (!done.load()) {
      pthread_kill(writer, SIGUSR1);
      std::this_thread::sleep_for(1ms);
    }
  });
  std::string got;
  std::thread reader([&] { got = read_slowly(pipe.read_end()); });
  const WriteResult result = write_all(pipe.write_end(), bytes);
  done.store(true);
  interrupter.join();
  close_all(std::span(pipe.fds).subspan(1));
  reader.join();
  sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_GT(interruptions.load(), 0);
  EXPECT_EQ(result.end, WriteEnd::Written);
  EXPECT_TRUE(got == bytes) << "got " << got.size() << " of " << bytes.size() << " bytes, or not in order";
}

TEST(WriteAll, AReaderThatStopsReadingHoldsItOnlyUntilAWakeOrTheDeadline) {
  Pipe pipe(O_NONBLOCK);
  WakePipe wake;
  ASSERT_TRUE(wake.open());
  const std::string bytes = numbered_bytes(std::size_t{1} << 20);

  const auto deadline = std::chrono::steady_clock::now() + 50ms;
  const WriteResult timed = write_all(pipe.write_end(), bytes, {.wake_fd = wake.wait_fd(), .deadline = deadline});
  EXPECT_EQ(timed.end, WriteEnd::TimedOut);
  EXPECT_GT(timed.written, 0U);
  EXPECT_LT(timed.written, bytes.size());
  EXPECT_GE(std::chrono::steady_clock::now(), deadline);

  std::thread waker([&] {
    std::this_thread::sleep_for(20ms);
    wake.wake();
  });
  const WriteResult woken = write_all(pipe.write_end(), bytes, {.wake_fd = wake.wait_fd(), .deadline = std::nullopt});
  waker.join();
  EXPECT_EQ(woken.end, WriteEnd::Woken);
  EXPECT_EQ(woken.written, 0U);  // the pipe was full already
  EXPECT_TRUE(wake.drain());
}

TEST(WriteNow, StopsWhereThePipeIsFullAndSaysWhyAWriteFailed) {
  ignore_broken_pipes();
  Pipe pipe(O_NONBLOCK);
  const std::string bytes = numbered_bytes(std::size_t{1} << 20);
  const WriteResult full = write_now(pipe.write_end(), bytes);
  EXPECT_EQ(full.end, WriteEnd::WouldBlock);
  EXPECT_GT(full.written, 0U);
  EXPECT_LT(full.written, bytes.size());

  close_all(std::span(pipe.fds).first(1));
  const WriteResult gone = write_now(pipe.write_end(), "x");
  EXPECT_EQ(gone.end, WriteEnd::Failed);
  EXPECT_EQ(gone.error, EPIPE);

  const int device = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(device, 0);
  const WriteResult no_space = write_all(device, "x");
  ::close(device);
  EXPECT_EQ(no_space.end, WriteEnd::Failed);
  EXPECT_EQ(no_space.error, ENOSPC);
}

// ---- A non-blocking output over a shared description ----

bool non_blocking(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

TEST(NonBlockingOutput, APipeGetsADescriptionOfItsOwnAndTheSharedOneStaysAsItWas) {
  Pipe pipe;
  NonBlockingOutput output;
  output.open(pipe.write_end());
  EXPECT_NE(output.fd(), pipe.write_end());
  EXPECT_TRUE(non_blocking(output.fd()));
  EXPECT_FALSE(non_blocking(pipe.write_end()));
  // The same pipe: what goes in one way comes out the other.
  EXPECT_EQ(write_all(output.fd(), "ab").end, WriteEnd::Written);
  std::array<char, 2> got{};
  EXPECT_EQ(read(pipe.read_end(), got.data(), got.size()), 2);
  EXPECT_EQ(std::string(got.data(), 2), "ab");
  output.close();
  EXPECT_FALSE(non_blocking(pipe.write_end()));
}

TEST(NonBlockingOutput, ASocketIsMadeNonBlockingUntilClose) {
  std::array<int, 2> pair = {-1, -1};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair.data()), 0);
  NonBlockingOutput output;
  output.open(pair[0]);
  EXPECT_EQ(output.fd(), pair[0]);
  EXPECT_TRUE(non_blocking(pair[0]));
  output.close();
  EXPECT_FALSE(non_blocking(pair[0]));
  close_all(pair);
}

// ---- Wakes ----

WakePipe* handler_wake = nullptr;
void wake_from_handler(int) { handler_wake->wake(); }

TEST(WakePipe, AHandlerWakesItAndAFullPipeNeverBlocksTheWaker) {
  WakePipe wake;
  ASSERT_TRUE(wake.open());
  EXPECT_FALSE(wake.drain());
  handler_wake = &wake;
  struct sigaction action {};
  action.sa_handler = wake_from_handler;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);
  raise(SIGUSR2);
  sigaction(SIGUSR2, &previous, nullptr);
  EXPECT_TRUE(wake.drain());
  EXPECT_FALSE(wake.drain());
  for (int i = 0; i < 100000; ++i) wake.wake();  // far more than a pipe holds
  EXPECT_TRUE(wake.drain());
  wake.close();
  EXPECT_EQ(wake.wait_fd(), -1);
  wake.wake();  // closed: nothing, and no write to a descriptor reused since
}

// ---- Signals ----

// Runs `body` in a child process and returns its exit status, or -1 where it died.
template <typename Body>
int in_child(Body body) {
  const pid_t child = fork();
  if (child == 0) std::_Exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool ignored(int signal_number) {
  struct sigaction action {};
  return sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

// A child that its parent started with `ignored_signals` ignored (nohup, `trap ''`):
// after catching, each ignored one is sent and must neither end the child nor show as
// a bit; SIGTERM, not ignored, must. The child's exit status says which step failed.
int child_with_ignored(const std::array<int, 3>& ignored_signals) {
  for (const int signal_number : ignored_signals) signal(signal_number, SIG_IGN);
  signal(SIGTERM, SIG_DFL);
  if (!catch_process_signals(CloseSignal | InterruptSignal | SuspendSignal)) return 10;
  for (const int signal_number : ignored_signals) {
    if (!ignored(signal_number)) return 11;
    raise(signal_number);
  }
  if (take_process_signals() != 0) return 12;
  if (process_signal_pipe().drain()) return 13;
  raise(SIGTERM);
  if (take_process_signals() != CloseSignal) return 14;
  if (!process_signal_pipe().drain()) return 15;
  release_process_signals();
  for (const int signal_number : ignored_signals) {
    if (!ignored(signal_number)) return 16;
  }
  struct sigaction term {};
  sigaction(SIGTERM, nullptr, &term);
  return term.sa_handler == SIG_DFL ? 0 : 17;
}

TEST(ProcessSignals, ASignalIgnoredAtStartStaysIgnoredAndTheOthersAreCaught) {
  EXPECT_EQ(in_child([] { return child_with_ignored({SIGHUP, SIGINT, SIGTSTP}); }), 0);
}

TEST(ProcessSignals, CaughtSignalsAreBitsAndAWakeAndReleaseGivesTheOldActionsBack) {
  const int status = in_child([] {
    signal(SIGPIPE, SIG_DFL);
    if (!catch_process_signals(ResizeSignal | CloseSignal | InterruptSignal | ContinueSignal)) return 10;
    raise(SIGHUP);
    raise(SIGINT);
    raise(SIGWINCH);
    if (take_process_signals() != (CloseSignal | InterruptSignal | ResizeSignal)) return 11;
    if (!process_signal_pipe().drain()) return 12;
    // Not asked for: SIGTSTP keeps its default action.
    struct sigaction stop {};
    sigaction(SIGTSTP, nullptr, &stop);
    if (stop.sa_handler != SIG_DFL) return 13;
    if (!ignored(SIGPIPE)) return 14;
    release_process_signals();
    if (ignored(SIGPIPE)) return 15;
    struct sigaction hangup {};
    sigaction(SIGHUP, nullptr, &hangup);
    return hangup.sa_handler == SIG_DFL ? 0 : 16;
  });
  EXPECT_EQ(status, 0);
}

TEST(SignalActions, AnActionIsNeverInstalledOverAnIgnoredSignal) {
  const int status = in_child([] {
    struct sigaction action {};
    action.sa_handler = count_interruption;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    signal(SIGUSR1, SIG_IGN);
    if (catch_unless_ignored(SIGUSR1, action, previous) || !ignored(SIGUSR1)) return 10;
    signal(SIGUSR1, SIG_DFL);
    if (!catch_unless_ignored(SIGUSR1, action, previous) || previous.sa_handler != SIG_DFL) return 11;
    raise(SIGUSR1);
    return interruptions.load() > 0 ? 0 : 12;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace console
