#include <malloc.h>

#include "platform/process_setup.h"

// A large script leaves millions of small blocks (its XML tree, its paths) to
// be freed. Kept in glibc's fast bins, they are all walked again the first
// time a larger block is asked for afterwards, which took a fifth of the
// planning time of a 100,000-file script; without fast bins each block is
// merged as it is freed.
ProcessSetUp::ProcessSetUp() { mallopt(M_MXFAST, 0); }

ProcessSetUp::~ProcessSetUp() = default;
