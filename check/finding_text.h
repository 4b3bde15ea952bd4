#pragma once

#include <string>

#include "check/check_report.h"

// A finding in plain words, for people.
std::string DescribeFinding(const StepNote& note);
// "move 2", "copy 1": the step as the script's own list numbers it, from 1.
std::string DescribeStep(StepMethod method, int index);
