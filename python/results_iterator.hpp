// The Python type of what analyse_many returns: an iterator whose
// __next__ is a C slot, since a call through the binding layer for every
// position costs about as much as the smaller dicts.
#pragma once

#include "many_results.hpp"

#include <pybind11/pybind11.h>

#include <memory>

namespace wendle {

// Made once, when the module is.
void add_results_type(pybind11::module_& module);

pybind11::object results_iterator(std::unique_ptr<many_results> results);

} // namespace wendle
