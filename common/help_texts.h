// The pages of the module's help, by help context, and the address of the instructions on the web.
// The preparation dialog asks for context 8; the preview of the printed form and the viewer for
// kPreviewHelpContext.
#pragma once

#include <string>

namespace common {

inline constexpr int kConditionsHelpContext = 8;
inline constexpr int kPreviewHelpContext = 20;

// The site that keeps the module's instructions.
inline constexpr const char* kInstructionHost = "www.zovizezu.ru";

// "https://", the host, "/instructions/info.php?id=10".
std::string InstructionAddress();

// The title of a help page; empty for a context without a page.
std::string HelpPageTitle(int context);

// The page as HTML (UTF-8); empty for a context without a page.
std::string HelpPageHtml(int context);

}  // namespace common
