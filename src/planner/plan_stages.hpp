// The goals of the planner's stages, one type for each kind of stage, each
// with its estimate, its test of the move that reaches it and its say over
// the moves on the way, for the stage's search (plan_search.hpp):
//
// - step_goal: the capture or promotion that turns the board's capture_state
//   into the next one of the capture sequence. On the way to it no other
//   capture or promotion is made, as each would change the state for good
//   (no move undoes a capture or a promotion) and leave the sequence.
// - piece_capture_goal: one of the captures the sequence leaves to pieces,
//   made after its steps, on the same terms.
// - home_goal: the target itself, with the state as the target's, so the
//   stage makes neither a capture nor a promotion.
// - placing_goal: a pair of the target's men on their squares, for where
//   the home stage stalls, on the same terms.
#pragma once

#include "planner/home_goal.hpp"
#include "planner/piece_capture_goal.hpp"
#include "planner/placing_goal.hpp"
#include "planner/stage_rules.hpp"
#include "planner/step_goal.hpp"
