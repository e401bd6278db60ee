// "Export SPICE model…" on the DC-BIAS page: the options dialog, the save
// dialog, the file, and the refusals before any file is touched.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "CoreWindowFixture.h"
#include "calc/DcBias.h"
#include "calc/SpiceModel.h"
#include "corewin/DcBiasPage.h"
#include "corewin/SpiceExportDialog.h"
#include "widgets/SaveDialog.h"
#include "widgets/TNumEdit.h"

using gb::corewin::TCoreForm;
using gb::widgets::TNumEdit;

namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The worked DC-bias design of the test catalogue: T 100 (Ae = le = 100 mm,
// An = 50 mm², Ln = 60 mm) in KX1, 1 mH at 1 A with 10 %: AL 504, N 45, AWG 24.
class SpiceExport : public CoreWindow {
 protected:
  void SetUp() override {
    CoreWindow::SetUp();
    GoToPage(TCoreForm::AlValue);
    PickCore("T 100");
    PickMaterial("KX1");
    GoToPage(TCoreForm::Bias);
    page_ = form_->DcBiasPage();
    ASSERT_TRUE(dir_.isValid());
  }
  // Answers the options dialog the button opens: the boxes' texts, then OK.
  void AnswerOptions(const QStringList& texts) {
    QTimer::singleShot(0, [texts] {
      auto* dialog = qobject_cast<gb::corewin::TSpiceExportDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      const char* boxes[] = {"neSpiceRacF", "neSpiceLayers", "neSpiceLossF", "neSpiceLossB"};
      for (int i = 0; i < texts.size(); ++i) {
        auto* box = dialog->findChild<TNumEdit*>(boxes[i]);
        box->setText(texts[i]);
        box->setModified(true);
      }
      dialog->findChild<QDialogButtonBox*>("bbSpiceExport")->button(QDialogButtonBox::Ok)->click();
    });
  }
  gb::corewin::TDcBiasPage* page_ = nullptr;
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(SpiceExport, TheButtonAsksTheOptionsThenTheFileAndWritesTheDesign) {
  const QString path = dir_.path() + "/t100.lib";
  gb::widgets::ScriptedSaveDialog save({path});
  AnswerOptions({"100", "2", "", ""});
  form_->findChild<QPushButton*>("btnExportSpiceModel")->click();
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
  EXPECT_EQ(save.Filters(), QStringList{gb::calc::kSpiceFileFilter});
  const QByteArray model = Read(path);
  EXPECT_TRUE(model.startsWith("* T_100_KX1: SPICE model of a gapped inductor under DC bias\n"));
  EXPECT_TRUE(model.contains("* Air gap s = 0.2 mm, N = 45 turns, AL = 504 nH"));
  EXPECT_TRUE(model.contains("\nRDC 10 11 0.234257478969"));  // ρ·Ln·N/(π/4·d²), unrounded
  EXPECT_TRUE(model.contains("(Dowell, 2 layers)"));          // the options typed in the dialog
  EXPECT_TRUE(model.endsWith("\n.ends T_100_KX1\n"));
}

TEST_F(SpiceExport, ANameWithoutExtensionGetsLibAndAnExistingOneIsAskedAbout) {
  const QString stem = dir_.path() + "/choke";
  {
    gb::widgets::ScriptedSaveDialog save({stem});
    page_->ExportSpiceModel(gb::calc::TSpiceOptions{});
  }
  EXPECT_TRUE(Read(stem + ".lib").contains(".subckt T_100_KX1 1 2"));
  // Again: "choke.lib" now exists, and the answer No keeps it.
  QFile::remove(stem + ".lib");
  QFile f(stem + ".lib");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("mine\n");
  f.close();
  messages_.SetAnswer(false);
  {
    gb::widgets::ScriptedSaveDialog save({stem});
    page_->ExportSpiceModel(gb::calc::TSpiceOptions{});
  }
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].kind, gb::widgets::MessageKind::Question);
  EXPECT_EQ(messages_.Messages()[0].text, QStringLiteral("\"choke.lib\" already exists.\nReplace it?"));
  EXPECT_EQ(Read(stem + ".lib"), "mine\n");
}

TEST_F(SpiceExport, RefusalsComeBeforeTheSaveDialogAndTouchNoFile) {
  const QString path = dir_.path() + "/keep.lib";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("mine\n");
  f.close();
  const struct {
    const char* what;
    double idc;
    gb::calc::TSpiceOptions options;
    QString message;
  } cases[] = {
      {"no design", 1000, {}, gb::calc::BiasOverloadText(1, 1000, 10)},
      {"loss without B", 1, {0, 0, 100, 0}, gb::calc::kSpiceLossNeedsBoth},
  };
  for (const auto& c : cases) {
    messages_.Clear();
    form_->findChild<TNumEdit*>("neBiasIdc")->SetValue(c.idc);
    gb::widgets::ScriptedSaveDialog save({path});
    page_->ExportSpiceModel(c.options);
    EXPECT_TRUE(save.Filters().isEmpty()) << c.what;  // no file asked for
    EXPECT_EQ(messages_.Texts(), QStringList{c.message}) << c.what;
    EXPECT_EQ(Read(path), "mine\n") << c.what;
  }
}

TEST_F(SpiceExport, AnOptionTheCatalogueCannotServeIsSaidAfterTheFileIsWritten) {
  // The test catalogue has no loss table: the model is written without Rp.
  const QString path = dir_.path() + "/noloss.lib";
  gb::widgets::ScriptedSaveDialog save({path});
  page_->ExportSpiceModel(gb::calc::TSpiceOptions{0, 0, 100, 50});
  EXPECT_TRUE(Read(path).contains("* WARNING: No core loss in the SPICE model"));
  EXPECT_EQ(messages_.Texts(),
            QStringList{"No core loss in the SPICE model: KX1 has no loss figure at f = 100 kHz, B = 50 mT, 25 °C!"});
}

TEST_F(SpiceExport, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  gb::widgets::ScriptedSaveDialog save({dir_.path() + "/missing/folder/x.lib"});
  AnswerOptions({});
  page_->ExportSpiceAction()->trigger();
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].kind, gb::widgets::MessageKind::Error);
  EXPECT_TRUE(messages_.Messages()[0].text.contains("Cannot write")) << messages_.Texts().join('|').toStdString();
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(SpiceExport, TheOptionsDialogSaysWhatItRefusesAndStaysOpen) {
  gb::widgets::ScriptedSaveDialog save({dir_.path() + "/never.lib"});
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<gb::corewin::TSpiceExportDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* lossF = dialog->findChild<TNumEdit*>("neSpiceLossF");
    lossF->setText("100");
    lossF->setModified(true);
    auto* buttons = dialog->findChild<QDialogButtonBox*>("bbSpiceExport");
    buttons->button(QDialogButtonBox::Ok)->click();
    stayedOpen = dialog->isVisible();
    buttons->button(QDialogButtonBox::Cancel)->click();
  });
  page_->ExportSpiceAction()->trigger();
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(messages_.Texts(), QStringList{gb::calc::kSpiceLossNeedsBoth});
  EXPECT_TRUE(save.Filters().isEmpty());  // cancelled: no file asked for
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}
