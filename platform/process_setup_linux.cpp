#include "platform/process_setup.h"

ProcessSetUp::ProcessSetUp() = default;
ProcessSetUp::~ProcessSetUp() = default;
