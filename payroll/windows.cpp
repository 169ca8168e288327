/*
 * Windows can be shown only under a QApplication on a Qt platform other than offscreen.
 */
#include "payroll/windows.h"

#include <QApplication>
#include <QGuiApplication>

namespace payroll {

bool CanShowWindows() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  return QGuiApplication::platformName() != QLatin1String("offscreen");
}

}  // namespace payroll
