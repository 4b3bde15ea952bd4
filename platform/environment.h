#pragma once

#include <string>

// The value of the launcher's environment variable `name` in `value`, as
// UTF-8; false when it is not defined.
bool EnvironmentValue(const std::string& name, std::string& value);
