// The notice that the file for the bank was created: a window with what the bank's intake check
// found in it, in a list the accountant can copy, and the offer to open its folder; or one line on
// standard output where no window could be answered (whoever runs the program without windows
// prints the findings himself).
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace payroll {

// path: the full name of the file, as the program writes it; findings: one a line, none for a
// file that passed the check, nothing at all for a file that was not checked.
void AnnounceBankFile(const std::string& path,
                      const std::optional<std::vector<std::string>>& findings);

// The findings as the program hands them over, "\n" between them; empty lines are dropped.
std::vector<std::string> FindingsOfText(const std::string& text);

// "Файл для банка": the file, the count of findings and their list (for a checked file), a button
// that copies them (the chosen ones, or all when none is chosen), and Yes and No to opening the
// folder.
class FileNoticeDialog : public QDialog {
 public:
  FileNoticeDialog(const std::string& nativePath,
                   const std::optional<std::vector<std::string>>& findings,
                   QWidget* parent = nullptr);

  QListWidget* FindingList() const { return list_; }
  QPushButton* CopyButton() const { return copy_; }
  // Puts the findings on the clipboard, one a line.
  void CopyFindings() const;

 private:
  QListWidget* list_ = nullptr;
  QPushButton* copy_ = nullptr;
};

}  // namespace payroll
