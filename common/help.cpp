/*
 * Builds and shows the help window of a context, binds F1 to a help request, and runs the
 * ask-then-open step of the instruction link. The question and the opener are passed in, so AskDlg
 * and the desktop can be replaced.
 */
#include "common/help.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QShortcut>
#include <QString>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/desktop.h"

namespace common {

std::unique_ptr<QDialog> MakeHelpWindow(int context, QWidget* parent) {
  const std::string html = HelpPageHtml(context);
  if (html.empty()) return nullptr;
  auto window = std::make_unique<QDialog>(parent);
  window->setObjectName("HelpWindow");
  window->setWindowTitle(QString::fromStdString(HelpPageTitle(context)));
  window->resize(640, 560);
  auto* page = new QTextBrowser(window.get());
  page->setObjectName("HelpPage");
  page->setHtml(QString::fromStdString(html));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window.get());
  QObject::connect(buttons, &QDialogButtonBox::rejected, window.get(), &QDialog::reject);
  auto* layout = new QVBoxLayout(window.get());
  layout->addWidget(page);
  layout->addWidget(buttons);
  return window;
}

bool ShowHelp(int context, QWidget* parent) {
  std::unique_ptr<QDialog> window = MakeHelpWindow(context, parent);
  if (!window) return false;
  window->exec();
  return true;
}

void InstallHelpKey(QWidget& window, int context, HelpRequest request) {
  // The default captures the window by reference; the connection's context is the window, so the
  // lambda is never called once the window is gone.
  if (!request) request = [&window](int asked) { ShowHelp(asked, &window); };
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  // Covers the window and its children, so F1 in a focused field inside it still fires, but not in
  // other windows.
  key->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(key, &QShortcut::activated, &window,
                   [context, request = std::move(request)] { request(context); });
}

bool OpenWithDesktop(const std::string& address) {
  return platform::OpenAddress(address);
}

bool OpenInstruction(const AskFunction& ask, const AddressOpener& open) {
  // Any answer but Yes, including Cancel from a closed box, returns false and opens nothing.
  if (ask(kOpenInstructionQuestion, MsgKind::kConfirmation, kMbYes | kMbNo, 0) != kIdYes) {
    return false;
  }
  open(InstructionAddress());
  return true;
}

}  // namespace common
