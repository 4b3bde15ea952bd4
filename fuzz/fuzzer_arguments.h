#pragma once

// An input runs inside the fuzzer's scratch directory, so a crash or timeout
// report written while it runs would land there: the paths such reports go
// to (-artifact_prefix=, -exact_artifact_path=) are made absolute against the
// directory the fuzzer was started in, and reports go to that directory when
// no -artifact_prefix= is given. Call from LLVMFuzzerInitialize; the new
// argument vector lives until exit.
void MakeArtifactPathsAbsolute(int* argc, char*** argv);
