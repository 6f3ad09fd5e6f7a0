/*
 * Runs a stored function on a pthread with a chosen stack size; the thread reaches the object by
 * bare pointer, so destruction joins it first.
 */
#include "solver/SearchThread.h"

#include <system_error>

namespace vexa {

TSearchThread::TSearchThread(size_t stackBytes, std::function<void()> work) : Work(std::move(work)) {
  pthread_attr_t attributes;
  int error = pthread_attr_init(&attributes);
  if (error == 0) error = pthread_attr_setstacksize(&attributes, stackBytes);
  if (error == 0) error = pthread_create(&Thread, &attributes, &TSearchThread::Run, this);
  pthread_attr_destroy(&attributes);
  if (error != 0) throw std::system_error(error, std::generic_category(), "cannot start a search thread");
}

TSearchThread::~TSearchThread() { Join(); }

void TSearchThread::Join() {
  // Joining a pthread twice is undefined, so the flag lets the destructor follow an explicit Join.
  if (Joined) return;
  pthread_join(Thread, nullptr);
  Joined = true;
}

void* TSearchThread::Run(void* self) {
  static_cast<TSearchThread*>(self)->Work();
  return nullptr;
}

}  // namespace vexa
