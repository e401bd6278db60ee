// The wrapping band layout keeps its sizes between layout changes: what it
// reports must follow every change of its items (text, visibility, font).
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "widgets/TFlowLayout.h"

namespace {

using gb::widgets::TFlowLayout;

TEST(FlowLayout, SizesFollowTheItems) {
  QWidget band;
  auto* layout = new TFlowLayout(&band, 16, 4);
  layout->setContentsMargins(0, 0, 0, 0);
  QLabel* labels[3];
  for (QLabel*& label : labels) {
    label = new QLabel(QStringLiteral("Some label"), &band);
    layout->addWidget(label);
  }
  const QSize three = layout->sizeHint();
  const int oneRow = layout->heightForWidth(three.width());
  EXPECT_EQ(oneRow, three.height());
  EXPECT_GT(layout->heightForWidth(three.width() / 2), oneRow) << "narrower: wraps onto a second row";

  // A longer text: a wider band.
  labels[0]->setText(QStringLiteral("A much longer label than before"));
  EXPECT_GT(layout->sizeHint().width(), three.width());
  EXPECT_GT(layout->heightForWidth(three.width()), oneRow) << "the old width no longer holds one row";

  // A hidden item takes no room.
  labels[0]->setText(QStringLiteral("Some label"));
  labels[1]->hide();
  EXPECT_LT(layout->sizeHint().width(), three.width());
  labels[1]->show();
  EXPECT_EQ(layout->sizeHint(), three);

  // A larger font: larger items.
  QFont large = band.font();
  large.setPointSizeF(large.pointSizeF() * 2);
  band.setFont(large);
  EXPECT_GT(layout->sizeHint().width(), three.width());
  EXPECT_GT(layout->minimumSize().height(), three.height());
}

}  // namespace
