// The records of one constraint as read from the data file: a precondition (feature F has, or has
// not, option O) and an action with its three data texts. Both come from the local heap; the
// constraint that holds them frees them.
#pragma once

#include <windows.h>

#include "uiplugin/checkpoints/CZoruList.h"

typedef struct _PRECONDITION_INFO {
  DWORD dwPreConditionID;
  DWORD dwFeatureID;
  DWORD dwOptionID;
  DWORD dwConditionType;  // 1 current option equals, 2 differs, other always holds
} PRECONDITION_INFO;
static_assert(sizeof(_PRECONDITION_INFO) == 16);

// Bytes of each action text buffer (at most 259 characters and the terminator).
constexpr size_t ZORU_ACTION_TEXT_BYTES = 260;

typedef struct _ACTION_INFO {
  DWORD dwActionID;
  DWORD dwFeatureID;
  DWORD dwOptionID;
  DWORD dwActionType;
  char* pszActionData1;
  char* pszActionData2;
  char* pszActionData3;
} ACTION_INFO;

template <>
struct ZoruListNames<_PRECONDITION_INFO*> {
  static constexpr LPCWSTR NewNode = u"CZoruList<struct _PRECONDITION_INFO *>::NewNode";
};

template <>
struct ZoruListNames<_ACTION_INFO*> {
  static constexpr LPCWSTR NewNode = u"CZoruList<struct _ACTION_INFO *>::NewNode";
};

// A number in an action text: leading white space and a sign allowed, read up to the first
// character that is not a digit; text without digits (or no text) reads as 0.
LONG ActionNumber(const char* text);
