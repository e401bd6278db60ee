// A core window on the test catalogue, plus a core with Ae = le = 100 for the
// worked examples.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

#include "TestCatalogue.h"
#include "widgets/Reporter.h"
#include "corewin/TCoreForm.h"
#include "data/TDm.h"

class CoreWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.Exec(
        "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, An, Ln, Anzeige, RthAnzeige, K1, K2, CORE_SOURCE_ID) "
        "VALUES (20, 'T 100', 100, 100, 10000, 100, 50, 60, 1, 1, 150, -0.7, 1)");
    dm_->Open(catalogue_.Folder());
    form_ = std::make_unique<gb::corewin::TCoreForm>(*dm_);
    form_->resize(1100, 760);
  }
  void TearDown() override { form_.reset(); }

  // Picks a core type and a material in the drop-downs, as a user would.
  void PickCore(const QString& kerntyp) {
    auto* combo = form_->findChild<QComboBox*>("dblkcbbCore");
    const int index = combo->findText(kerntyp);
    ASSERT_GE(index, 0) << kerntyp.toStdString();
    combo->setCurrentIndex(index);
    form_->dblkcbbCoreClick(index);
    QApplication::processEvents();  // the window settles as after a user's pick
  }
  void PickMaterial(const QString& name) {
    auto* combo = form_->findChild<QComboBox*>("dblkcbbMaterial");
    const int index = combo->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    combo->setCurrentIndex(index);
    form_->dblkcbbMaterialClick(index);
    QApplication::processEvents();
  }
  void GoToPage(int page) {
    form_->pgMain()->setCurrentIndex(page);
    form_->pgMainChange();
    QApplication::processEvents();
  }
  QStringList ComboItems(const char* name) const {
    auto* combo = form_->findChild<QComboBox*>(name);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  double Current(gb::data::TStandingList* list, const char* field) const { return list->AsNumber(field); }

  gb::widgets::CapturingReporter messages_;
  gb::test::TestCatalogue catalogue_;
  std::unique_ptr<gb::data::TDm> dm_ = std::make_unique<gb::data::TDm>();
  std::unique_ptr<gb::corewin::TCoreForm> form_;
};
