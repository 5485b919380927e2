// The console's dialogs as SDL message boxes. Each box is shown by a thread of its own,
// so that the window's event loop still takes close requests and signals while it is up.
//
// Threads: the main thread shows, asks and takes down; the box's thread shows the box
// and calls back with the answer once the box is gone.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "console/program/presentation.h"
#include "console/window/sdl_library.h"

namespace console {

class MessageBox {
 public:
  MessageBox() = default;
  ~MessageBox() = default;  // after take_down
  MessageBox(const MessageBox&) = delete;
  MessageBox& operator=(const MessageBox&) = delete;

  // Main thread: shows `request` with no parent window, once the box shown before (the
  // game asks one question at a time) has been answered. `answered` is called on the
  // box's thread when the box is gone; a box closed without a button, or not shown at
  // all, gives the safe answer (OK, No).
  void show(const SdlLibrary& sdl, DialogRequest request, std::function<void(DialogAnswer)> answered);

  // Any thread: a box is up.
  bool is_open() const { return open_.load(std::memory_order_acquire); }

  // Main thread: takes a box still up down (SDL shows it from a child process of its
  // own, which is ended) and joins its thread. False when the box is still up after
  // half a second: one shown any other way cannot be taken down from here.
  bool take_down();

 private:
  std::thread thread_;
  std::atomic<bool> open_{false};  // set by the main thread, cleared by the box's
};

}  // namespace console
