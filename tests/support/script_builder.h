#pragma once

#include <string>

// Builders for the launcher scripts tests write. Every text they are given is
// escaped, so a path holding "&" or "<" reaches the launcher as written.

// Escapes text for use between XML tags or inside a double-quoted attribute.
std::string XmlText(const std::string& text);

// One `file` element: `method` "move" or "copy", each path with the base
// directory ("game" or "mod") it is written against.
std::string FileElement(const std::string& method, const std::string& srcDir, const std::string& src,
                        const std::string& destDir, const std::string& dest);

// A script with these game and mod directories, these `modes` (raw XML) and
// these `files` (raw XML, such as FileElement gives).
std::string ScriptWithFiles(const std::string& gameDir, const std::string& modDir, const std::string& files,
                            const std::string& modes = "<defaultmode>game</defaultmode>");
