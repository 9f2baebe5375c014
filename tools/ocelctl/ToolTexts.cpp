#include "tools/ocelctl/ToolTexts.h"

#include "common/strings/ProgramTexts.h"

namespace {

// A comma between the first words, the joining word before the last: "a, b and c".
std::string Enumerated(const std::vector<std::string>& words, ToolText last) {
  std::string text;
  for (size_t index = 0; index < words.size(); ++index) {
    if (index == 0) {
      text = words[index];
    } else if (index + 1 == words.size()) {
      text = ToolTexts::Text(last, {text, words[index]});
    } else {
      text += ", " + words[index];
    }
  }
  return text;
}

}  // namespace

std::string ToolTexts::English(ToolText id) { return ProgramTexts::English(static_cast<UINT>(id)); }

std::string ToolTexts::Text(ToolText id, std::initializer_list<std::string_view> arguments) {
  return ProgramTexts::Text(static_cast<UINT>(id), arguments);
}

std::string ToolTexts::AllOf(const std::vector<std::string>& words) {
  // Every pair is joined by the word: "a and b and c".
  std::string text;
  for (size_t index = 0; index < words.size(); ++index) {
    text = index == 0 ? words[index] : Text(ToolText::And, {text, words[index]});
  }
  return text;
}

std::string ToolTexts::ListOf(const std::vector<std::string>& words) { return Enumerated(words, ToolText::And); }

std::string ToolTexts::OneOf(const std::vector<std::string>& words) { return Enumerated(words, ToolText::Or); }
