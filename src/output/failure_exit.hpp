// How the program ends when it fails: one line on standard error and
// status 255 (the eight-square form's -1, as a shell sees it).
#pragma once

#include <initializer_list>
#include <string_view>

inline constexpr int failure_status = 255;

// "wendle: " and the parts, on one line; a line longer than 1 KiB is cut.
[[noreturn]] void refuse(std::initializer_list<std::string_view> parts);

// Output that could not be written must not end as a success; standard
// error is the one place left to say so.
[[noreturn]] void fail_to_write();
