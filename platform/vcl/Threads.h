// Threads in the VCL's shape: TThread runs Execute on a thread of its own;
// Synchronize runs a call on the main thread (through the event queue) and
// waits for it. A main thread that waits for a thread (WaitFor) keeps
// serving the thread's Synchronize calls, so the two never deadlock. No
// widget may be touched off the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/vcl/System.h"

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread {
 public:
  // A thread created suspended starts with Start (or Resume).
  explicit TThread(bool CreateSuspended);
  // Waits for the thread (Terminate is not called for it).
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  void Resume() { Start(); }
  // Asks Execute to stop (it reads Terminated).
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  bool Started() const { return FStarted; }
  bool Finished() const { return FFinished; }
  // Waits until Execute has returned; answers ReturnValue. On the main
  // thread the thread's Synchronize calls are served meanwhile.
  int WaitFor();
  // Best effort: below normal lowers the thread's scheduling priority.
  TThreadPriority Priority() const { return FPriority; }
  void SetPriority(TThreadPriority v);
  // The object frees itself once Execute (and OnTerminate) are done.
  bool FreeOnTerminate = false;
  // Runs on the main thread after Execute.
  std::function<void(TThread*)> OnTerminate;
  int ReturnValue = 0;
  // Whether the calling thread is the program's main thread.
  static bool IsMainThread();
  // Runs the call on the main thread and waits for it; on the main thread
  // it runs at once. An exception of the call is raised again here.
  static void Synchronize(const std::function<void()>& method);
  // Runs the call on the main thread later, without waiting.
  static void Queue(const std::function<void()>& method);

 protected:
  virtual void Execute() = 0;

 private:
  void Run();
  void ApplyPriority();

  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FStarted{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FPriorityApplied{false};
  std::atomic<int> FNativeId{0};
  TThreadPriority FPriority = tpNormal;
};

// Runs the Synchronize calls waiting now (main thread only); answers
// whether any ran.
bool CheckSynchronize();
// Marks the calling thread as the main thread (done by the first call of
// the layer; tests need not call it).
void SetMainThread();
