#include "tests/support/script_builder.h"

std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

std::string FileElement(const std::string& method, const std::string& srcDir, const std::string& src,
                        const std::string& destDir, const std::string& dest) {
  return "<file method=\"" + XmlText(method) + "\"><src dir=\"" + XmlText(srcDir) + "\">" + XmlText(src) +
         "</src><dest dir=\"" + XmlText(destDir) + "\">" + XmlText(dest) + "</dest></file>";
}

std::string ScriptWithFiles(const std::string& gameDir, const std::string& modDir, const std::string& files,
                            const std::string& modes) {
  return "<launcherscript><gamedir>" + XmlText(gameDir) + "</gamedir><moddir>" + XmlText(modDir) + "</moddir><modes>" +
         modes + "</modes><files>" + files + "</files></launcherscript>";
}
