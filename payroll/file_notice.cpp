#include "payroll/file_notice.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <cstdio>

#include "payroll/windows.h"
#include "platform/paths.h"

namespace payroll {
namespace {

// The program gives its Windows-style name; the person needs the file system's.
std::string NativeName(const std::string& path) {
  return platform::ToNativePath(path).string();
}

void PrintNotice(const std::string& path) {
  std::string line = "Файл для банка: " + NativeName(path) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void OpenFolderOf(const std::string& path) {
  std::filesystem::path folder = platform::ToNativePath(path).parent_path();
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

}  // namespace

void AnnounceBankFile(const std::string& path) {
  if (!CanShowWindows()) {
    PrintNotice(path);
    return;
  }
  QMessageBox box(QMessageBox::Information, QStringLiteral("Файл для банка"),
                  QStringLiteral("Создан файл для банка:\n%1\n\nОткрыть папку с файлом?")
                      .arg(QString::fromStdString(NativeName(path))),
                  QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::No);
  if (box.exec() == QMessageBox::Yes) OpenFolderOf(path);
}

}  // namespace payroll
