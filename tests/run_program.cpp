#include "run_program.hpp"

#include "cli/run_wendle.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace wendle {

namespace {

void check(bool succeeded, char const* what) {
  if (!succeeded) {
    throw std::runtime_error(what);
  }
}

// Reads both pipes to their end; poll keeps a full stderr pipe from
// stalling the child while stdout is read.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&out, &err};
  int open_count = 2;
  std::array<char, 65536> buffer{};
  while (open_count > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      check(errno == EINTR, "poll");
      continue;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      ssize_t const got = read(fds[i].fd, buffer.data(), buffer.size());
      if (got > 0) {
        sinks[i]->append(buffer.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

// Both ends close on exec, so a spawned program keeps only what it dups.
std::array<int, 2> open_pipe() {
  std::array<int, 2> ends{};
  check(pipe2(ends.data(), O_CLOEXEC) == 0, "pipe");
  return ends;
}

int shell_status(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status)
                                : 128 + WTERMSIG(wait_status);
}

int wait_for(pid_t pid) {
  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0) {
    check(errno == EINTR, "waitpid");
  }
  return shell_status(wait_status);
}

} // namespace

program_run run_program(std::vector<std::string> const& arguments,
                        output_target target,
                        // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
                        std::string const& input, std::string const& limits) {
  std::vector<char*> argv;
  std::string name = "wendle";
  argv.push_back(name.data());
  std::vector<std::string> copies = arguments;
  std::transform(copies.begin(), copies.end(), std::back_inserter(argv),
                 [](std::string& argument) { return argument.data(); });
  argv.push_back(nullptr);

  std::array<int, 2> const out_pipe = open_pipe();
  std::array<int, 2> const err_pipe = open_pipe();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  switch (target) {
  case output_target::pipe:
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    break;
  case output_target::dev_full:
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    break;
  case output_target::closed:
    posix_spawn_file_actions_addclose(&actions, 1);
    break;
  case output_target::dev_full_line_buffered:
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    break;
  }
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);

  // Line-buffered output is asked of the program through stdbuf, which
  // execs it in place.
  std::string program = WENDLE_PROGRAM;
  char const* path = WENDLE_PROGRAM;
  if (target == output_target::dev_full_line_buffered) {
    static std::array<char, 7> stdbuf_name{"stdbuf"};
    static std::array<char, 4> line_mode{"-oL"};
    argv.front() = program.data();
    argv.insert(argv.begin(), {stdbuf_name.data(), line_mode.data()});
    path = "/usr/bin/stdbuf";
  }

  // The limits through a shell that sets them and execs the program in
  // its place, its arguments untouched as "$@".
  std::string shell_command = "ulimit " + limits + " && exec \"$0\" \"$@\"";
  if (!limits.empty() && target != output_target::dev_full_line_buffered) {
    static std::array<char, 3> shell_name{"sh"};
    static std::array<char, 3> command_flag{"-c"};
    argv.front() = program.data();
    argv.insert(argv.begin(),
                {shell_name.data(), command_flag.data(), shell_command.data()});
    path = "/bin/sh";
  }

  pid_t pid = 0;
  int const spawned =
      posix_spawn(&pid, path, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawned != 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    throw std::runtime_error("cannot start " WENDLE_PROGRAM);
  }

  program_run run;
  drain(out_pipe[0], err_pipe[0], run.out, run.err);
  run.status = wait_for(pid);
  return run;
}

program_run run_entry_point(std::vector<std::string> const& arguments) {
  // Each argument in a heap block of exactly its own size, as the kernel
  // lays them out: a read past an argument's end is then one the sanitizers
  // see, where a std::string's spare room would hide it.
  std::vector<std::unique_ptr<char[]>> blocks;
  std::vector<char const*> argv{"wendle"};
  for (std::string const& argument : arguments) {
    blocks.push_back(std::make_unique<char[]>(argument.size() + 1));
    std::copy(argument.begin(), argument.end(), blocks.back().get());
    argv.push_back(blocks.back().get());
  }
  argv.push_back(nullptr);

  std::array<int, 2> const out_pipe = open_pipe();
  std::array<int, 2> const err_pipe = open_pipe();
  // Nothing the test process has buffered may be written twice.
  check(std::fflush(nullptr) == 0, "fflush");
  pid_t const pid = fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    std::exit(run_wendle(static_cast<int>(argv.size()) - 1, argv.data()));
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  program_run run;
  drain(out_pipe[0], err_pipe[0], run.out, run.err);
  run.status = wait_for(pid);
  return run;
}

} // namespace wendle
