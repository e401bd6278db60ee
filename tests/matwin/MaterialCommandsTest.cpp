// The main window's material commands: one material window, opened at a
// page, forgotten when closed; its charts reach the chart commands and the
// application font reaches it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>

#include "MaterialCurveData.h"
#include "TestCatalogue.h"
#include "app/TMainForm.h"
#include "charts/TChartView.h"
#include "matwin/PvPage.h"
#include "matwin/TMaterialPropertiesForm.h"
#include "widgets/Reporter.h"
#include <gtest/gtest.h>

namespace {

class MaterialCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    gb::test::AddMaterialCurves(catalogue_);
    dm_.Open(catalogue_.Folder());
    main_ = std::make_unique<gb::app::TMainForm>(dm_, catalogue_.Folder());
    main_->show();
  }
  void Trigger(const char* name) { main_->findChild<QAction*>(QLatin1String(name))->trigger(); }
  gb::widgets::CapturingReporter messages_;
  gb::test::TestCatalogue catalogue_;
  gb::data::TDm dm_;
  std::unique_ptr<gb::app::TMainForm> main_;
};

TEST_F(MaterialCommands, CommandsOpenOneWindowAtTheirPage) {
  const std::pair<const char*, int> commands[] = {{"acMatProp", 1}, {"acUivsT", 2}, {"avPvversus", 3},
                                                  {"acUavsB", 4},   {"acUiUiF", 5},  {"acMatSpec", 0},
                                                  {"acMaterial", 0}};
  for (const auto& [name, page] : commands) {
    Trigger(name);
    ASSERT_TRUE(main_->MaterialPropertiesFormExist()) << name;
    EXPECT_EQ(main_->MaterialForm()->pgMain()->currentIndex(), page) << name;
  }
  EXPECT_EQ(main_->MdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(main_->MdiArea()->subWindowList().first()->isMaximized());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Closed: forgotten at once; the next command builds a fresh window.
  QPointer<QMdiSubWindow> old = main_->MdiArea()->subWindowList().first();
  old->close();
  EXPECT_FALSE(main_->MaterialPropertiesFormExist());
  Trigger("avPvversus");
  ASSERT_TRUE(main_->MaterialPropertiesFormExist());
  EXPECT_EQ(main_->MaterialForm()->pgMain()->currentIndex(), 3);
  EXPECT_EQ(main_->MaterialForm()->cbMaterial()->currentIndex(), -1);  // the loss page starts without a material
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(MaterialCommands, ChartCommandsActOnTheMaterialCharts) {
  Trigger("acMatSpec");
  EXPECT_EQ(main_->ActiveChart(), nullptr);
  Trigger("acUiUiF");
  gb::matwin::TMaterialPropertiesForm* form = main_->MaterialForm();
  EXPECT_EQ(main_->ActiveChart(), form->ActiveChart());
  ASSERT_NE(main_->ActiveChart(), nullptr);
  Trigger("avPvversus");
  form->PvPage()->pgcPv()->setCurrentIndex(1);
  EXPECT_EQ(main_->ActiveChart(), nullptr);
  Trigger("acPrintChart");
  EXPECT_EQ(messages_.Texts(), QStringList{"You must select graph!"});
}

TEST_F(MaterialCommands, FontReappliedToTheMaterialWindow) {
  Trigger("acMatSpec");
  gb::matwin::TMaterialPropertiesForm* form = main_->MaterialForm();
  form->setFont(QFont(QStringLiteral("Serif"), 7));
  main_->ReapplyFontToChildren();
  EXPECT_EQ(form->font().pointSize(), main_->font().pointSize());
}

}  // namespace
