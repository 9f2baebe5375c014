// Runs an undo step when its scope ends, also when an exception leaves it (out of memory propagates
// through the libraries), unless the step was dismissed because the work was kept.
#pragma once

#include <utility>

template <typename Undo>
class ScopeExit {
 public:
  explicit ScopeExit(Undo undo) : m_undo(std::move(undo)) {}
  ~ScopeExit() {
    if (m_armed) m_undo();
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

  void Dismiss() { m_armed = false; }

 private:
  Undo m_undo;
  bool m_armed = true;
};
