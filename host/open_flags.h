// Flags of open(2) that not every system has. Where one is missing it means nothing there: no
// child processes inherit descriptors on Windows, which has no symbolic links that open follows
// unasked either. O_BINARY keeps Windows from turning "\n" into "\r\n" in files the programs
// write and from stopping at a Ctrl+Z in files they read; elsewhere all files are binary.
#pragma once

#include <fcntl.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif
