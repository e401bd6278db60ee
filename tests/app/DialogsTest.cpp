// The base window rules (minimum size, display scale, commands) and the
// about box and licence window built on them.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/TAboutBox.h"
#include "app/TLicenceForm.h"
#include "widgets/TTamiqForm.h"
#include "app/VersionInfo.h"

namespace {

using namespace gb::app;
using namespace gb::widgets;

// A window of the program whose design sets the given minimum size.
class DesignedForm : public QWidget, public TTamiqForm {
 public:
  explicit DesignedForm(QSize designMinimum = QSize()) : TTamiqForm(this) {
    if (designMinimum.isValid()) setMinimumSize(designMinimum);
    FinishCreate();
  }
};

TEST(TTamiqForm, MinimumSizeOnlyWhereDesignGivesNone) {
  EXPECT_EQ(DesignedForm().minimumSize(), QSize(400, 450));
  EXPECT_EQ(DesignedForm(QSize(225, 174)).minimumSize(), QSize(225, 174));
  DesignedForm widthOnly;
  widthOnly.setMinimumSize(650, 0);
  EXPECT_EQ(DesignedForm(QSize(650, 0)).minimumSize(), QSize(650, 450));
}

TEST(TTamiqForm, DisplayScalePercent) {
  const std::pair<int, int> cases[] = {{96, 100}, {120, 125}, {144, 150}, {100, 104}};
  for (const auto& [dpi, percent] : cases) EXPECT_EQ(DisplayScalePercent(dpi), percent) << dpi;
}

TEST(TTamiqForm, CommandsSetStatusOrCloseTheWindow) {
  const std::pair<TamiqFormCommand, enmTamiqFormStatus> cases[] = {
      {tfcEdit, tfsEdit},     {tfcView, tfsView},       {tfcCreate, tfsCreate},  {tfcUpdate, tfsUpdate},
      {tfcMultiple, tfsClosed}, {tfcDelete, tfsClosed}, {tfcSearch, tfsClosed},
  };
  for (const auto& [command, status] : cases) {
    DesignedForm form;
    EXPECT_EQ(form.TamiqFormStatus(), tfsClosed);
    form.SetTamiqCommand(command);
    EXPECT_EQ(form.TamiqCommand(), command);
    EXPECT_EQ(form.TamiqFormStatus(), status) << int(command);
  }
  DesignedForm form;
  form.show();
  form.SetTamiqCommand(tfcClose);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.TamiqFormStatus(), tfsClosed);
}

TEST(TAboutBox, CannotBeSmallerThanBaseMinimum) {
  TAboutBox box;
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(box.windowType(), Qt::Tool);  // a tool window: no task-bar entry of its own
  EXPECT_EQ(box.minimumSize(), QSize(400, 450));
  box.show();
  box.resize(100, 100);
  EXPECT_GE(box.width(), 400);
  EXPECT_GE(box.height(), 450);
  EXPECT_EQ(box.lblVersion()->text(), VersionLabelText(ProgramVersionText()));
  EXPECT_TRUE(box.lblVersion()->text().contains(QLatin1Char('\n')));
}

TEST(TLicenceForm, ReadOnlyTextWithBaseMinimum) {
  TLicenceForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Licence"));
  EXPECT_EQ(form.minimumSize(), QSize(400, 450));
  EXPECT_TRUE(form.mmoLicence()->isReadOnly());
  EXPECT_TRUE(form.mmoLicence()->toPlainText().contains(QStringLiteral("the Gaussbench authors")));
}

}  // namespace
