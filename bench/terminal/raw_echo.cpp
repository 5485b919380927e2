// The limit of a pseudo-terminal's echo: reads a byte from a raw terminal and writes it
// straight back. The terminal benchmark measures the game's echo against it.
#include <termios.h>
#include <unistd.h>

int main() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return 1;
  cfmakeraw(&modes);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) return 1;
  if (write(STDOUT_FILENO, "Echo ready", 10) != 10) return 1;
  char byte = 0;
  while (read(STDIN_FILENO, &byte, 1) == 1) {
    if (write(STDOUT_FILENO, &byte, 1) != 1) return 1;
  }
  return 0;
}
