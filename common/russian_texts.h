// Russian wherever a person reads: the platform's own buttons and dialogs (Yes/No, the file and
// folder browsers, the print and find dialogs) in Qt's Russian translation, and Russian month
// names and date forms whatever locale the process was started with. Needs a QApplication.
#pragma once

namespace common {

// Installs Qt's Russian translation (qtbase_ru from Qt's translations folder) and makes Russia's
// locale the default one of every widget. False when the translation could not be loaded; the
// locale is set all the same, and the platform's buttons then stay in English.
bool UseRussianTexts();

}  // namespace common
