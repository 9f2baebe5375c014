// The PIN a stored job is locked under, as the private devmode block carries it (a String key
// beside the job-storage mode). A PrintTicket is a document that leaves the driver (files, other
// programs, logs), so the block a ticket carries holds no PIN: it is blanked on the way out and,
// on the way back, the PIN of the devmode the ticket is read into is kept.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/devmode/TPrivateDm.h"

class PrivateDmJobPin {
 public:
  // The job-storage mode's key and its mode that locks the job under the PIN; the PIN's key.
  static constexpr DWORD StorageModeKey = 362;
  static constexpr DWORD StoreUnderPinMode = 4;
  static constexpr DWORD PinKey = 28;

  // The PIN text a readable block carries; nothing when the block carries no PIN key or cannot
  // be read.
  static std::optional<std::u16string> Read(const _TPrivateDm& block);
  // Whether a readable block asks for the job to be locked under its PIN.
  static bool StoresUnderPin(const _TPrivateDm& block);
  // Replaces the PIN text of a readable block, moving what follows it, and stores the checksums.
  // False, with the block unchanged, when the block carries no PIN key, is not laid out as the
  // driver writes blocks, or has no room for the text.
  static bool Write(_TPrivateDm* block, std::u16string_view pin);
};
