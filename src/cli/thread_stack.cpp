#include "cli/thread_stack.hpp"

#include <pthread.h>

namespace wendle {

namespace {

struct stack_call {
  int (*work)(int, char const* const*);
  int argc;
  char const* const* argv;
  int result;
};

void* run_call(void* call) {
  auto& made = *static_cast<stack_call*>(call);
  made.result = made.work(made.argc, made.argv);
  return nullptr;
}

} // namespace

int run_on_own_stack(int (*work)(int, char const* const*), int argc,
                     char const* const* argv) {
  stack_call call{work, argc, argv, 0};
  pthread_attr_t attributes{};
  pthread_t thread{};
  bool started = pthread_attr_init(&attributes) == 0;
  if (started) {
    started = pthread_attr_setstacksize(&attributes, thread_stack_bytes) == 0 &&
              pthread_create(&thread, &attributes, &run_call, &call) == 0;
    pthread_attr_destroy(&attributes);
  }
  // Without a thread (no memory left to map its stack) the work still
  // runs, with the stack the process has.
  if (!started) {
    return work(argc, argv);
  }
  pthread_join(thread, nullptr);
  return call.result;
}

} // namespace wendle
