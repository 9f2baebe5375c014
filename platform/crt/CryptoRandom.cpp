// rand_s over the host's kernel random source.
#include <sys/random.h>

#include <cerrno>

#include "stdlib_s.h"

extern "C" errno_t rand_s(unsigned int* randomValue) {
  if (!randomValue) return EINVAL;
  unsigned int value = 0;
  size_t filled = 0;
  // getrandom may deliver fewer bytes than asked, so the rest is requested at its offset; an
  // interrupting signal only repeats the call, while other errors zero the output.
  while (filled < sizeof(value)) {
    ssize_t got = getrandom(reinterpret_cast<char*>(&value) + filled, sizeof(value) - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      *randomValue = 0;
      return ENOMEM;
    }
    filled += static_cast<size_t>(got);
  }
  *randomValue = value;
  return 0;
}
