// The stack the program's work runs on: a thread of its own whose stack
// size the program sets, not the process's limit (ulimit -s), which sizes
// the main thread's stack and every thread's default. The searches keep
// their working state on the stack (the capture search its arena and the
// steps known to lead nowhere, the proof-game search its own), so that no
// position costs a heap allocation: some 1.7 MB at the deepest, and a limit
// below that would end the program with SIGSEGV.
#pragma once

#include <cstddef>

namespace wendle {

// Each thread of the program's own: room for the deepest analysis and
// proof-game search four times over. The stack is reserved, not used: the
// pages the work never touches cost nothing.
inline constexpr std::size_t thread_stack_bytes = std::size_t{8} << 20U;

// work(argc, argv) on a thread with thread_stack_bytes of stack, and its
// result; on the calling thread when no such thread can be started.
int run_on_own_stack(int (*work)(int, char const* const*), int argc,
                     char const* const* argv);

} // namespace wendle
