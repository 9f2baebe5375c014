/*
 * Holds a table of ids 4114 and 4116, and a separate constant repeating 4116.
 */
#pragma once
constexpr DWORD StringKeyPseudoFeatures[2] = {4114, 4116};
constexpr DWORD kNotTheTable = 4116;
