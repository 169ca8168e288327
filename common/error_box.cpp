/*
 * Builds the error dialog without showing it: a critical icon beside the wrapping summary, a
 * hidden read-only pane with the details, and OK with a checkable details button. Toggling that
 * button shows or hides the pane and resizes the dialog; OK accepts it. The object names let style
 * sheets and lookups by name reach each part.
 */
#include "common/error_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace common {

std::unique_ptr<QDialog> MakeErrorBox(const std::string& caption, const std::string& summary,
                                      const std::string& details, QWidget* parent) {
  auto box = std::make_unique<QDialog>(parent);
  box->setObjectName("ErrorBox");
  box->setWindowTitle(QString::fromStdString(caption));

  auto* icon = new QLabel(box.get());
  // The icon is sized by the style's message-box icon metric, so it matches a QMessageBox under
  // the same style.
  const int side = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
  icon->setPixmap(box->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(QString::fromStdString(summary), box.get());
  text->setObjectName("ErrorText");
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setMinimumWidth(420);
  auto* message = new QHBoxLayout;
  message->addWidget(icon, 0, Qt::AlignTop);
  message->addWidget(text, 1);

  auto* detail = new QPlainTextEdit(QString::fromStdString(details), box.get());
  detail->setObjectName("ErrorDetails");
  detail->setReadOnly(true);
  detail->setVisible(false);
  detail->setMinimumHeight(90);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
  QPushButton* more =
      buttons->addButton(QString::fromUtf8(kDetailsButtonText), QDialogButtonBox::ActionRole);
  more->setObjectName("ErrorDetailsButton");
  more->setCheckable(true);
  // Not auto-default, so Enter presses OK instead of toggling the details.
  more->setAutoDefault(false);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QDialog* dialog = box.get();
  QObject::connect(more, &QPushButton::toggled, dialog, [dialog, detail](bool shown) {
    detail->setVisible(shown);
    dialog->adjustSize();
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);

  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(message);
  layout->addWidget(detail);
  layout->addWidget(buttons);
  // A fixed size follows the layout's size hint, so the dialog grows and shrinks with the details
  // pane and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return box;
}

}  // namespace common
