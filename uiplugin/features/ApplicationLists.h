// The application lists that steer the copies and collate controls: an application is listed
// when a row's name equals its name (upper case, without extension) and the row's rule holds for
// its major version.
#pragma once

#include <windows.h>

#include <cstddef>

struct ApplicationRule {
  enum Rule : DWORD {
    EqualVersion = 0,  // the application's version is the listed one
    UpToVersion = 1,   // the application's version is at most the listed one
    AnyVersion = 2,
  };
  const char* name;
  DWORD version;
  Rule rule;
};

constexpr size_t CopiesApplicationCount = 13;
constexpr size_t FirstCollateApplicationCount = 8;
constexpr size_t SecondCollateApplicationCount = 25;
extern const ApplicationRule CopiesApplications[CopiesApplicationCount];
// Searched first; the second list only when the first does not match.
extern const ApplicationRule FirstCollateApplications[FirstCollateApplicationCount];
extern const ApplicationRule SecondCollateApplications[SecondCollateApplicationCount];

bool IsApplicationListed(const ApplicationRule* list, size_t count, const char* name, DWORD version);
