/*
 * Answers message boxes in place of a user, with OK or Yes, and writes to the command's error
 * output those that are neither plain information nor an OK/Cancel question the command has
 * already confirmed.
 */
#include "tools/ocelctl/DriverMessages.h"

#include <winuser.h>

#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// A count, not a flag, so nested CommandConfirms scopes hold until the outermost ends.
thread_local int confirmedByTheCommand = 0;

}  // namespace

DriverMessages::CommandConfirms::CommandConfirms() { ++confirmedByTheCommand; }
DriverMessages::CommandConfirms::~CommandConfirms() { --confirmedByTheCommand; }

DriverMessages::DriverMessages(const CommandReport& report) : m_report(report) {
  standin::ClearModalDialogs();
  ExpectNext();
}

DriverMessages::~DriverMessages() { standin::ClearModalDialogs(); }

int DriverMessages::AnswerFor(UINT style) {
  const UINT buttons = style & MB_TYPEMASK;
  return buttons == MB_OK || buttons == MB_OKCANCEL ? IDOK : IDYES;
}

bool DriverMessages::IsInformationOnly(UINT style) {
  constexpr UINT kIconMask = 0xF0;
  return (style & MB_TYPEMASK) == MB_OK && (style & kIconMask) == MB_ICONINFORMATION;
}

void DriverMessages::ExpectNext() {
  standin::ExpectMessageBox([this](const standin::ShownMessageBox& shown) {
    // A Yes/No box is still reported inside such a scope, though answered IDYES.
    const bool confirmation = confirmedByTheCommand > 0 && (shown.style & MB_TYPEMASK) == MB_OKCANCEL;
    if (!IsInformationOnly(shown.style) && !confirmation) {
      m_report.Err() << m_report.Command() << ": " << ToolTexts::Text(ToolText::DriverSays, {WideToUtf8(shown.text)})
                     << "\n";
    }
    // Registers the handler again before answering, so the next box finds one too.
    ExpectNext();
    return AnswerFor(shown.style);
  });
}
