// The look of the program's windows: the installation's skin on every window, input fields
// coloured by their state in the skin's colours, and the configured font on the preparation
// dialog. Needs a QApplication.
#pragma once

#include <QColor>
#include <optional>
#include <string_view>

#include "common/skin_file.h"
#include "settings/settings_file.h"

class QWidget;

namespace common {

// SetupSkin: once per run, when the bank module is created and before any window is shown. Takes
// the skin off, chooses the skin number (writing the first choice of a new installation, see
// ChooseSkinNumber) and puts on the skin of programDir's Skins\Gamma<n>.asz. Without a usable skin
// file the windows keep the platform's look; nobody is told. A refused settings write raises
// platform::IoError.
void SetupSkin(settings::SettingsFile& iniGlobal, std::string_view programDir);

// Puts a skin on every window of the application, or takes it off (nothing).
void ApplySkin(const std::optional<SkinFile>& skin);

// Whether a skin is on.
bool SkinActive();

// The background of an input field: the skin's input colour when enabled and its form colour when
// disabled; without a skin, the platform's colours of an input field and of a button face.
QColor StateColor(bool enabled);

// Gives an input field (edit, combo box, lookup list) the background of StateColor. Under a skin
// the colour goes into the field's own style sheet, which it replaces.
void PaintStateColor(QWidget& field, bool enabled);

// ApplyFontName: gives the control and every control inside it, at any depth, the font name of
// the installation's settings (see ConfiguredFontName) through SetControlFont. Windows owned by the
// control (pop-ups, other dialogs) are not inside it.
void ApplyFontName(QWidget& control, const settings::SettingsFile& iniGlobal);

// SetControlFont: a control with a font of its own (set on it, or a window's) takes the name
// unless it already has it (names compared without the blanks around them and the letter case);
// size and style stay. A control that takes its parent's font is left alone and follows its
// parent.
void SetControlFont(QWidget& control, std::string_view fontName);

}  // namespace common
