#include "conditions/fitted_edit.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <utility>

namespace conditions {
namespace {

// The edit's own room around its text: the cursor and the margin it keeps on either side.
constexpr int kInnerMargin = 6;

}  // namespace

FittedEdit::FittedEdit(QString sample, QWidget* parent)
    : QLineEdit(parent), sample_(std::move(sample)) {}

QSize FittedEdit::minimumSizeHint() const {
  const QSize base = QLineEdit::minimumSizeHint();
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins();
  const QSize content(fontMetrics().horizontalAdvance(sample_) + margins.left() + margins.right() +
                          2 * kInnerMargin,
                      base.height());
  const QSize styled = style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, this);
  return base.expandedTo(QSize(styled.width(), base.height()));
}

QSize FittedEdit::sizeHint() const {
  return QLineEdit::sizeHint().expandedTo(minimumSizeHint());
}

}  // namespace conditions
