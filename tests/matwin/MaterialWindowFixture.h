// A material window on the test catalogue with the material-curve rows.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

#include "MaterialCurveData.h"
#include "TestCatalogue.h"
#include "data/TDm.h"
#include "matwin/TMaterialPropertiesForm.h"
#include "widgets/Reporter.h"

class MaterialWindow : public ::testing::Test {
 protected:
  using Form = gb::matwin::TMaterialPropertiesForm;

  void SetUp() override {
    gb::test::AddMaterialCurves(catalogue_);
    dm_->Open(catalogue_.Folder());
    form_ = std::make_unique<Form>(*dm_);
    form_->resize(1200, 800);
  }
  void TearDown() override { form_.reset(); }

  // A user's tab change (show handler, then page-change handler).
  void GoToPage(int page) { form_->pgMain()->setCurrentIndex(page); }
  // A user's pick in the drop-down; failures reach the reporter as they would the user.
  void Pick(const QString& name) {
    const int index = form_->cbMaterial()->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    form_->cbMaterial()->setCurrentIndex(index);
    emit form_->cbMaterial()->activated(index);
  }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < form_->cbMaterial()->count(); ++i) items << form_->cbMaterial()->itemText(i);
    return items;
  }
  template <typename T>
  T* Find(const char* name) const {
    T* w = form_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  gb::widgets::CapturingReporter messages_;
  gb::test::TestCatalogue catalogue_;
  std::unique_ptr<gb::data::TDm> dm_ = std::make_unique<gb::data::TDm>();
  std::unique_ptr<Form> form_;
};
