// The user's own materials from the windows: typed in (figures, a pasted µa
// curve, Steinmetz coefficients) and shown on the pages, refused with the
// field and row named and nothing written, deleted only when the user says
// so, exported and imported back the same, offered in the core window too.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "calc/MaterialExchange.h"
#include "calc/UserMaterialData.h"
#include "corewin/TCoreForm.h"
#include "data/TDm.h"
#include "matedit/TMaterialEditDialog.h"
#include "matedit/TUserMaterialMenu.h"
#include "matwin/MatSpecPage.h"
#include "matwin/TMaterialPropertiesForm.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"

namespace {

using gb::calc::TCurveKind;
using gb::matedit::TMaterialEditDialog;
using gb::matwin::TMaterialPropertiesForm;

// What a user types from a data sheet: a few figures, the µa curve pasted
// from a spreadsheet with decimal commas, one Steinmetz range.  Its law
// gives 100 kW/m³ at 100 kHz, 100 mT, 100 °C (1e-6 · 100^1.4 · 100^2.6 ·
// (2.5 − 0.03·100 + 0.00015·100²)).
void TypeLabFerrite(TMaterialEditDialog& d, const QString& name = QStringLiteral("Lab ferrite")) {
  d.NameBox()->setText(name);
  d.FigureBox(QStringLiteral("mui"))->setText(QStringLiteral("2000"));
  d.FigureBox(QStringLiteral("Bs25"))->setText(QStringLiteral("480"));
  d.FigureBox(QStringLiteral("Bs100"))->setText(QStringLiteral("390"));
  d.FigureBox(QStringLiteral("Tc"))->setText(QStringLiteral("220"));
  d.FigureBox(QStringLiteral("Dichte"))->setText(QStringLiteral("4800"));
  d.FigureBox(QStringLiteral("dT"))->setText(QStringLiteral("40"));
  d.PasteRows(TCurveKind::MuaB25, QStringLiteral("B [mT]\tµa\n0\t2000\n100\t2600\n200\t3000\n300\t2500,5\n"));
  d.PasteRows(TCurveKind::Steinmetz, QStringLiteral("20;500;0,000001;1,4;2,6;2,5;0,03;0,00015\n"));
}

class OwnMaterials : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QStringLiteral(GB_DELIVERED_CATALOGUE))) GTEST_SKIP() << "no delivered catalogue in this build";
    const QString copy = dir_.filePath(QStringLiteral("gbx.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), copy));
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    dm_.Open(dir_.path());
    form_ = std::make_unique<TMaterialPropertiesForm>(dm_);
    form_->resize(1200, 800);
  }
  gb::matedit::TUserMaterialMenu& Menu() { return *form_->OwnMaterials(); }
  // The editor as the user fills it: `fill`, then the Save button.
  void Editing(std::function<void(TMaterialEditDialog&)> fill) {
    Menu().SetEditorRunner([fill = std::move(fill)](TMaterialEditDialog& d) {
      fill(d);
      d.accept();
    });
  }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < form_->cbMaterial()->count(); ++i) items << form_->cbMaterial()->itemText(i);
    return items;
  }
  QString UserFile() const { return dir_.filePath(QStringLiteral("gbx-user.db")); }

  gb::widgets::CapturingReporter messages_;
  QTemporaryDir dir_;  // a copy of the delivered catalogue
  gb::data::TDm dm_;
  std::unique_ptr<TMaterialPropertiesForm> form_;
};

TEST_F(OwnMaterials, TypedInFromADataSheetAndShownOnThePages) {
  // The user's 12-point font reaches the editor too.
  QFont large = form_->font();
  large.setPointSize(12);
  form_->setFont(large);
  int editorPoints = 0;
  Editing([&](TMaterialEditDialog& d) {
    editorPoints = d.NameBox()->font().pointSize();
    TypeLabFerrite(d);
  });
  Menu().NewMaterial();
  ASSERT_NE(dm_.FindUserMaterial(QStringLiteral("Lab ferrite")), nullptr) << messages_.Texts().join('\n').toStdString();
  EXPECT_EQ(editorPoints, 12);

  // Shown at once, last in the list, marked as the user's.
  EXPECT_EQ(form_->MaterialName(), QStringLiteral("Lab ferrite"));
  EXPECT_EQ(Items().last(), QStringLiteral("Lab ferrite"));
  EXPECT_FALSE(form_->lblOwnMaterial()->isHidden());
  EXPECT_EQ(form_->MatSpecPage()->Box(QStringLiteral("Bs25"))->text(), QStringLiteral("480"));

  // Stored as typed: the pasted decimal comma, the Steinmetz row.
  const gb::calc::TUserMaterial m = gb::calc::ReadMaterialAsEntered(dm_, QStringLiteral("Lab ferrite"));
  ASSERT_EQ(m.muaB25.size(), 4u);
  EXPECT_DOUBLE_EQ(m.muaB25[3].Y, 2500.5);
  ASSERT_EQ(m.steinmetz.size(), 1u);
  EXPECT_DOUBLE_EQ(m.steinmetz[0].k, 1e-6);
  EXPECT_DOUBLE_EQ(m.steinmetz[0].ct2, 0.00015);
  // The loss reference point read from the table the law made (a note the
  // user confirmed before the save).
  EXPECT_NEAR(m.Pv, 100, 1e-9);
  ASSERT_FALSE(messages_.Messages().empty());
  EXPECT_EQ(messages_.Messages().front().kind, gb::widgets::MessageKind::Question);
  EXPECT_TRUE(messages_.Messages().front().text.contains(QStringLiteral("Pv = 100 kW/m3"))) << messages_.Texts().join('\n').toStdString();

  // The grades are not the user's: no "(user)" beside them.
  const int kx3 = form_->cbMaterial()->findText(QStringLiteral("KX3"));
  form_->PickMaterial(kx3);
  EXPECT_TRUE(form_->lblOwnMaterial()->isHidden());
}

TEST_F(OwnMaterials, ARefusedMaterialWritesNothingAndNamesTheFieldAndRow) {
  struct Case {
    const char* what;
    std::function<void(TMaterialEditDialog&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"a word in a table", [](TMaterialEditDialog& d) {
         auto* t = d.Table(TCurveKind::MuiT);
         t->setRowCount(2);
         t->setItem(0, 0, new QTableWidgetItem("25"));
         t->setItem(0, 1, new QTableWidgetItem("2000"));
         t->setItem(1, 0, new QTableWidgetItem("100"));
         t->setItem(1, 1, new QTableWidgetItem("abc"));
       }, "µi(T), row 2, µi [-]: \"abc\" is not a number"},
      {"a figure out of range", [](TMaterialEditDialog& d) { d.FigureBox(QStringLiteral("Bs25"))->setText("5000"); },
       "Bs at 25 °C"},
      {"a grade's name", [](TMaterialEditDialog& d) { d.NameBox()->setText(QStringLiteral("KX3")); }, "KX3"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    Menu().SetEditorRunner([&](TMaterialEditDialog& d) {
      TypeLabFerrite(d);
      c.spoil(d);
      EXPECT_FALSE(d.Save()) << c.what;
    });
    Menu().NewMaterial();
    EXPECT_TRUE(dm_.UserMaterials().empty()) << c.what;
    EXPECT_FALSE(QFile::exists(UserFile())) << c.what;
    ASSERT_FALSE(messages_.Messages().empty()) << c.what;
    EXPECT_EQ(messages_.Messages().front().kind, gb::widgets::MessageKind::Warning) << c.what;
    EXPECT_TRUE(messages_.Messages().front().text.contains(QString::fromUtf8(c.message)))
        << c.what << ": " << messages_.Texts().join('\n').toStdString();
  }
  // An empty row added and left empty is no point and no fault.
  Editing([](TMaterialEditDialog& d) {
    TypeLabFerrite(d);
    d.Table(TCurveKind::MuiT)->setRowCount(1);
  });
  Menu().NewMaterial();
  EXPECT_NE(dm_.FindUserMaterial(QStringLiteral("Lab ferrite")), nullptr) << messages_.Texts().join('\n').toStdString();
}

TEST_F(OwnMaterials, OnlyTheUsersOwnAreEditedOrDeletedAndOnlyWhenTheUserSaysSo) {
  form_->PickMaterial(form_->cbMaterial()->findText(QStringLiteral("KX3")));
  int opened = 0;
  Menu().SetEditorRunner([&](TMaterialEditDialog&) { ++opened; });
  Menu().Edit();
  Menu().Delete();
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(messages_.Messages().size(), 2u);
  EXPECT_TRUE(messages_.Messages()[0].text.contains(QStringLiteral("New material from selected")));
  EXPECT_TRUE(messages_.Messages()[1].text.contains(QStringLiteral("only your own materials")));

  // A copy of the grade is the user's to edit, under a name of its own.
  Editing([](TMaterialEditDialog& d) { EXPECT_EQ(d.NameBox()->text(), QStringLiteral("KX3 copy")); });
  Menu().NewFromSelected();
  ASSERT_NE(dm_.FindUserMaterial(QStringLiteral("KX3 copy")), nullptr) << messages_.Texts().join('\n').toStdString();
  EXPECT_EQ(form_->MaterialName(), QStringLiteral("KX3 copy"));

  // Renamed in the editor: the old name is gone, the new one shown.
  Editing([](TMaterialEditDialog& d) { d.NameBox()->setText(QStringLiteral("Mine \"quoted\"")); });
  Menu().Edit();
  EXPECT_EQ(dm_.FindUserMaterial(QStringLiteral("KX3 copy")), nullptr);
  EXPECT_EQ(form_->MaterialName(), QStringLiteral("Mine \"quoted\""));

  // Delete asks, naming the material; No keeps it.
  messages_.Clear();
  messages_.SetAnswer(false);
  Menu().Delete();
  EXPECT_NE(dm_.FindUserMaterial(QStringLiteral("Mine \"quoted\"")), nullptr);
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_TRUE(messages_.Messages()[0].text.contains(QStringLiteral("\"Mine \"quoted\"\"")));
  messages_.SetAnswer(true);
  Menu().Delete();
  EXPECT_EQ(dm_.FindUserMaterial(QStringLiteral("Mine \"quoted\"")), nullptr);
  EXPECT_FALSE(Items().contains(QStringLiteral("Mine \"quoted\"")));
  // The page shows a material that is there, not the figures of the one gone.
  EXPECT_EQ(form_->MaterialName(), Items().first());
  EXPECT_EQ(form_->MatSpecPage()->Box(QStringLiteral("Bs25"))->text(),
            dm_.GetMaterialData(Items().first(), QStringLiteral("Bs25")));
}

TEST_F(OwnMaterials, ExportedAndImportedBackTheSame) {
  Editing([](TMaterialEditDialog& d) { TypeLabFerrite(d); });
  Menu().NewMaterial();
  const gb::calc::TUserMaterial before = gb::calc::ReadMaterialAsEntered(dm_, QStringLiteral("Lab ferrite"));

  QTemporaryDir dir;
  const QString mas = dir.filePath(QStringLiteral("lab.json"));
  const QString csv = dir.filePath(QStringLiteral("lab.csv"));
  {
    gb::widgets::ScriptedSaveDialog save({mas, csv});
    Menu().Export();
    Menu().Export();
  }
  EXPECT_TRUE(QFile::exists(mas));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("lab_muaB25.csv"))));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("lab_steinmetz.csv"))));

  messages_.SetAnswer(true);
  Menu().Delete();
  ASSERT_TRUE(dm_.UserMaterials().empty());

  // Imported: the editor shows what was read; saved as it stands.
  Editing([](TMaterialEditDialog& d) { EXPECT_EQ(d.NameBox()->text(), QStringLiteral("Lab ferrite")); });
  {
    gb::widgets::ScriptedSaveDialog open({mas});
    Menu().Import();
  }
  ASSERT_NE(dm_.FindUserMaterial(QStringLiteral("Lab ferrite")), nullptr) << messages_.Texts().join('\n').toStdString();
  EXPECT_EQ(gb::calc::ReadMaterialAsEntered(dm_, QStringLiteral("Lab ferrite")), before);

  // A curve file goes to the material the file is named after; Cancel
  // writes nothing.
  Menu().SetEditorRunner([](TMaterialEditDialog& d) {
    EXPECT_EQ(d.NameBox()->text(), QStringLiteral("lab_muaB25"));
    EXPECT_EQ(d.Table(TCurveKind::MuaB25)->rowCount(), 4);
    d.reject();
  });
  {
    gb::widgets::ScriptedSaveDialog open({dir.filePath(QStringLiteral("lab_muaB25.csv"))});
    Menu().Import();
  }
  EXPECT_EQ(dm_.FindUserMaterial(QStringLiteral("lab_muaB25")), nullptr);

  // A file of the wrong kind is refused, nothing written.
  QFile junk(dir.filePath(QStringLiteral("junk.json")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("{\"name\": ");
  junk.close();
  messages_.Clear();
  int opened = 0;
  Menu().SetEditorRunner([&](TMaterialEditDialog&) { ++opened; });
  {
    gb::widgets::ScriptedSaveDialog open({junk.fileName()});
    Menu().Import();
  }
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_TRUE(messages_.Messages()[0].text.startsWith(QStringLiteral("The file was not imported")));
}

TEST_F(OwnMaterials, TheCoreWindowOffersThemBesideItsMaterialList) {
  gb::corewin::TCoreForm core(dm_);
  auto* button = core.findChild<QToolButton*>(QStringLiteral("btnOwnMaterials"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->menu(), nullptr);
  core.OwnMaterials()->SetEditorRunner([](TMaterialEditDialog& d) {
    TypeLabFerrite(d);
    d.accept();
  });
  core.OwnMaterials()->NewMaterial();
  // Chosen in the core window, shown as the user's.
  auto* list = core.findChild<QComboBox*>(QStringLiteral("dblkcbbMaterial"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentText(), QStringLiteral("Lab ferrite (user)"));
  EXPECT_EQ(dm_.adsMaterialList()->AsText(QStringLiteral("Name")), QStringLiteral("Lab ferrite"));
}

}  // namespace
