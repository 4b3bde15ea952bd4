#pragma once

#include <string>
#include <vector>

// An absolute path split by the platform's rules: its volume and the
// components below the volume's root.
struct SplitPath {
  // "" on Linux, where there is one root; "C:" for a drive or "\\host" for
  // a network path on Windows.
  std::string volume;
  // In order, none empty; "." and ".." stay until the caller resolves them.
  std::vector<std::string> components;
  // Whether the text named a directory rather than a file: it had no
  // components of its own, ended with a separator, or ended with "." or "..".
  bool directory = false;
};

// Splits a path text from a launcher script, written for Windows, and makes
// it absolute. Both "\" and "/" separate in `text`. A relative text takes the
// components of `base`, a directory with or without a trailing separator, or
// of the current directory when `base` is empty; a base that is itself
// relative is taken against the current directory. On Windows a text that
// starts with two separators is a network path whose first component is the
// host; a drive ends at the first colon; a text with a drive but no separator
// after it (D:data) takes that drive's current directory when `base` is
// empty and the base's directories otherwise; a text that starts with a
// separator but has no drive takes only the base's drive. On Linux every
// separator-led text is absolute from "/", and in `base` and the current
// directory, already Linux paths, only "/" separates: a backslash there is
// part of a name, which keeps ResolvePath's own results usable as bases.
SplitPath AbsoluteSplitPath(const std::string& text, const std::string& base);

// The text of `path`: the volume, then each component after a separator;
// a directory, or a path with no components, ends with a separator. "/" on
// Linux, "\" on Windows.
std::string FullPathText(const SplitPath& path);

// `path` (absolute, as ResolvePath gives it) without the separators after
// its last name, by the platform's rules, so that a directory written with
// and without one is the same text; a path of one character stays.
std::string WithoutTrailingSeparators(std::string path);

// Whether `path` lies inside `directory` (both absolute, as ResolvePath gives
// them; separators after `directory` do not count): it starts with it and a
// separator by the platform's rules ("/" on Linux, where "\" belongs to a
// name; both on Windows).
bool IsInsideDirectory(const std::string& path, const std::string& directory);

// The separator of the platform's own paths, as ResolvePath writes them: "/"
// on Linux, "\" on Windows.
extern const char kPathSeparator;

// Whether a drive ("C:") is an ordinary directory name here: on Linux, where
// a script written for Windows then means another place than on Windows.
extern const bool kDrivesAreDirectoryNames;

// The key under which the file system knows the entry `path` (absolute, as
// ResolvePath gives it): without separators after it, and where the file
// system finds names without regard to letter case (Windows), with every "/"
// as "\" and ASCII letters in lower case. Two paths name one entry when
// their keys are equal, and what lies below a directory has a key that
// starts with the directory's key and kPathSeparator.
std::string EntryKey(const std::string& path);
// Whether EntryKey(path) is `path` itself, as for most paths on Linux.
bool EntryKeyIsPath(const std::string& path);
