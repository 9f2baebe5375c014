/*
 * Frees a non-null block for its owner, dropping LocalFree's result.
 */
#include "common/ownership/LocalBlock.h"

void FreeLocalBlock(HLOCAL block) { LocalFree(block); }
