// The one value a position that verdicts gives: a wendle.Verdict, an
// IntFlag with a bit for each reason in the reports' order, UNDECIDED when
// a check ran out of work, ERROR for input that is not a FEN, and none for
// a position found possible. The values are made once each and shared, so
// that a result costs a reference and nothing more.
#pragma once

#include <wendle/analyse_position.hpp>

#include <pybind11/pybind11.h>

#include <cstdint>

namespace wendle {

inline constexpr unsigned undecided_flag = 1U << reason_count;
inline constexpr unsigned error_flag = undecided_flag << 1U;

// Makes wendle.Verdict in module, with enum.IntFlag's functional form, its
// members named after the reason codes (pawn-captures as PAWN_CAPTURES).
void add_verdict_type(pybind11::module_& module);

unsigned verdict_flags(position_analysis const& analysis);

// The Verdict of flags, a new reference.
pybind11::object verdict_value(unsigned flags);

} // namespace wendle
