#include "standin/BackgroundThreads.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <new>

namespace standin {
namespace {

// A routine and whether it has returned; shared with its thread, which may outlive the list.
struct Routine {
  std::function<void()> body;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

void* RunRoutine(void* argument) {
  // The thread's own reference: the routine stays alive until the thread no longer needs it.
  const std::unique_ptr<std::shared_ptr<Routine>> routine(static_cast<std::shared_ptr<Routine>*>(argument));
  (*routine)->body();
  // Its captures go now, while the module that made it is surely loaded.
  (*routine)->body = nullptr;
  std::lock_guard<std::mutex> lock((*routine)->mutex);
  (*routine)->done = true;
  (*routine)->ended.notify_all();
  return nullptr;
}

class BackgroundThreadList {
 public:
  BackgroundThreadList() {
    // A forked child has none of these threads: it forgets them. The list is held across the fork
    // so that the child's copy is whole.
    pthread_atfork([] { List().m_mutex.lock(); }, [] { List().m_mutex.unlock(); },
                   [] {
                     List().m_threads.clear();
                     List().m_mutex.unlock();
                   });
  }

  void Start(std::function<void()> body) {
    auto routine = std::make_shared<Routine>();
    routine->body = std::move(body);
    std::lock_guard<std::mutex> lock(m_mutex);
    JoinEndedLocked();
    auto* threadReference = new std::shared_ptr<Routine>(routine);
    pthread_t thread{};
    if (pthread_create(&thread, nullptr, RunRoutine, threadReference) != 0) {
      delete threadReference;
      throw std::bad_alloc();
    }
    m_threads.push_back(Entry{thread, std::move(routine)});
  }

  // At exit: a routine that ends within the grace period is joined with its thread; one still
  // running after it (a program that is not yet done) is let go.
  ~BackgroundThreadList() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto deadline = std::chrono::steady_clock::now() + kGraceAtExit;
    for (Entry& entry : m_threads) {
      std::unique_lock<std::mutex> wait(entry.routine->mutex);
      const bool done = entry.routine->ended.wait_until(wait, deadline, [&entry] { return entry.routine->done; });
      wait.unlock();
      if (done) {
        pthread_join(entry.thread, nullptr);
      } else {
        pthread_detach(entry.thread);
      }
    }
  }

  static BackgroundThreadList& List() {
    static BackgroundThreadList list;
    return list;
  }

 private:
  static constexpr std::chrono::seconds kGraceAtExit{2};

  struct Entry {
    pthread_t thread;
    std::shared_ptr<Routine> routine;
  };

  void JoinEndedLocked() {
    for (auto at = m_threads.begin(); at != m_threads.end();) {
      bool done = false;
      {
        std::lock_guard<std::mutex> lock(at->routine->mutex);
        done = at->routine->done;
      }
      if (!done) {
        ++at;
        continue;
      }
      pthread_join(at->thread, nullptr);
      at = m_threads.erase(at);
    }
  }

  std::mutex m_mutex;
  std::list<Entry> m_threads;
};

}  // namespace

void StartBackgroundThread(std::function<void()> routine) { BackgroundThreadList::List().Start(std::move(routine)); }

}  // namespace standin
