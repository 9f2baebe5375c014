// Runs an undo step when its scope ends, also when an exception leaves it (out of memory propagates
// through the libraries), unless the step was dismissed because the work was kept.
#pragma once

#include <exception>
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

// Runs a step only when an exception leaves its scope: what a failed call owes its caller (a
// failure answer, borrowed objects forgotten) that a call ending by any return does not.
template <typename Step>
class ScopeFail {
 public:
  explicit ScopeFail(Step step) : m_step(std::move(step)), m_exceptionsBefore(std::uncaught_exceptions()) {}
  ~ScopeFail() {
    if (std::uncaught_exceptions() > m_exceptionsBefore) m_step();
  }
  ScopeFail(const ScopeFail&) = delete;
  ScopeFail& operator=(const ScopeFail&) = delete;

 private:
  Step m_step;
  int m_exceptionsBefore;
};
