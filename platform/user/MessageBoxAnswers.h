// The answer of a message box: the next handler a test expected, else the answer of a box nobody
// expected, the box then recorded as a fault of the modal script (standin/ModalDialogs.h).
#pragma once

#include "standin/Screen.h"

namespace standin::user {

// Sets box.answer and box.expected.
void AnswerMessageBox(ShownMessageBox& box);

}  // namespace standin::user
