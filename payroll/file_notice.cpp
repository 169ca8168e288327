/*
 * Tells the person where the bank file was written and, when findings are given, what the file
 * check found. AnnounceBankFile prints one line to standard output where no window can be shown.
 * Otherwise it shows FileNoticeDialog and opens the file's folder when the person answers Yes. In
 * the dialog, the findings list's copy key and the copy button both go to CopyFindings.
 * FindingsOfText turns a check's text output into those findings, one per non-empty line.
 */
#include "payroll/file_notice.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#include "common/text.h"
#include "payroll/windows.h"
#include "platform/desktop.h"
#include "platform/paths.h"

namespace payroll {
namespace {

// The program gives its Windows-style name; the person needs the file system's.
std::string NativeName(const std::string& path) {
  return platform::ToNativePath(path).string();
}

void PrintNotice(const std::string& path) {
  std::string line = "Файл для банка: " + NativeName(path) + "\n";
  // Flushed at once so that a reader of standard output sees the line before the program goes on.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void OpenFolderOf(const std::string& path) {
  // Only the containing folder is opened, not the file.
  std::filesystem::path folder = platform::ToNativePath(path).parent_path();
  platform::OpenFolder(folder);
}

// "Проверка файла: 2 замечания", as the program prints it where there is no window.
QString CountText(size_t count) {
  const std::string number = std::to_string(count);
  return QString::fromStdString("Проверка файла: " + number + " " +
                                common::WordForm(number, "замечание", "замечания", "замечаний"));
}

// The list copies its chosen lines whole, one a line, with the keys every program copies with; a
// plain list would copy only the current line.
class CopyingList : public QListWidget {
 public:
  CopyingList(QWidget* parent, std::function<void()> copy)
      : QListWidget(parent), copy_(std::move(copy)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Other keys reach the list's own handling unchanged.
    if (event->matches(QKeySequence::Copy)) {
      copy_();
      event->accept();
      return;
    }
    QListWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> copy_;
};

}  // namespace

std::vector<std::string> FindingsOfText(const std::string& text) {
  std::vector<std::string> findings;
  size_t start = 0;
  // The <= lets an empty text, or one ending in a newline, make a last pass over an empty tail,
  // which the empty check drops. For example, "a\r\n\nb\n" gives "a" and "b".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Dropping a CR before the LF makes Windows line ends give the same findings.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) findings.push_back(std::move(line));
    start = end + 1;
  }
  return findings;
}

FileNoticeDialog::FileNoticeDialog(const std::string& nativePath,
                                   const std::optional<std::vector<std::string>>& findings,
                                   QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Файл для банка"));
  auto* layout = new QVBoxLayout(this);
  auto* created = new QLabel(
      QStringLiteral("Создан файл для банка:\n%1").arg(QString::fromStdString(nativePath)), this);
  created->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(created);
  // The count shows whenever findings were given, even an empty list; when none are given, no
  // count appears.
  if (findings) {
    auto* count = new QLabel(CountText(findings->size()), this);
    count->setObjectName(QStringLiteral("LabelFindings"));
    layout->addWidget(count);
  }
  // The list and copy button exist only when there are findings to list, which is why CopyFindings
  // checks list_ for null.
  if (findings && !findings->empty()) {
    list_ = new CopyingList(this, [this] { CopyFindings(); });
    list_->setObjectName(QStringLiteral("ListFindings"));
    list_->setAccessibleName(QStringLiteral("Замечания"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A finding is read whole: long ones wrap instead of running off to the right.
    list_->setWordWrap(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const std::string& finding : *findings) list_->addItem(QString::fromStdString(finding));
    layout->addWidget(list_, 1);
    copy_ = new QPushButton(QStringLiteral("Копировать замечания"), this);
    copy_->setObjectName(QStringLiteral("ButtonCopyFindings"));
    // Not auto-default, so Enter does not copy but reaches the default No button.
    copy_->setAutoDefault(false);
    connect(copy_, &QPushButton::clicked, this, [this] { CopyFindings(); });
    layout->addWidget(copy_, 0, Qt::AlignLeft);
    resize(900, 480);
  }
  layout->addWidget(new QLabel(QStringLiteral("Открыть папку с файлом?"), this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
  // No is the default, so Enter alone never opens a folder.
  buttons->button(QDialogButtonBox::No)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void FileNoticeDialog::CopyFindings() const {
  if (list_ == nullptr) return;
  QList<QListWidgetItem*> chosen = list_->selectedItems();
  // With nothing selected, every line is copied.
  if (chosen.isEmpty())
    for (int row = 0; row < list_->count(); ++row) chosen.append(list_->item(row));
  // In the list's order, whatever order they were chosen in.
  std::sort(chosen.begin(), chosen.end(), [this](QListWidgetItem* a, QListWidgetItem* b) {
    return list_->row(a) < list_->row(b);
  });
  QStringList lines;
  for (const QListWidgetItem* item : chosen) lines.append(item->text());
  // One finding per line, with a final newline after the last.
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void AnnounceBankFile(const std::string& path,
                      const std::optional<std::vector<std::string>>& findings) {
  // Without windows only the file name is printed; the findings are not shown here.
  if (!CanShowWindows()) {
    PrintNotice(path);
    return;
  }
  FileNoticeDialog dialog(NativeName(path), findings);
  // Only Yes opens the folder; closing the dialog counts as No.
  if (dialog.exec() == QDialog::Accepted) OpenFolderOf(path);
}

}  // namespace payroll
