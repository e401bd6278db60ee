// The material window's frame: lists by page, the carried material, the
// selectors, the specifications page and the chart commands' chart.
#include <QListWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "MaterialWindowFixture.h"
#include "matwin/ComplexPage.h"
#include "matwin/HysteresisPage.h"
#include "matwin/MuaPage.h"
#include "matwin/MuiTPage.h"
#include "matwin/PvPage.h"
#include "charts/TChartView.h"

TEST_F(MaterialWindow, ListsAndSelectorsByPage) {
  struct Case {
    int page;
    QStringList items;
    bool temperature, param;
  };
  const QStringList current{"DUP", "KX1", "KX7", "MA", "NoCurve"};
  const Case cases[] = {
      {Form::MatSpec, current, false, false},
      {Form::Hysteresis, current, true, false},
      {Form::UiT, current, false, false},
      {Form::PvFBT, {"DUP", "KX1", "KX7"}, false, false},  // current with a loss figure
      {Form::UaB, {"DUP", "KX1", "MA", "NoCurve"}, true, false},  // with µa data, current or not
      {Form::CmplPerm, current, false, true},
  };
  EXPECT_EQ(form_->windowTitle(), "Material properties");
  EXPECT_EQ(Items(), current);
  EXPECT_EQ(form_->cbMaterial()->currentIndex(), -1);
  for (const Case& c : cases) {
    GoToPage(c.page);
    EXPECT_EQ(Items(), c.items) << c.page;
    EXPECT_EQ(!form_->rgTemperature()->isHidden(), c.temperature) << c.page;
    EXPECT_EQ(!form_->rgParam()->isHidden(), c.param) << c.page;
  }
  EXPECT_TRUE(messages_.Messages().empty());
}

// Each page is made when first entered, and shows the material chosen
// before as a page made with the window would.
TEST_F(MaterialWindow, APageMadeWhenEnteredShowsTheChosenMaterial) {
  for (int page = 0; page < form_->pgMain()->count(); ++page) EXPECT_FALSE(form_->IsPageMade(page)) << page;
  GoToPage(Form::Hysteresis);
  Pick("KX1");
  GoToPage(Form::UiT);
  for (int page = 0; page < form_->pgMain()->count(); ++page)
    EXPECT_EQ(form_->IsPageMade(page), page == Form::Hysteresis || page == Form::UiT) << page;
  EXPECT_EQ(form_->cbMaterial()->currentText(), QStringLiteral("KX1"));
  EXPECT_EQ(form_->MuiTPage()->Chart()->CurveCount(), 1);
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(MaterialWindow, MaterialCarriedAcrossPagesWhenTheNextListHasIt) {
  Pick("KX1");
  GoToPage(Form::UaB);
  EXPECT_EQ(form_->cbMaterial()->currentText(), "KX1");
  EXPECT_EQ(form_->MuaPage()->Chart()->CurveCount(), 1);  // refreshed at once
  EXPECT_EQ(form_->lastMaterial(), "KX1");

  GoToPage(Form::MatSpec);
  Pick("KX7");  // no amplitude-permeability data
  GoToPage(Form::UaB);
  EXPECT_EQ(form_->cbMaterial()->currentIndex(), -1);
  EXPECT_EQ(form_->MuaPage()->Chart()->CurveCount(), 0);
  EXPECT_EQ(messages_.Texts().size(), 1);  // said why the box is empty
  messages_.Clear();

  // The loss page keeps the material picked before and draws its loss lists;
  // the page after it carries what was picked there.
  GoToPage(Form::MatSpec);
  Pick("KX1");
  GoToPage(Form::PvFBT);
  EXPECT_EQ(form_->cbMaterial()->currentText(), "KX1");
  EXPECT_GT(form_->findChild<QListWidget*>("lstFreq")->count(), 0);
  Pick("DUP");
  GoToPage(Form::UiT);
  EXPECT_EQ(form_->cbMaterial()->currentText(), "DUP");
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(MaterialWindow, SpecificationsHideOnlyExactZero) {
  Pick("MA");  // Hc100 = 0, Tc empty
  auto* hc100 = Find<QLineEdit>("dbedtHc100");
  auto* tc = Find<QLineEdit>("dbedtTc");
  EXPECT_TRUE(hc100->isHidden());
  EXPECT_FALSE(tc->isHidden());
  EXPECT_EQ(tc->text(), "");
  EXPECT_EQ(Find<QLineEdit>("dbedtmui")->text(), "2000");
  // The label stays.
  EXPECT_FALSE(form_->findChild<QGroupBox*>("grpMatData")->isHidden());
  Pick("KX1");
  EXPECT_FALSE(hc100->isHidden());
  EXPECT_EQ(hc100->text(), "10");
  EXPECT_EQ(Find<QLineEdit>("dbedtDichte")->text(), "4800");
}

TEST_F(MaterialWindow, NoteOnKX7OnlyOnTheLossPage) {
  GoToPage(Form::PvFBT);
  Pick("KX7");
  EXPECT_FALSE(form_->lblKx7()->isHidden());
  Pick("KX1");
  EXPECT_TRUE(form_->lblKx7()->isHidden());
  Pick("KX7");
  GoToPage(Form::UiT);
  EXPECT_TRUE(form_->lblKx7()->isHidden());
}

TEST_F(MaterialWindow, ActiveChartByPage) {
  EXPECT_EQ(form_->ActiveChart(), nullptr);
  const std::pair<int, gb::charts::TChartView*> cases[] = {
      {Form::Hysteresis, form_->HysteresisPage()->Chart()}, {Form::UiT, form_->MuiTPage()->Chart()},
      {Form::PvFBT, form_->PvPage()->Chart()},              {Form::UaB, form_->MuaPage()->Chart()},
      {Form::CmplPerm, form_->ComplexPage()->Chart()},      {Form::MatSpec, nullptr},
  };
  for (const auto& [page, chart] : cases) {
    GoToPage(page);
    EXPECT_EQ(form_->ActiveChart(), chart) << page;
  }
  GoToPage(Form::PvFBT);
  form_->PvPage()->pgcPv()->setCurrentIndex(1);  // "Steinmetz coefficients"
  EXPECT_EQ(form_->ActiveChart(), nullptr);
}

// The material the user chose comes back on every page that lists it, also
// after the loss page (which starts without one); a page whose list lacks it
// leaves the box empty and says why.
TEST_F(MaterialWindow, ChosenMaterialComesBackAfterPagesWithoutIt) {
  Pick("KX1");
  GoToPage(Form::PvFBT);
  EXPECT_EQ(form_->MaterialName(), QStringLiteral("KX1"));  // the loss page keeps it too
  for (const int page : {Form::UaB, Form::UiT, Form::Hysteresis, Form::CmplPerm, Form::MatSpec}) {
    GoToPage(page);
    EXPECT_EQ(form_->MaterialName(), QStringLiteral("KX1")) << page;
  }
  EXPECT_TRUE(messages_.Messages().empty()) << messages_.Texts().join('|').toStdString();

  Pick("KX7");  // no amplitude-permeability data
  GoToPage(Form::UaB);
  EXPECT_EQ(form_->cbMaterial()->currentIndex(), -1);
  EXPECT_EQ(messages_.Texts(),
            QStringList{"No material data available!\nKX7 has no amplitude-permeability data: pick a grade from the list."});
  GoToPage(Form::UiT);
  EXPECT_EQ(form_->MaterialName(), QStringLiteral("KX7"));  // and back where it has data
}
