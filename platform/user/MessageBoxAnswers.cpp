/*
 * Decides the answer of each message box from a queue of handlers that is consumed in order. Plain
 * answers are queued as handlers too, so both kinds share one sequence. When the queue is empty,
 * the default answer is given and the box is recorded as unexpected. One process-wide store holds
 * all this behind its lock.
 */
#include "MessageBoxAnswers.h"

#include <deque>
#include <mutex>
#include <utility>

#include "standin/MessageBoxes.h"

namespace {

struct Scripts {
  std::mutex lock;
  std::deque<standin::MessageBoxHandler> pending;
  std::vector<standin::ShownMessageBox> unexpected;
  int defaultAnswer = IDOK;
};

Scripts& TheScripts() {
  static Scripts scripts;
  return scripts;
}

}  // namespace

namespace standin {

void ScriptMessageBoxAnswer(int answer) {
  ScriptMessageBoxHandler([answer](const ShownMessageBox&) { return answer; });
}

void ScriptMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> guard(TheScripts().lock);
  TheScripts().pending.push_back(std::move(handler));
}

void SetUnexpectedMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> guard(TheScripts().lock);
  TheScripts().defaultAnswer = answer;
}

std::vector<ShownMessageBox> UnexpectedMessageBoxes() {
  std::lock_guard<std::mutex> guard(TheScripts().lock);
  // Returns a copy, made under the lock, so later boxes do not change it.
  return TheScripts().unexpected;
}

size_t PendingMessageBoxScripts() {
  std::lock_guard<std::mutex> guard(TheScripts().lock);
  return TheScripts().pending.size();
}

void ClearMessageBoxScripts() {
  std::lock_guard<std::mutex> guard(TheScripts().lock);
  TheScripts().pending.clear();
  TheScripts().unexpected.clear();
  TheScripts().defaultAnswer = IDOK;
}

namespace user {

void AnswerMessageBox(ShownMessageBox& box) {
  MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> guard(TheScripts().lock);
    if (TheScripts().pending.empty()) {
      box.answer = TheScripts().defaultAnswer;
      box.scripted = false;
      // Recorded after answer and scripted are set, so the copy carries both.
      TheScripts().unexpected.push_back(box);
      return;
    }
    handler = std::move(TheScripts().pending.front());
    TheScripts().pending.pop_front();
  }
  // The handler runs unlocked: it may script the boxes that follow.
  box.answer = handler ? handler(box) : IDOK;
  // An empty handler answers IDOK but still counts as a script.
  box.scripted = true;
}

}  // namespace user

}  // namespace standin
