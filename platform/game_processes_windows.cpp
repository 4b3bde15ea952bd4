#include "platform/game_processes_windows.h"

#include "platform/wide_text_windows.h"

namespace {

// The file name of a process's program, or "" when the process cannot be
// asked (it has ended meanwhile, or belongs to another user).
std::string ProgramName(DWORD processId) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return "";
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  const bool named = QueryFullProcessImageNameW(process, 0, path.data(), &size);
  CloseHandle(process);
  if (!named) return "";
  path.resize(size);
  return Utf8FromWide(path.substr(path.find_last_of(L"\\/") + 1));
}

bool StillRuns(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

}  // namespace

// A process that asks to leave the job (CREATE_BREAKAWAY_FROM_JOB, as some
// browsers' helpers do) may: refused, it would not start at all. Nothing
// ends with the job's handle: the game outlives a launcher that is killed.
GameProcesses::GameProcesses() : m_job(CreateJobObjectW(nullptr, nullptr)) {
  if (m_job == nullptr) return;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
  SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

GameProcesses::~GameProcesses() {
  if (m_job != nullptr) CloseHandle(m_job);
}

void GameProcesses::Take(HANDLE process, DWORD processId) {
  m_process = process;
  m_processId = processId;
  m_inJob = m_job != nullptr && AssignProcessToJobObject(m_job, process);
}

std::vector<RunningProgram> GameProcesses::Running() const {
  std::vector<RunningProgram> programs;
  if (!m_inJob) {
    if (m_process != nullptr && StillRuns(m_process)) programs.push_back({m_processId, ProgramName(m_processId)});
    return programs;
  }
  // Room for many; a job that holds more is read again with room for all.
  std::vector<char> storage(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) + 1024 * sizeof(ULONG_PTR));
  for (;;) {
    auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(storage.data());
    const bool read = QueryInformationJobObject(m_job, JobObjectBasicProcessIdList, list,
                                                static_cast<DWORD>(storage.size()), nullptr);
    if (!read && GetLastError() == ERROR_MORE_DATA &&
        list->NumberOfAssignedProcesses > list->NumberOfProcessIdsInList) {
      storage.resize(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) + list->NumberOfAssignedProcesses * sizeof(ULONG_PTR) * 2);
      continue;
    }
    if (!read) return programs;
    for (DWORD i = 0; i < list->NumberOfProcessIdsInList; ++i) {
      const auto id = static_cast<DWORD>(list->ProcessIdList[i]);
      const std::string name = ProgramName(id);
      // The host of a console program's window, which the system starts in
      // the program's job and ends with the last program it serves: waited
      // for (AllEnded), but not the game's.
      if (_stricmp(name.c_str(), "conhost.exe") != 0) programs.push_back({id, name});
    }
    return programs;
  }
}

bool GameProcesses::AllEnded() const {
  if (!m_inJob) return m_process == nullptr || !StillRuns(m_process);
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
  if (!QueryInformationJobObject(m_job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr))
    return !StillRuns(m_process);
  return accounting.ActiveProcesses == 0;
}

int GameProcesses::EndAll(UINT exitCode) {
  const bool ended = m_inJob ? TerminateJobObject(m_job, exitCode) : TerminateProcess(m_process, exitCode);
  return ended ? 0 : static_cast<int>(GetLastError());
}
