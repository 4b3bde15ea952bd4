#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, given nullopt, removes) one environment variable and puts back the
// previous state when it goes away.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value) : m_name(std::move(name)) {
    if (const char* previous = std::getenv(m_name.c_str())) m_previous = previous;
    Assign(m_name, value);
  }
  ~ScopedEnvironmentVariable() { Assign(m_name, m_previous); }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  static void Assign(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }

  std::string m_name;
  std::optional<std::string> m_previous;
};
