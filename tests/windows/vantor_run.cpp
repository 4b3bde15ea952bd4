#include "tests/windows/vantor_run.h"

#include <sstream>

#include "platform/wide_text_windows.h"

namespace {

// Undoes the probe's escaping of line breaks, tabs and backslashes.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
  }
  return out;
}

std::vector<SeenDialog> ParseDialogRecord(const std::string& record) {
  std::vector<SeenDialog> dialogs;
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    // The probe writes in text mode: lines end in CR LF on Windows.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto field = [&line](const char* name, std::string& into) {
      const std::string prefix = std::string(name) + ": ";
      if (line.rfind(prefix, 0) != 0) return false;
      into = Unescaped(line.substr(prefix.size()));
      return true;
    };
    std::string row;
    if (line == "box" || line == "dialog") {
      dialogs.emplace_back();
      dialogs.back().isMessageBox = line == "box";
    } else if (dialogs.empty() || line == "end") {
      continue;
    } else if (field("row", row)) {
      dialogs.back().rows.push_back(row);
    } else {
      field("title", dialogs.back().title) || field("icon", dialogs.back().icon) ||
          field("message", dialogs.back().message);
    }
  }
  return dialogs;
}

// Sets the variables for the child to inherit, and takes them back.
class InheritedVariables {
 public:
  explicit InheritedVariables(const std::map<std::wstring, std::string>& env) : m_env(env) {
    for (const auto& [name, value] : m_env) SetEnvironmentVariableW(name.c_str(), WideFromUtf8(value).c_str());
  }
  ~InheritedVariables() {
    for (const auto& entry : m_env) SetEnvironmentVariableW(entry.first.c_str(), nullptr);
  }

 private:
  const std::map<std::wstring, std::string>& m_env;
};

}  // namespace

VantorProcess::VantorProcess(const VantorRun& run) {
  std::map<std::wstring, std::string> env = run.env;
  env[L"VANTOR_DIALOG_RECORD"] = m_records / "dialogs.txt";
  const InheritedVariables inherited(env);
  // Appended piece by piece: GCC 12 sees a false overlap in "\"" + path.
  std::string line = "\"";
  line.append(ProbePath()).append("\"").append(run.arguments);
  std::wstring commandLine = WideFromUtf8(line);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  const std::wstring directory = WideFromUtf8(run.directory);
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &m_process))
    m_process = {};
}

VantorProcess::~VantorProcess() {
  if (!Started()) return;
  TerminateProcess(m_process.hProcess, 1);
  WaitForSingleObject(m_process.hProcess, 10000);
  CloseHandle(m_process.hThread);
  CloseHandle(m_process.hProcess);
}

VantorOutcome VantorProcess::Finish(DWORD milliseconds) {
  VantorOutcome outcome;
  if (!Started()) return outcome;
  outcome.ended = WaitForSingleObject(m_process.hProcess, milliseconds) == WAIT_OBJECT_0;
  if (outcome.ended) GetExitCodeProcess(m_process.hProcess, &outcome.exitCode);
  outcome.dialogs = ParseDialogRecord(ReadFileText(m_records / "dialogs.txt"));
  return outcome;
}

VantorOutcome RunVantor(const VantorRun& run) { return VantorProcess(run).Finish(); }

std::string ProbePath() { return ProgramDirectory() + "\\probe\\vantor.exe"; }
std::string TestGamePath() { return ProgramDirectory() + "\\test_game.exe"; }
std::string TestWindowedGamePath() { return ProgramDirectory() + "\\test_windowed_game.exe"; }

bool HaveDisplay() { return GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) != 0; }

std::string AwaitFileText(const std::string& path, DWORD milliseconds) {
  std::string text;
  for (DWORD waited = 0; (text = ReadFileText(path)).empty() && waited < milliseconds; waited += 50) Sleep(50);
  return text;
}
