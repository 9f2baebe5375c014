// The journal of the core driver's UI library and the faults tests arm in it.
#include "standin/UnidrvUIJournal.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "UnidrvUIEntries.h"
#include "standin/Faults.h"

namespace {

struct Journal {
  std::mutex lock;
  std::vector<standin::UnidrvUICall> calls;
  std::map<std::string, uintptr_t> answers;
  std::map<std::string, bool> faults;
};

// Destroyed with the library: the core driver's UI is unloaded with the printer's UI modules, and a
// journal left on the heap then would be memory no one holds.
Journal& TheJournal() {
  static Journal journal;
  return journal;
}

}  // namespace

namespace standin {

std::vector<UnidrvUICall> TakeUnidrvUICalls() {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> guard(journal.lock);
  std::vector<UnidrvUICall> calls;
  calls.swap(journal.calls);
  return calls;
}

void ThrowInNextUnidrvUICall(const std::string& entry) {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> guard(journal.lock);
  journal.faults[entry] = true;
}

void AnswerNextUnidrvUICall(const std::string& entry, uintptr_t result) {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> guard(journal.lock);
  journal.answers[entry] = result;
}

void ResetUnidrvUIFaults() {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> guard(journal.lock);
  journal.answers.clear();
  journal.faults.clear();
}

}  // namespace standin

namespace standin::unidrvui {

std::optional<uintptr_t> Record(const char* entry, std::initializer_list<uintptr_t> arguments) {
  // The journal is the tests' record of the calls, no work of the core driver's: a fault swept over
  // the road does not fail it (a journal that could not record DESTROY would keep the sheet's session).
  const FaultsHeld journalOnly;
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> guard(journal.lock);
  journal.calls.push_back(UnidrvUICall{entry, std::vector<uintptr_t>(arguments)});
  if (journal.faults.erase(entry) > 0) throw std::runtime_error(std::string("fault armed in ") + entry);
  auto answer = journal.answers.find(entry);
  if (answer == journal.answers.end()) return std::nullopt;
  const uintptr_t value = answer->second;
  journal.answers.erase(answer);
  return value;
}

}  // namespace standin::unidrvui
