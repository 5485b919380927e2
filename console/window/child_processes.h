// The child processes this program started through its libraries (SDL shows a message
// box from a child process of its own), ended when the program ends before they do.
#pragma once

namespace console {

// Any thread: ends every child process of this one (the children of each of its
// threads, as the kernel lists them) with SIGKILL, and waits up to a quarter second
// until they are gone: the thread that started each one collects it.
void end_child_processes();

}  // namespace console
