// What a command prints on its standard output, for checks made with other programs
// (the Perl XBase module, pdftotext).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace testsupport {

inline std::string CommandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  return out;
}

// The text of a PDF file as pdftotext lays it out.
inline std::string PdfText(const std::string& pdf) {
  return CommandOutput("pdftotext -layout '" + pdf + "' -");
}

}  // namespace testsupport
