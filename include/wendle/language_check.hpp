// The C++ the library's headers are written in: C++20 (constexpr
// algorithms, <bit>, designated initialisers). Each installed header
// includes this first, so that an older standard stops at one message
// rather than at the first of many inside the library.
#pragma once

// MSVC keeps __cplusplus at 199711L unless told otherwise; _MSVC_LANG is
// its true standard.
#if defined(_MSVC_LANG) ? _MSVC_LANG < 202002L : __cplusplus < 202002L
#error                                                                         \
    "the wendle headers need C++20: compile with -std=c++20 (or link the CMake target wendle::wendle, which asks for it)"
// A missing header is a fatal error: the compiler stops here, and reports
// nothing of the library's code that would follow.
#include "wendle/needs-cxx20"
#endif
