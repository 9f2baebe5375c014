/*
 * Reports faults and leftover dialogs as non-fatal failures, so the script is still cleared before
 * the next test starts.
 */
#include "ModalScriptCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "standin/ModalDialogs.h"

namespace usertest {

void ExpectModalScriptKept() {
  for (const std::u16string& fault : standin::ModalFaults()) {
    ADD_FAILURE() << std::string(fault.begin(), fault.end());
  }
  EXPECT_EQ(standin::PendingDialogs(), 0u) << "expected dialogs never came";
  standin::ClearModalDialogs();
}

}  // namespace usertest
