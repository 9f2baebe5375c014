// The CRT's secure random numbers: 32 bits from the system's cryptographic generator.
#pragma once

#include "crtwide.h"

extern "C" {

// 0 and a random value; EINVAL for a null pointer; ENOMEM when the generator cannot answer (the
// value is then 0).
errno_t rand_s(unsigned int* randomValue);

}  // extern "C"
