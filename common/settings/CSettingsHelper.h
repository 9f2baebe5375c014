// A set of settings keys: one bit array per key type. Used as the supported keys of an importer
// or exporter, the keys that hold a value in a database, and the importable and active keys.
#pragma once

#include <windows.h>

#include "common/settings/TAnyKey.h"
#include "common/settings/TBitArray.h"

class CSettingsHelper {
 public:
  CSettingsHelper();
  virtual ~CSettingsHelper();
  CSettingsHelper(const CSettingsHelper&) = delete;
  CSettingsHelper& operator=(const CSettingsHelper&) = delete;

  // Replaces the arrays by copies of the five described arrays (type order).
  virtual bool InitFromBitArrays(const _TBitArray* ptBitArrays);
  virtual bool InitFromHelper(CSettingsHelper* pHelper);
  // All-clear arrays of the vocabulary's counts.
  virtual bool Init();
  virtual bool IsBoolActive(DWORD key);
  virtual bool IsDwordActive(DWORD key);
  virtual bool IsEnumActive(DWORD key);
  virtual bool IsStringActive(DWORD key);
  virtual bool IsDataActive(DWORD key);
  virtual void SetBoolActive(DWORD key);
  virtual void SetDwordActive(DWORD key);
  virtual void SetEnumActive(DWORD key);
  virtual void SetStringActive(DWORD key);
  virtual void SetDataActive(DWORD key);
  // Per type: this = first AND second / first OR second.
  virtual bool AndBitArrays(const _TBitArray* ptFirst, const _TBitArray* ptSecond);
  virtual bool OrBitArrays(const _TBitArray* ptFirst, const _TBitArray* ptSecond);
  // The five descriptors in type order; null before Init.
  virtual const _TBitArray* GetBitArrays();
  virtual void Delete();

  static bool IsKeyActive(DWORD count, DWORD key, const BYTE* pbBits);
  bool IsKeyOfTypeActive(DWORD type, DWORD key);
  void SetKeyActive(DWORD key, DWORD type);
  // Whether a key's bit is set, without a log line; false outside the array.
  static bool IsBitSet(const _TBitArray& tArray, DWORD key);
  static DWORD CountSetBits(const _TBitArray& tArray);
  // Set bits of the array below the key.
  static DWORD CountSetBitsBelow(const _TBitArray& tArray, DWORD key);

 private:
  enum EBitOperation { BitOperation_And = 0, BitOperation_Or = 1 };
  static void BitOperationOnDifferentArrays(const _TBitArray& tFirst, const _TBitArray& tSecond, DWORD cbOwn,
                                            BYTE* pbOwn, DWORD operation);
  bool RunBitOperation(const _TBitArray* ptFirst, const _TBitArray* ptSecond, DWORD operation, LPCWSTR where);
  static void AllocateMemoryForArrayAndCopyContent(const _TBitArray& tSource, _TBitArray* ptTarget);
  static void AllocateEmptyArray(DWORD count, _TBitArray* ptTarget);

  _TBitArray m_atBitArrays[KEY_TYPE_COUNT];
  bool m_fInitialised;
};
