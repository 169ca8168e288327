// An edit of the preparation dialog that is never narrower than its longest usual value at the
// font it wears (whatever font and skin the installation configures): a 20-digit account, a 9-digit
// bank code, a bank branch's name.
#pragma once

#include <QLineEdit>
#include <QString>

namespace conditions {

class FittedEdit : public QLineEdit {
 public:
  explicit FittedEdit(QString sample, QWidget* parent = nullptr);
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 private:
  QString sample_;
};

}  // namespace conditions
