// Preloaded into the program under qemu-aarch64, whose user-mode emulation answers TIOCGSID
// without filling in the session, so that every terminal would look like some other session's.
// The kernel gives the caller's own session when the terminal is its controlling terminal and
// ENOTTY otherwise, which TIOCGPGRP (emulated properly) tells apart in the same way.
#include <termios.h>
#include <unistd.h>

extern "C" pid_t tcgetsid(int fd) {
  if (::tcgetpgrp(fd) == -1) return -1;
  return ::getsid(0);
}
