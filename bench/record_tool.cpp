// What the session's record costs, through the launcher's own library:
//   vantor_record_tool SCRIPT STATE-DIR [RUNS]
// builds the plan of SCRIPT as the launcher does (in the current directory),
// then, RUNS times (default 5), works out the session (every step's names on
// disk and what stood at each path before), writes the record's text, and
// writes the record into STATE-DIR as the launcher does, flushed to the disk
// with its directory, then removes it. Prints the number of steps, the
// record's size and the median seconds of each part. Exit status 0 when
// every part worked, 1 otherwise, 2 on a wrong command line.

#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/held_record.h"
#include "platform/process_setup.h"
#include "script/launcher_script.h"
#include "script/script_paths.h"
#include "script/xml_library.h"
#include "staging/session_plan.h"
#include "staging/session_record.h"
#include "staging/staging_plan.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Timings {
  std::vector<double> session, text, write;
  size_t steps = 0, bytes = 0;
};

// One run: a fresh name cache, as each launcher has.
bool TimeOnce(const ScriptDocument& document, const std::string& stateDirectory, int run, Timings& timings) {
  DiskNameCache names;
  ScriptDirectories directories(document.get(), names);
  FileList moves, copies;
  BuildStagingPlan(document.get(), directories, names, moves, copies);
  Clock::time_point start = Clock::now();
  SessionRecord record;
  record.plan = PlanSession(moves, copies, names);
  timings.session.push_back(Seconds(start));
  start = Clock::now();
  const std::string text = RecordText(record);
  timings.text.push_back(Seconds(start));
  start = Clock::now();
  HeldRecord held;
  const int error = held.Write(stateDirectory + "/bench-" + std::to_string(run) + kRecordSuffix, text);
  if (error == 0) held.Remove();
  timings.write.push_back(Seconds(start));
  timings.steps = record.plan.moves.size() + record.plan.copies.size();
  timings.bytes = text.size();
  return error == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s SCRIPT STATE-DIR [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;
  const ProcessSetUp setUp;  // as the launcher's own process
  wxInitializer toolkit;     // the error log only
  if (!toolkit.IsOk()) return 1;
  wxLog::SetActiveTarget(new wxLogStderr);
  InitXmlLibrary();
  ScriptDocument document;
  if (!CheckWorkingDirectory() || !LoadScript(argv[1], document)) return 1;
  Timings timings;
  for (int run = 0; run < runs; ++run)
    if (!TimeOnce(document, argv[2], run, timings)) {
      std::fprintf(stderr, "could not write a record in %s\n", argv[2]);
      return 1;
    }
  std::printf("%zu steps, record %zu bytes; session %.6f s, text %.6f s, write and flush %.6f s\n", timings.steps,
              timings.bytes, Median(timings.session), Median(timings.text), Median(timings.write));
  return 0;
}
