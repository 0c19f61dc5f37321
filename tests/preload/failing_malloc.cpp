// Preloaded into the program by the tests: the Nth call of malloc (PAIRLIST_FAIL_MALLOC=N,
// counted from the start of the process) fails as if memory had run out, and every other call
// is the C library's own. Failing the first allocations in turn reaches each one the program
// makes before its run starts.
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t size);

extern "C" void* malloc(std::size_t size) {
  static long calls = 0;
  static const long failing = [] {
    const char* value = std::getenv("PAIRLIST_FAIL_MALLOC");
    return value != nullptr ? std::strtol(value, nullptr, 10) : 0L;
  }();
  if (++calls == failing) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}
