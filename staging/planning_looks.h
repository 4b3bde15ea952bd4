#pragma once

#include <cstddef>
#include <string>

#include "staging/staging_watch.h"

// Counts the looks at the disk that planning takes, for a watch that shows
// them; a stop asked of the watch ends the looking.
class PlanningLooks {
 public:
  // `watch` may be null: then nothing is told and nothing stops.
  PlanningLooks(StagingWatch* watch, size_t files) : m_watch(watch), m_total(2 * files) {}

  // Whether planning goes on: false once a stop was asked for.
  bool GoOn() const { return m_watch == nullptr || !m_watch->StopRequested(); }

  void Looked(const std::string& path) {
    if (m_watch != nullptr) m_watch->AfterLook({path, ++m_done, m_total});
  }

 private:
  StagingWatch* m_watch;
  size_t m_total;
  size_t m_done = 0;
};
