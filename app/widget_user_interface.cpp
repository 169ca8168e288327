#include "app/widget_user_interface.h"

#include <QMessageBox>
#include <QString>

#include "app/entry.h"

namespace app {

void WidgetUserInterface::Inform(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.exec();
}

void WidgetUserInterface::ShowUnhandledError(const std::string& errorName,
                                             const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kBoxCaption),
                  QString::fromStdString(message), QMessageBox::Ok);
  box.setInformativeText(QString::fromStdString(errorName));
  box.exec();
}

}  // namespace app
