#include "app/progress_delay.h"

#include <string>

#include "platform/environment.h"

std::chrono::milliseconds ProgressDelay() {
  std::string text;
  if (EnvironmentValue("VANTOR_PROGRESS_DELAY_MS", text) && !text.empty() && text.size() <= 9 &&
      text.find_first_not_of("0123456789") == std::string::npos)
    return std::chrono::milliseconds(std::stol(text));
  return std::chrono::seconds(1);
}
