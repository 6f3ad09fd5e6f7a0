#pragma once
// A thread with a stack of a given size, for the searches: std::thread takes the system's
// default (8 MiB on Linux), and a search of thousands of lines keeps tens of KiB on the
// stack at every depth of a game that may last a thousand moves.

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace vexa {

class TSearchThread {
public:
  // Starts work on a thread whose stack holds stackBytes. Throws std::system_error when
  // no thread can be made.
  TSearchThread(size_t stackBytes, std::function<void()> work);
  // Joins the thread if Join was not called.
  ~TSearchThread();
  TSearchThread(const TSearchThread&) = delete;
  TSearchThread& operator=(const TSearchThread&) = delete;

  void Join();

private:
  std::function<void()> Work;
  pthread_t Thread{};
  bool Joined = false;

  static void* Run(void* self);
};

}  // namespace vexa
