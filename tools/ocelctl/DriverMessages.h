// What the driver says in message boxes while a command runs: there is no one at a screen, so each
// box is answered as the person who typed the command would (OK, yes); warnings, errors and
// questions are written to the error stream, a plain information (OK alone) is not, nor the
// confirmation of what the command was typed to do. Forgotten when the command is done.
#pragma once

#include <windows.h>

#include "standin/ModalDialogs.h"
#include "tools/ocelctl/CommandReport.h"

class DriverMessages {
 public:
  explicit DriverMessages(const CommandReport& report);
  ~DriverMessages();
  DriverMessages(const DriverMessages&) = delete;
  DriverMessages& operator=(const DriverMessages&) = delete;

  // OK for a box with OK (the delete question has OK and Cancel), yes for a question.
  static int AnswerFor(UINT style);
  // A box that only informs: OK alone, with the information icon.
  static bool IsInformationOnly(UINT style);

  // While one lives, a box with OK and Cancel asks to confirm what the command was typed to do (a
  // delete): it is answered OK without a word.
  class CommandConfirms {
   public:
    CommandConfirms();
    ~CommandConfirms();
    CommandConfirms(const CommandConfirms&) = delete;
    CommandConfirms& operator=(const CommandConfirms&) = delete;
  };

 private:
  // Expects the next box; each box answered expects the one after it.
  void ExpectNext();

  const CommandReport& m_report;
};
