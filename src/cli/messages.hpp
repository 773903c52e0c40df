// How the program says that it failed: one line "wendle: ..." on standard
// error, and status 255 (the eight-square form's -1, as a shell sees it),
// which the caller returns from main.
#pragma once

#include <initializer_list>
#include <string_view>

namespace wendle {

inline constexpr int failure_status = 255;

// "wendle: " and the parts, on one line; a line longer than 1 KiB is cut.
// Parts that come from outside (arguments, file names) are escaped by the
// caller. Returns failure_status.
int refuse(std::initializer_list<std::string_view> parts);

enum class file_failure : bool { open, read };

// "wendle: cannot open NAME: No such file or directory": what failed, the
// file's name (escaped here) and the errno it failed with.
int refuse_file(file_failure what, std::string_view name, int error);

// A command line that cannot be read: its message, and where to look.
int refuse_usage(std::string_view message);

// Output that could not be written must not end as a success; standard
// error is the one place left to say so. Returns failure_status.
int fail_to_write();

} // namespace wendle
