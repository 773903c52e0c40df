#include "results_iterator.hpp"

#include "python_errors.hpp"

namespace wendle {

namespace py = pybind11;

namespace {

struct results_object {
  PyObject_HEAD many_results* results; // owned; freed with the object
};

PyObject* results_type = nullptr;

many_results* results_of(PyObject* self) {
  return reinterpret_cast<results_object*>(self)->results;
}

void free_results(PyObject* self) {
  PyObject_GC_UnTrack(self);
  delete results_of(self);
  PyTypeObject* const type = Py_TYPE(self);
  PyObject_GC_Del(self);
  Py_DECREF(type);
}

// The iterable, and whatever its positions hold, can lead back to the
// results (a generator method of the object that keeps them, for one),
// so the results take part in Python's cycle collection.
int visit_results(PyObject* self, visitproc visit, void* arg) {
  Py_VISIT(Py_TYPE(self));
  return results_of(self)->visit_objects(visit, arg);
}

int clear_results(PyObject* self) {
  results_of(self)->release();
  return 0;
}

// NULL with no error set is the end; an error set is raised in its place.
PyObject* next_result(PyObject* self) {
  try {
    return results_of(self)->next().release().ptr();
  } catch (...) {
    set_python_error();
  }
  return nullptr;
}

} // namespace

void add_results_type(py::module_& module) {
  static PyType_Slot slots[] = {
      {Py_tp_dealloc, reinterpret_cast<void*>(&free_results)},
      {Py_tp_iter, reinterpret_cast<void*>(&PyObject_SelfIter)},
      {Py_tp_iternext, reinterpret_cast<void*>(&next_result)},
      {Py_tp_traverse, reinterpret_cast<void*>(&visit_results)},
      {Py_tp_clear, reinterpret_cast<void*>(&clear_results)},
      {0, nullptr},
  };
  // Made only by analyse_many: one made from Python would have no results.
  static PyType_Spec layout = {"wendle._Results", sizeof(results_object), 0,
                               Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC |
                                   Py_TPFLAGS_DISALLOW_INSTANTIATION,
                               slots};
  results_type = PyType_FromSpec(&layout);
  if (results_type == nullptr) {
    throw py::error_already_set();
  }
  module.add_object("_Results", results_type);
}

py::object results_iterator(std::unique_ptr<many_results> results) {
  auto* const made = PyObject_GC_New(
      results_object, reinterpret_cast<PyTypeObject*>(results_type));
  if (made == nullptr) {
    throw py::error_already_set();
  }
  made->results = results.release();
  PyObject_GC_Track(made);
  return py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(made));
}

} // namespace wendle
