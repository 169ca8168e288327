// DeziZA.exe: shows the prepared-report file named by its one argument in the preview window and
// ends when the window is closed. It wears the installation's skin and speaks Russian, as the
// payroll system's other windows do.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "common/appearance.h"
#include "common/appearance_settings.h"
#include "common/help.h"
#include "common/russian_texts.h"
#include "platform/paths.h"
#include "report_engine/frp_file.h"
#include "report_engine/preview_window.h"
#include "settings/settings_file.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  common::UseRussianTexts();
  if (argc != 2) {
    std::fprintf(stderr, "usage: DeziZA.exe <prepared report file>\n");
    return 2;
  }
  try {
    const std::string programDir = platform::ExecutableDir();
    common::ApplySkin(common::InstalledSkin(settings::GlobalSettings(programDir), programDir));
  } catch (const std::exception&) {
    // Without its settings the viewer still shows the report, in the platform's look.
  }
  report::PreparedReport prepared;
  try {
    prepared = report::LoadPrepared(argv[1]);
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("DeziZA"), QString::fromUtf8(error.what()));
    return 1;
  }
  report::PreviewOptions options;
  options.help = [] { common::ShowHelp(common::kPreviewHelpContext, nullptr); };
  options.title = QStringLiteral("Просмотр отчета");
  report::PreviewWindow window(std::move(prepared), options);
  window.exec();
  return 0;
}
