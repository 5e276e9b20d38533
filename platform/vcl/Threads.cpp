// Threads and the hand-over of calls to the main thread.
#include "platform/vcl/Threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include "platform/vcl/QtBridge.h"

namespace {

// Both the queue and a waiting caller hold the call through a shared pointer, so it outlives
// whichever lets go first. The flag wait decides whether an exception is kept for the caller or
// dropped.
struct SyncCall {
  std::function<void()> method;
  bool wait = false;
  bool done = false;
  std::exception_ptr error;
};

// One lock guards the calls and their done flags. The single signal serves callers blocked in
// Synchronize and a main thread in WaitFor alike, so it is raised with notify_all.
struct SyncQueue {
  std::mutex lock;
  std::condition_variable doneSignal;
  std::deque<std::shared_ptr<SyncCall>> calls;
};

SyncQueue& queue() {
  static SyncQueue q;
  return q;
}

std::thread::id& mainThreadId() {
  // The first thread to get here counts as the main thread until SetMainThread says otherwise.
  static std::thread::id id = std::this_thread::get_id();
  return id;
}

// Wakes the main thread's event loop to serve the queue.
void wakeMain() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object the call stays queued until something else runs
  // CheckSynchronize, such as WaitFor on the main thread.
  if (!app) return;
  QMetaObject::invokeMethod(app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
}

int niceOf(TThreadPriority p) {
  switch (p) {
    case tpIdle: return 19;
    case tpLowest: return 10;
    case tpLower: return 5;
    case tpNormal: return 0;
    default: return 0;  // raising needs rights the program does not have
  }
}

}  // namespace

void SetMainThread() { mainThreadId() = std::this_thread::get_id(); }

bool TThread::IsMainThread() { return std::this_thread::get_id() == mainThreadId(); }

bool CheckSynchronize() {
  if (!TThread::IsMainThread()) return false;
  bool ran = false;
  for (;;) {
    std::shared_ptr<SyncCall> call;
    {
      // The lock covers only the removal. The call runs unlocked, so it may queue further calls
      // itself, and this same loop serves them too.
      std::lock_guard<std::mutex> guard(queue().lock);
      if (queue().calls.empty()) break;
      call = queue().calls.front();
      queue().calls.pop_front();
    }
    ran = true;
    try {
      call->method();
    } catch (...) {
      if (call->wait)
        call->error = std::current_exception();
    }
    {
      // Setting done under the lock keeps a waiter from missing the signal between its test and
      // its sleep. The error is stored before, so the waiter finds it complete.
      std::lock_guard<std::mutex> guard(queue().lock);
      call->done = true;
    }
    queue().doneSignal.notify_all();
  }
  return ran;
}

void TThread::Synchronize(const std::function<void()>& method) {
  if (IsMainThread()) {
    method();
    return;
  }
  auto call = std::make_shared<SyncCall>();
  call->method = method;
  call->wait = true;
  {
    std::lock_guard<std::mutex> guard(queue().lock);
    queue().calls.push_back(call);
  }
  wakeMain();
  std::unique_lock<std::mutex> lock(queue().lock);
  // If the main thread has already served the call, done is true and this returns without
  // sleeping.
  queue().doneSignal.wait(lock, [&] { return call->done; });
  if (call->error) std::rethrow_exception(call->error);
}

void TThread::Queue(const std::function<void()>& method) {
  auto call = std::make_shared<SyncCall>();
  call->method = method;
  {
    std::lock_guard<std::mutex> guard(queue().lock);
    queue().calls.push_back(call);
  }
  wakeMain();
}

TThread::TThread(bool CreateSuspended) {
  (void)mainThreadId();
  if (!CreateSuspended) Start();
}

TThread::~TThread() {
  if (FThread.joinable()) {
    if (FThread.get_id() == std::this_thread::get_id())
      FThread.detach();
    else
      WaitFor();
  }
}

void TThread::Start() {
  if (FStarted.exchange(true)) return;
  // A thread that frees itself may be gone before its creator goes on:
  // nothing of the object is touched once it runs.
  if (FreeOnTerminate) {
    std::thread([this] { Run(); }).detach();
    return;
  }
  FThread = std::thread([this] { Run(); });
}

void TThread::Run() {
  // The id exists only from here on. A priority set before the start was merely stored, and takes
  // effect now.
  FNativeId = static_cast<int>(::syscall(SYS_gettid));
  ApplyPriority();
  try {
    Execute();
  } catch (...) {
    // an exception ends the thread; it never leaves it
  }
  // Read before OnTerminate, so a handler that changes FreeOnTerminate no longer alters what
  // happens below.
  const bool freeSelf = FreeOnTerminate;
  if (OnTerminate) {
    try {
      Synchronize([this] { OnTerminate(this); });
    } catch (...) {
    }
  }
  FFinished = true;
  {
    // Wake a main thread that waits in WaitFor.
    std::lock_guard<std::mutex> guard(queue().lock);
  }
  queue().doneSignal.notify_all();
  if (freeSelf) delete this;
}

int TThread::WaitFor() {
  if (!FStarted) return ReturnValue;
  if (FThread.get_id() == std::this_thread::get_id()) return ReturnValue;
  if (IsMainThread()) {
    while (!FFinished) {
      if (!CheckSynchronize()) {
        std::unique_lock<std::mutex> lock(queue().lock);
        // Synchronize posts an event but does not raise this signal when it adds a call. The 5 ms
        // limit therefore bounds how long such a call waits while the main thread is blocked here.
        queue().doneSignal.wait_for(lock, std::chrono::milliseconds(5),
                                    [&] { return FFinished.load() || !queue().calls.empty(); });
      }
    }
  }
  if (FThread.joinable()) FThread.join();
  return ReturnValue;
}

void TThread::SetPriority(TThreadPriority v) {
  FPriority = v;
  if (FNativeId) ApplyPriority();
}

void TThread::ApplyPriority() {
  const int id = FNativeId;
  if (!id) return;
  // On Linux the nice value of a thread id is the thread's own.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(id), niceOf(FPriority));
}

