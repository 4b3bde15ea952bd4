#pragma once

#include <utility>
#include <vector>

// Makes an object that lives until the process ends and is never destroyed.
// A check reads the script's tree, the disk and a simulation of every step
// into large tables of small blocks, and ends as soon as it has reported:
// the system frees a process's memory at once, where destroying the tables
// block by block took a sixth of the check of a 10,000-file mod. Only for
// objects whose destructors release nothing but memory.
template <typename T, typename... Arguments>
T& KeptUntilExit(Arguments&&... arguments) {
  // Held from a pointer that is never freed either, so that a leak checker
  // finds every kept object still reachable at exit.
  static auto* const kept = new std::vector<const void*>;
  T* object = new T(std::forward<Arguments>(arguments)...);
  kept->push_back(object);
  return *object;
}
