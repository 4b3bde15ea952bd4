#pragma once

#include <string>

// The player's own directory for what Vantor keeps between runs, its session
// records: $XDG_STATE_HOME/vantor, by default ~/.local/state/vantor (on
// Windows %LOCALAPPDATA%\Vantor), made if it is missing. Gives 0, or the
// platform's error number when it cannot be had; `directory` then names
// where it was looked for, or is empty when not even that is known (no home
// directory).
int SessionStateDirectory(std::string& directory);

// A name for the directory at `path` that every path reaching it shares,
// through links and mounts, other drive letters and short names: its device
// and inode (on Windows its volume serial number and file ID), in hex. Empty
// when the directory cannot be asked (it does not exist, say). Needs no
// right to list the directory.
std::string DirectoryIdentityKey(const std::string& path);
