#pragma once

#include "check/check_report.h"
#include "staging/file_pair.h"

// Recognises what a killed session left behind, from the plan and the disk
// alone. Steps are judged newest first, as the roll-back would undo them: a
// copy is done when its destination holds exactly its source's bytes; with
// the done copies set aside, a move is done when its source is missing and its
// destination exists, each done move being put back before the older ones are
// judged. Only done steps that form a prefix of the apply order (the first k
// moves, then, once every move is done, the first j copies) count as
// leftovers. A state where no step is done but some step's files were
// touched is not recognised either. Reads the disk, changes nothing.
LeftoverReport JudgeLeftovers(const FileList& moves, const FileList& copies);

// True when both are regular files with the same bytes.
bool SameContent(const std::string& first, const std::string& second);
