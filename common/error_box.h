// The box that ends a run after an error: a critical icon, what went wrong in the person's words,
// OK, and a "Подробнее" button that shows the technical detail beneath. Needs a QApplication.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace common {

inline constexpr const char* kDetailsButtonText = "Подробнее";

std::unique_ptr<QDialog> MakeErrorBox(const std::string& caption, const std::string& summary,
                                      const std::string& details, QWidget* parent = nullptr);

}  // namespace common
