// Whether the library's own windows can be shown: the program must run a Qt application, and a
// display that someone can answer (Qt's offscreen platform has none).
#pragma once

namespace payroll {

bool CanShowWindows();

}  // namespace payroll
