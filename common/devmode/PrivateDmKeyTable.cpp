/*
 * Defines which settings keys a private devmode block carries and builds the helper in which they
 * are marked. The carried set is the table together with two Dword ranges and one String range. A
 * key added to the table also needs a new PRIVATEDM_KEY_TABLE_SIZE and new counts in the table's
 * test.
 */
#include "common/devmode/PrivateDmKeyTable.h"

#include <memory>

#include "common/settings/SettingsKeyCatalogue.h"
#include "common/settings/SettingsLog.h"

using namespace KeyTypeLetters;

// The letter gives the key type and the number the key within it. Each pair appears once.
const TAnyKey PrivateDmKeyTable[PRIVATEDM_KEY_TABLE_SIZE] = {
    {E, 20},  {B, 1},   {B, 18},  {B, 2},   {B, 3},   {B, 4},   {B, 33},  {D, 0},   {D, 1},   {D, 2},   {E, 0},
    {E, 3},   {E, 4},   {E, 6},   {E, 7},   {E, 5},   {E, 1},   {S, 0},   {S, 1},   {S, 5},   {E, 13},  {E, 14},
    {E, 15},  {D, 316}, {D, 317}, {D, 321}, {D, 320}, {D, 322}, {D, 323}, {D, 324}, {D, 325}, {D, 352}, {D, 353},
    {D, 354}, {D, 355}, {D, 356}, {D, 3},   {B, 29},  {S, 16},  {D, 357}, {D, 358}, {D, 359}, {B, 30},  {B, 14},
    {D, 329}, {S, 7},   {A, 0},   {B, 5},   {D, 326}, {D, 327}, {D, 333}, {D, 334}, {D, 335}, {D, 336}, {D, 337},
    {D, 338}, {D, 339}, {D, 340}, {D, 341}, {D, 342}, {D, 343}, {D, 344}, {D, 345}, {D, 346}, {D, 347}, {E, 16},
    {B, 28},  {B, 34},  {B, 35},  {B, 38},  {B, 36},  {D, 360}, {D, 361}, {B, 12},  {B, 6},   {B, 7},   {B, 8},
    {B, 13},  {B, 32},  {B, 15},  {B, 42},  {S, 8},   {S, 2},   {S, 15},  {D, 330}, {S, 10},  {S, 11},  {S, 12},
    {B, 9},   {B, 26},  {B, 27},  {B, 10},  {B, 11},  {B, 24},  {E, 17},  {D, 318}, {D, 319}, {B, 17},  {S, 14},
    {D, 331}, {D, 332}, {B, 31},  {S, 4},   {E, 18},  {E, 19},  {B, 39},  {B, 40},  {B, 41},  {D, 362}, {D, 363},
    {D, 364}, {S, 28},  {S, 22},  {S, 27},  {A, 1},   {D, 373}, {B, 43},  {D, 365}, {D, 366}, {D, 367}, {D, 368},
    {D, 369}, {D, 370}, {D, 371}, {D, 372}, {S, 6},   {E, 21},  {B, 44},  {E, 22},  {S, 29},  {B, 45},  {B, 46},
    {E, 23},  {B, 47},  {A, 2},   {S, 30},
};

// The String range 20-30 overlaps the table in 22, 27, 28, 29 and 30. Marking a key twice changes
// nothing, so 19 table entries and 11 range keys give 25 carried String keys. The Dword ranges do
// not overlap it: 57 + 290 + 14 = 361.
void MarkPrivateDmCarriedKeys(CSettingsHelper* pHelper) {
  for (const TAnyKey& tKey : PrivateDmKeyTable) pHelper->SetKeyActive(tKey.dwKey, tKey.dwKeyType);
  for (DWORD key = EKeyDword_FirstFeatureOption; key <= EKeyDword_LastFeatureOption; ++key) {
    pHelper->SetDwordActive(key);
  }
  for (DWORD key = EKeyDword_FirstPublicMirror; key <= EKeyDword_LastPublicMirror; ++key) {
    pHelper->SetDwordActive(key);
  }
  for (DWORD key = EKeyString_FirstPseudoFeature; key <= EKeyString_LastPseudoFeature; ++key) {
    pHelper->SetStringActive(key);
  }
}

CSettingsHelper* CreatePrivateDmSupportedKeysHelper(LPCWSTR where) {
  // Out of memory runs on to the entry: a reader without its helper would pass for a block that
  // carries no settings.
  auto pHelper = std::make_unique<CSettingsHelper>();
  // Must come before the marking, which needs an initialised helper. On failure the unique_ptr
  // frees the helper.
  if (!pHelper->Init()) {
    SETTINGS_LOG_ERROR(where, u"m_pHelper->Init() failed");
    return nullptr;
  }
  MarkPrivateDmCarriedKeys(pHelper.get());
  // Ownership passes to the caller.
  return pHelper.release();
}
