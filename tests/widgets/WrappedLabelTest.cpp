// A word-wrapped label that remembers its heights answers as a plain
// word-wrapped label does, also after its text, font or margins changed.
#include <QLabel>
#include <gtest/gtest.h>

#include "widgets/TWrappedLabel.h"

namespace {

constexpr int kWidths[] = {60, 140, 300, 60, 900, 140};

// The heights of a plain word-wrapped QLabel set up as the wrapped one is.
void ExpectSameHeights(const gb::widgets::TWrappedLabel& wrapped, const char* after) {
  QLabel plain(wrapped.text());
  plain.setWordWrap(true);
  plain.setFont(wrapped.font());
  plain.setContentsMargins(wrapped.contentsMargins());
  for (const int width : kWidths)
    EXPECT_EQ(wrapped.heightForWidth(width), plain.heightForWidth(width)) << after << ", width " << width;
}

TEST(WrappedLabel, HeightsAreAPlainLabelsAfterEveryChange) {
  gb::widgets::TWrappedLabel label(
      QStringLiteral("Ratio of core losses density of converter to losses with "
                     "sinusoidal flux waveform"));
  ASSERT_TRUE(label.wordWrap());
  ExpectSameHeights(label, "made");
  const int narrowBefore = label.heightForWidth(60);

  label.setText(QStringLiteral("Pv sine:"));
  ExpectSameHeights(label, "a shorter text");
  EXPECT_LT(label.heightForWidth(60), narrowBefore);

  label.setText(QStringLiteral("Ratio of equivalent sine freq. to operating freq. [r], a longer caption than before"));
  const int smallFont = label.heightForWidth(140);
  QFont large = label.font();
  large.setPointSize(large.pointSize() * 2);
  label.setFont(large);
  ExpectSameHeights(label, "a larger font");
  EXPECT_GT(label.heightForWidth(140), smallFont);

  label.setContentsMargins(4, 10, 4, 10);
  ExpectSameHeights(label, "wider margins");
}

}  // namespace
