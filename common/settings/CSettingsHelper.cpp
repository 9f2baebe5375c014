/*
 * Fills its bit arrays either all clear (Init) or as copies (InitFromBitArrays, which
 * InitFromHelper also uses); each fill first calls Delete, so one that fails after that leaves the
 * object empty instead of restoring the former set. Setting, testing and counting then work on the
 * same descriptors, which own their buffers. GetBitArrays hands out those descriptors themselves,
 * so one helper's set can be an operand or a source for another. The private copy and combine
 * steps throw on mismatched lengths, and the methods that call them turn this into a log line and
 * false.
 */
#include "common/settings/CSettingsHelper.h"

#include <bit>
#include <cstring>
#include <new>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/settings/SettingsLog.h"

namespace {
constexpr LONG ERROR_CODE_INVALID_PARAMETER = 87;
constexpr WCHAR kKeysDoNotMatch[] = u"VOZException caught. Keys active does not match num of keys. Returning false";
constexpr WCHAR kGeneralException[] = u"General Exception caught";
}  // namespace

CSettingsHelper::CSettingsHelper() : m_atBitArrays{}, m_fInitialised(false) {}

CSettingsHelper::~CSettingsHelper() { Delete(); }

void CSettingsHelper::AllocateEmptyArray(DWORD count, _TBitArray* ptTarget) {
  const DWORD cb = BitArrayByteLength(count);
  ptTarget->nKeys = count;
  ptTarget->cbBitArray = cb;
  // The trailing parentheses zero the new bytes, which is what makes the set all clear. A count of
  // 0 gets a null buffer.
  ptTarget->pbBitArray = cb ? new BYTE[cb]() : nullptr;
}

// The target is emptied first and gets its sizes only after the copy, so a throw on the way leaves
// an empty descriptor and not sizes without a buffer. A source of 0 keys is accepted whatever its
// other fields hold.
void CSettingsHelper::AllocateMemoryForArrayAndCopyContent(const _TBitArray& tSource, _TBitArray* ptTarget) {
  *ptTarget = {};
  if (tSource.nKeys == 0) return;
  // The byte length must be exactly what the key count needs: 374 keys take 47 bytes, so 46 is
  // refused.
  if (tSource.cbBitArray != BitArrayByteLength(tSource.nKeys) || !tSource.pbBitArray) {
    ThrowVOZException(u"CSettingsHelper::AllocateMemoryForArrayAndCopyContent", __LINE__, ERROR_CODE_INVALID_PARAMETER,
                      u"Keys Active with num keys does not match");
  }
  ptTarget->pbBitArray = new BYTE[tSource.cbBitArray];
  std::memcpy(ptTarget->pbBitArray, tSource.pbBitArray, tSource.cbBitArray);
  ptTarget->nKeys = tSource.nKeys;
  ptTarget->cbBitArray = tSource.cbBitArray;
}

bool CSettingsHelper::InitFromBitArrays(const _TBitArray* ptBitArrays) {
  static constexpr LPCWSTR where = u"CSettingsHelper::InitFromBitArrays";
  // A null argument is refused before Delete, so the present arrays survive it.
  if (!ptBitArrays) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptBitArrays is invalid");
    return false;
  }
  // The source descriptors must not be this object's own, because they are freed here before the
  // copy.
  Delete();
  const bool fCopied =
      CaughtAsVoz(where, __LINE__, LogLevel::Exception, kKeysDoNotMatch, kGeneralException, false, [&]() -> bool {
        for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
          AllocateMemoryForArrayAndCopyContent(ptBitArrays[type], &m_atBitArrays[type]);
        }
        return true;
      });
  if (!fCopied) {
    // Types are copied in order, so a bad third descriptor is met with two arrays already filled;
    // this frees them.
    Delete();
    return false;
  }
  m_fInitialised = true;
  return true;
}

bool CSettingsHelper::InitFromHelper(CSettingsHelper* pHelper) {
  static constexpr LPCWSTR where = u"CSettingsHelper::InitFromHelper";
  if (!pHelper) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pHelper is invalid");
    return false;
  }
  // pHelper must be another object: given this one, the arrays are gone before they are read, and
  // the call ends in the refusal below.
  Delete();
  const _TBitArray* ptSrcBitArrays = pHelper->GetBitArrays();
  if (!ptSrcBitArrays) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptSrcBitArrays is invalid");
    return false;
  }
  if (!InitFromBitArrays(ptSrcBitArrays)) {
    SETTINGS_LOG_ERROR(where, u"Init Failed");
    return false;
  }
  return true;
}

bool CSettingsHelper::Init() {
  Delete();
  const bool fMade =
      CaughtAs(u"CSettingsHelper::Init", __LINE__, LogLevel::Exception, kGeneralException, false, [&]() -> bool {
        for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
          AllocateEmptyArray(VOCABULARY_KEY_COUNTS[type], &m_atBitArrays[type]);
        }
        return true;
      });
  if (!fMade) {
    Delete();
    return false;
  }
  m_fInitialised = true;
  return true;
}

bool CSettingsHelper::IsKeyActive(DWORD count, DWORD key, const BYTE* pbBits) {
  static constexpr LPCWSTR where = u"CSettingsHelper::IsKeyActive";
  if (key >= count) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Key(%d) is out of range", key);
    return false;
  }
  if (!pbBits) {
    SETTINGS_LOG_ERROR(where, u"m_pbBoolsActive Invalid");
    return false;
  }
  // Bits count from the lowest one up: key 9 is byte 1, mask 0x02.
  if ((pbBits[key / 8] & (1u << (key % 8))) == 0) {
    // A set without the key is an ordinary answer; a caller that needs the key says so itself.
    SETTINGS_LOG_VERBOSE(where, u"IsBoolActive(%d) is not active", key);
    return false;
  }
  return true;
}

// The limit is the vocabulary's count, lowered to the bits the buffer really has. With a copied
// bool array of 40 keys (5 bytes), key 40 is out of range although the vocabulary has 48. An
// unknown type is false without a log line.
bool CSettingsHelper::IsKeyOfTypeActive(DWORD type, DWORD key) {
  if (type >= KEY_TYPE_COUNT) return false;
  const _TBitArray& tArray = m_atBitArrays[type];
  DWORD count = VOCABULARY_KEY_COUNTS[type];
  // An array copied from foreign descriptors may be shorter than the vocabulary: never read past it.
  if (tArray.pbBitArray && tArray.cbBitArray * 8 < count) count = tArray.cbBitArray * 8;
  return IsKeyActive(count, key, tArray.pbBitArray);
}

bool CSettingsHelper::IsBoolActive(DWORD key) { return IsKeyOfTypeActive(EKeyType_Bool, key); }
bool CSettingsHelper::IsDwordActive(DWORD key) { return IsKeyOfTypeActive(EKeyType_Dword, key); }
bool CSettingsHelper::IsEnumActive(DWORD key) { return IsKeyOfTypeActive(EKeyType_Enum, key); }
bool CSettingsHelper::IsStringActive(DWORD key) { return IsKeyOfTypeActive(EKeyType_String, key); }
bool CSettingsHelper::IsDataActive(DWORD key) { return IsKeyOfTypeActive(EKeyType_Data, key); }

void CSettingsHelper::SetKeyActive(DWORD key, DWORD type) {
  if (type >= KEY_TYPE_COUNT) {
    Refuse(u"CSettingsHelper::SetKeyActive", __LINE__, ERROR_INVALID_DATA, u"Key type(%d) is invalid", type);
    return;
  }
  _TBitArray& tArray = m_atBitArrays[type];
  // A key outside the array is dropped silently; a caller that must know whether it was stored has
  // to ask afterwards.
  if (!tArray.pbBitArray || key / 8 >= tArray.cbBitArray || key >= tArray.nKeys) return;
  tArray.pbBitArray[key / 8] |= static_cast<BYTE>(1u << (key % 8));
}

void CSettingsHelper::SetBoolActive(DWORD key) { SetKeyActive(key, EKeyType_Bool); }
void CSettingsHelper::SetDwordActive(DWORD key) { SetKeyActive(key, EKeyType_Dword); }
void CSettingsHelper::SetEnumActive(DWORD key) { SetKeyActive(key, EKeyType_Enum); }
void CSettingsHelper::SetStringActive(DWORD key) { SetKeyActive(key, EKeyType_String); }
void CSettingsHelper::SetDataActive(DWORD key) { SetKeyActive(key, EKeyType_Data); }

bool CSettingsHelper::IsBitSet(const _TBitArray& tArray, DWORD key) {
  if (key >= tArray.nKeys || key / 8 >= tArray.cbBitArray || !tArray.pbBitArray) return false;
  return (tArray.pbBitArray[key / 8] & (1u << (key % 8))) != 0;
}

// The array's own key count is the bound, so spare bits in its last byte are not counted.
DWORD CSettingsHelper::CountSetBits(const _TBitArray& tArray) { return CountSetBitsBelow(tArray, tArray.nKeys); }

DWORD CSettingsHelper::CountSetBitsBelow(const _TBitArray& tArray, DWORD key) {
  if (!tArray.pbBitArray) return 0;
  DWORD limit = key < tArray.nKeys ? key : tArray.nKeys;
  // Guards against a descriptor whose count promises more bits than its buffer has.
  if (limit > tArray.cbBitArray * 8) limit = tArray.cbBitArray * 8;
  DWORD count = 0;
  for (DWORD i = 0; i < limit / 8; ++i) count += std::popcount(static_cast<unsigned>(tArray.pbBitArray[i]));
  // The remaining keys share one partly used byte. For a limit of 373, 46 whole bytes are counted
  // and the mask 0x1F takes the low five bits of byte 46. When the limit is a multiple of 8
  // nothing remains, and reading that byte could run past the buffer.
  if (limit % 8) {
    const unsigned mask = (1u << (limit % 8)) - 1;
    count += std::popcount(static_cast<unsigned>(tArray.pbBitArray[limit / 8] & mask));
  }
  return count;
}

// Both operands must have exactly the target's byte length. A target of length 0 is left alone,
// whatever the operands are.
void CSettingsHelper::BitOperationOnDifferentArrays(const _TBitArray& tFirst, const _TBitArray& tSecond, DWORD cbOwn,
                                                    BYTE* pbOwn, DWORD operation) {
  static constexpr LPCWSTR where = u"CSettingsHelper::BitOperationOnDifferentArrays";
  if (cbOwn == 0) return;
  if (!pbOwn) ThrowVOZException(where, __LINE__, ERROR_CODE_INVALID_PARAMETER, u"_pActiveKeyArray is NULL");
  if (tFirst.cbBitArray != cbOwn || tSecond.cbBitArray != cbOwn || !tFirst.pbBitArray || !tSecond.pbBitArray) {
    ThrowVOZException(where, __LINE__, ERROR_CODE_INVALID_PARAMETER, u" The bit array count/bits are invalid");
  }
  if (operation != BitOperation_And && operation != BitOperation_Or) {
    ThrowVOZException(where, __LINE__, ERROR_CODE_INVALID_PARAMETER, u"Operation not supported");
  }
  // Each byte depends only on the bytes at the same index, so the target may also be one of the
  // operands.
  for (DWORD i = 0; i < cbOwn; ++i) {
    pbOwn[i] = operation == BitOperation_And ? static_cast<BYTE>(tFirst.pbBitArray[i] & tSecond.pbBitArray[i])
                                             : static_cast<BYTE>(tFirst.pbBitArray[i] | tSecond.pbBitArray[i]);
  }
}

bool CSettingsHelper::RunBitOperation(const _TBitArray* ptFirst, const _TBitArray* ptSecond, DWORD operation,
                                      LPCWSTR where) {
  if (!ptFirst) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptFirst is invalid");
    return false;
  }
  if (!ptSecond) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"ptSecond is invalid");
    return false;
  }
  // The types are combined one after another, so a mismatch in a later type returns false with the
  // earlier ones already overwritten. This object needs arrays of its own beforehand, since their
  // lengths set how much is combined.
  return CaughtAsVoz(where, __LINE__, LogLevel::Exception, kKeysDoNotMatch, kGeneralException, false, [&]() -> bool {
    for (DWORD type = 0; type < KEY_TYPE_COUNT; ++type) {
      BitOperationOnDifferentArrays(ptFirst[type], ptSecond[type], m_atBitArrays[type].cbBitArray,
                                    m_atBitArrays[type].pbBitArray, operation);
    }
    return true;
  });
}

bool CSettingsHelper::AndBitArrays(const _TBitArray* ptFirst, const _TBitArray* ptSecond) {
  return RunBitOperation(ptFirst, ptSecond, BitOperation_And, u"CSettingsHelper::AndBitArrays");
}

bool CSettingsHelper::OrBitArrays(const _TBitArray* ptFirst, const _TBitArray* ptSecond) {
  return RunBitOperation(ptFirst, ptSecond, BitOperation_Or, u"CSettingsHelper::OrBitArrays");
}

// The pointer leads to the live descriptors: later changes show through it, and the buffers they
// name end with Delete or the next fill.
const _TBitArray* CSettingsHelper::GetBitArrays() { return m_fInitialised ? m_atBitArrays : nullptr; }

// Zeroing each descriptor after its buffer is freed lets Delete run again, as it does from each
// fill and the destructor.
void CSettingsHelper::Delete() {
  for (_TBitArray& tArray : m_atBitArrays) {
    delete[] tArray.pbBitArray;
    tArray = {};
  }
  m_fInitialised = false;
}
