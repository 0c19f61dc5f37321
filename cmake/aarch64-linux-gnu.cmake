# Debian's cross compiler for arm64 (g++-aarch64-linux-gnu). The libraries the program and its
# tests link come from the arm64 packages installed beside this machine's own (multiarch:
# dpkg --add-architecture arm64), under /usr/lib/aarch64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Look for libraries and packages only among arm64 files; programs run here are this machine's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Built programs (gtest_discover_tests lists the tests by running them) run under qemu.
find_program(PAIRLIST_QEMU_AARCH64 qemu-aarch64)
if(PAIRLIST_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PAIRLIST_QEMU_AARCH64})
endif()
