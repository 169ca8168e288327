#include "common/appearance.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QString>
#include <QWidget>

#include "common/appearance_settings.h"

namespace common {
namespace {

// The skin of the run: on from SetupSkin until the program ends.
std::optional<SkinFile>& ActiveSkin() {
  static std::optional<SkinFile> skin;
  return skin;
}

QColor ToQColor(const SkinColor& color) {
  return QColor(color.Red, color.Green, color.Blue);
}

// A style sheet selector for the field's own class; namespaces are written with "--".
QString SelectorOf(const QWidget& field) {
  return QString::fromLatin1(field.metaObject()->className()).replace("::", "--");
}

void PaintPalette(QWidget& field, const QColor& color) {
  QPalette palette = field.palette();
  palette.setColor(QPalette::All, QPalette::Base, color);
  // A combo box that cannot be typed into shows its value on a button face.
  if (qobject_cast<QComboBox*>(&field)) palette.setColor(QPalette::All, QPalette::Button, color);
  field.setPalette(palette);
}

bool HasOwnFont(const QWidget& control) {
  return control.isWindow() || control.testAttribute(Qt::WA_SetFont);
}

void ApplyFontNameTo(QWidget& control, std::string_view fontName) {
  SetControlFont(control, fontName);
  for (QObject* child : control.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !widget->isWindow()) ApplyFontNameTo(*widget, fontName);
  }
}

}  // namespace

void SetupSkin(settings::SettingsFile& iniGlobal, std::string_view programDir) {
  ApplySkin(std::nullopt);
  ApplySkin(LoadConfiguredSkin(iniGlobal, programDir));
}

void ApplySkin(const std::optional<SkinFile>& skin) {
  ActiveSkin() = skin;
  // A style sheet would otherwise stop a window's font (the configured one) from reaching its
  // controls.
  QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!application) return;
  application->setStyleSheet(skin ? QString::fromStdString(skin->StyleSheet) : QString());
}

bool SkinActive() {
  return ActiveSkin().has_value();
}

QColor StateColor(bool enabled) {
  if (const std::optional<SkinFile>& skin = ActiveSkin()) {
    return ToQColor(enabled ? skin->InputColor : skin->FormColor);
  }
  const QPalette system = QApplication::palette();
  return system.color(QPalette::Active, enabled ? QPalette::Base : QPalette::Button);
}

void PaintStateColor(QWidget& field, bool enabled) {
  const QColor color = StateColor(enabled);
  if (!SkinActive()) {
    field.setStyleSheet(QString());
    PaintPalette(field, color);
    return;
  }
  field.setStyleSheet(QString("%1 { background-color: %2; }").arg(SelectorOf(field), color.name()));
}

void ApplyFontName(QWidget& control, const settings::SettingsFile& iniGlobal) {
  ApplyFontNameTo(control, ConfiguredFontName(iniGlobal));
}

void SetControlFont(QWidget& control, std::string_view fontName) {
  if (!HasOwnFont(control)) return;
  const QString name = QString::fromUtf8(fontName.data(), static_cast<qsizetype>(fontName.size()));
  if (control.font().family().trimmed().toUpper() == name.trimmed().toUpper()) return;
  QFont font = control.font();
  font.setFamily(name);
  control.setFont(font);
}

}  // namespace common
