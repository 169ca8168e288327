/*
 * Hands an address, or a local folder turned into a file URL, to Qt's desktop services and reports
 * whether it could be opened.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform {

bool OpenAddress(const std::string& address) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

bool OpenFolder(const std::filesystem::path& folder) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

}  // namespace platform
