#!/usr/bin/env bash
# The includes point one way: app/ and the tools above script/, staging/ and
# launch/, those above platform/ and report/, which include nothing of the
# launcher's own. libxml2 stays inside script/, and only platform/ talks to
# the operating system. A new include that breaks this fails here, naming it.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"

failed=0
# forbid FOLDERS PATTERN WHY: no file in FOLDERS may include what PATTERN matches.
forbid() {
  local hits
  hits=$(grep -rnE "^#include [<\"]($2)" $1 --include='*.cpp' --include='*.h' 2>/dev/null)
  if [[ -n "$hits" ]]; then
    printf '%s\n%s\n\n' "$3:" "$hits"
    failed=1
  fi
}

forbid "report" "(app|check|launch|platform|script|staging)/" "report/ is a leaf"
forbid "platform" "(app|check|launch|script|staging)/" "platform/ includes only itself and report/"
forbid "script" "(app|check|launch|staging)/" "script/ sits below staging/, launch/ and app/"
forbid "staging launch" "(app|check)/" "staging/ and launch/ sit below app/ and the tools"
forbid "app staging launch check" "libxml/|script/xml_(tree|parsing)" "libxml2 stays inside script/"
forbid "app script staging launch report" \
  "unistd\.h|fcntl\.h|dirent\.h|spawn\.h|poll\.h|dlfcn\.h|signal\.h|csignal|sys/|windows\.h" \
  "only platform/ talks to the operating system"

[[ $failed -eq 0 ]] && echo "the includes point one way"
exit $failed
