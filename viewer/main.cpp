// DeziZA.exe: shows the prepared-report file named by its one argument in the preview window and
// ends when the window is closed.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "report_engine/frp_file.h"
#include "report_engine/preview_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: DeziZA.exe <prepared report file>\n");
    return 2;
  }
  report::PreparedReport prepared;
  try {
    prepared = report::LoadPrepared(argv[1]);
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("DeziZA"), QString::fromUtf8(error.what()));
    return 1;
  }
  report::PreviewWindow window(std::move(prepared), report::PreviewOptions{});
  window.exec();
  return 0;
}
