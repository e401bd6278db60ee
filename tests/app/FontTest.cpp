// The application font: reading and writing section FONT, the 12-point and
// bold rules of SetActualFont, and the options dialog.
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

#include "AppTestSupport.h"
#include "widgets/Reporter.h"
#include "app/TMyFontClass.h"
#include "app/TSettingsForm.h"

namespace {

using gb::app::TMyFontClass;
using gb::app::TSettingsForm;
using gb::test::TempFolder;

struct LoadCase {
  const char* ini;  // content of application.ini, nullptr for no file
  const char* name;
  int size;
  int charset;
  int color;
};

TEST(TMyFontClass, LoadsFontSectionWithDefaultsForWhatIsMissing) {
  const LoadCase cases[] = {
      {nullptr, "Tahoma", 8, 1, -16777208},
      {"[FONT]\nSize=10\n", "Tahoma", 10, 1, -16777208},
      {"[FONT]\nName=Arial\nSize=11\nCharset=204\nColor=255\n", "Arial", 11, 204, 255},
      {"[MainForm]\nHeight=700\n", "Tahoma", 8, 1, -16777208},
      // A size that is no usable number reads as the default.
      {"[FONT]\nSize=abc\n", "Tahoma", 8, 1, -16777208},
      {"[FONT]\nSize=0\n", "Tahoma", 8, 1, -16777208},
      {"[FONT]\nSize=-5\n", "Tahoma", 8, 1, -16777208},
      // Sizes that would blank the windows or lose the menus, and one too
      // small to read, come into the readable range.
      {"[FONT]\nSize=1000\n", "Tahoma", 12, 1, -16777208},
      {"[FONT]\nSize=2147483647\n", "Tahoma", 12, 1, -16777208},
      {"[FONT]\nSize=13\n", "Tahoma", 12, 1, -16777208},
      {"[FONT]\nSize=3\n", "Tahoma", 6, 1, -16777208},
      {"[FONT]\nSize=6\n", "Tahoma", 6, 1, -16777208},
  };
  for (const LoadCase& c : cases) {
    const TempFolder folder;
    if (c.ini) folder.WriteFile(QStringLiteral("application.ini"), c.ini);
    const TMyFontClass font(folder.Path() + QStringLiteral("application.ini"));
    const std::string label = c.ini ? c.ini : "(no file)";
    EXPECT_EQ(font.ApplicationFont().family(), QString::fromLatin1(c.name)) << label;
    EXPECT_EQ(font.ApplicationFont().pointSize(), c.size) << label;
    EXPECT_EQ(font.Charset(), c.charset) << label;
    EXPECT_EQ(font.Color(), c.color) << label;
  }
}

TEST(TMyFontClass, SavesFourKeysAndKeepsCharsetAndColor) {
  const TempFolder folder;
  folder.WriteFile(QStringLiteral("application.ini"), "[FONT]\nCharset=204\nColor=255\n[MainForm]\nHeight=700\n");
  const QString ini = folder.Path() + QStringLiteral("application.ini");
  TMyFontClass font(ini);
  font.SetApplicationFont(QFont(QStringLiteral("Arial"), 10));

  const QSettings settings(ini, QSettings::IniFormat);
  EXPECT_EQ(settings.value(QStringLiteral("FONT/Name")).toString(), QStringLiteral("Arial"));
  EXPECT_EQ(settings.value(QStringLiteral("FONT/Size")).toInt(), 10);
  EXPECT_EQ(settings.value(QStringLiteral("FONT/Charset")).toInt(), 204);
  EXPECT_EQ(settings.value(QStringLiteral("FONT/Color")).toInt(), 255);
  EXPECT_EQ(settings.value(QStringLiteral("MainForm/Height")).toInt(), 700) << "other sections stay";

  const TMyFontClass reread(ini);
  EXPECT_EQ(TMyFontClass::FontText(reread.ApplicationFont()), QStringLiteral("Arial,10"));
}

TEST(TMyFontClass, UnwritableFolderSwitchesSavingOffSilently) {
  gb::widgets::CapturingReporter reporter;
  const TempFolder folder;
  TMyFontClass font(folder.UnwritableFolder() + QStringLiteral("application.ini"));
  font.SetApplicationFont(QFont(QStringLiteral("Arial"), 10));
  EXPECT_TRUE(font.PathToIniFile().isEmpty());
  EXPECT_EQ(TMyFontClass::FontText(font.ApplicationFont()), QStringLiteral("Arial,10")) << "kept in memory";
  font.SetApplicationFont(QFont(QStringLiteral("Verdana"), 9));
  EXPECT_EQ(TMyFontClass::FontText(font.ApplicationFont()), QStringLiteral("Verdana,9"));
  EXPECT_TRUE(reporter.Messages().empty());
}

// A window as a designer would build it: a 14-point label, a bold 8-point
// label, a plain label, and a group box holding another plain label.
struct DesignedWindow {
  QWidget window;
  QLabel* big = new QLabel(QStringLiteral("Big"), &window);
  QLabel* bold = new QLabel(QStringLiteral("Bold"), &window);
  QLabel* plain = new QLabel(QStringLiteral("Plain"), &window);
  QGroupBox* box = new QGroupBox(QStringLiteral("Box"), &window);
  QLabel* inner = new QLabel(QStringLiteral("Inner"), box);

  DesignedWindow() {
    QFont f = big->font();
    f.setPointSize(14);
    big->setFont(f);
    f = bold->font();
    f.setPointSize(8);
    f.setBold(true);
    bold->setFont(f);
  }
};

TEST(SetActualFont, KeepsLargeControlsAndBoldStyle) {
  const TempFolder folder;
  TMyFontClass font(folder.Path() + QStringLiteral("application.ini"));
  DesignedWindow w;

  font.SetActualFont(&w.window);
  EXPECT_EQ(w.window.font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(w.window.font().pointSize(), 8);

  font.SetApplicationFont(QFont(QStringLiteral("Arial"), 10));
  font.SetActualFont(&w.window);
  EXPECT_EQ(w.big->font().pointSize(), 14);
  EXPECT_EQ(w.bold->font().pointSize(), 10);
  EXPECT_TRUE(w.bold->font().bold());
  EXPECT_EQ(w.plain->font().pointSize(), 10);
  EXPECT_FALSE(w.plain->font().bold());
  EXPECT_EQ(w.inner->font().pointSize(), 10);

  // A second change of name reaches the controls whose size was set before.
  font.SetApplicationFont(QFont(QStringLiteral("Verdana"), 9));
  font.SetActualFont(&w.window);
  for (QLabel* label : {w.bold, w.plain, w.inner}) {
    EXPECT_EQ(label->font().family(), QStringLiteral("Verdana")) << label->text().toStdString();
    EXPECT_EQ(label->font().pointSize(), 9) << label->text().toStdString();
  }
  EXPECT_TRUE(w.bold->font().bold());
  EXPECT_EQ(w.big->font().pointSize(), 14);
}

TEST(SetActualFont, AppliesAnExplicitTextColour) {
  const TempFolder folder;
  folder.WriteFile(QStringLiteral("application.ini"), "[FONT]\nColor=255\n");  // red, as 0x00BBGGRR
  const TMyFontClass font(folder.Path() + QStringLiteral("application.ini"));
  QWidget window;
  font.SetActualFont(&window);
  EXPECT_EQ(window.palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 0, 0));
}

struct OptionsDialog {
  TempFolder folder;
  TMyFontClass font{folder.Path() + QStringLiteral("application.ini")};
  TSettingsForm dialog{font};
  std::optional<QFont> answer;
  int asked = 0;

  OptionsDialog() {
    dialog.SetFontChooser([this](const QFont& initial, QWidget*) {
      ++asked;
      EXPECT_EQ(TMyFontClass::FontText(initial), TMyFontClass::FontText(font.ApplicationFont())) << "preset";
      return answer;
    });
  }
};

TEST(TSettingsForm, ShowsDefaultFontAndDesignSize) {
  OptionsDialog o;
  EXPECT_EQ(o.dialog.windowTitle(), QStringLiteral("Options"));
  EXPECT_EQ(o.dialog.edtFont()->text(), QStringLiteral("Tahoma,8"));
  EXPECT_TRUE(o.dialog.edtFont()->isReadOnly());
  EXPECT_EQ(o.dialog.minimumSize(), QSize(225, 174));
}

TEST(TSettingsForm, ChangeCapsSizeAtTwelveAndSaves) {
  OptionsDialog o;
  QSignalSpy changed(&o.dialog, &TSettingsForm::FontChanged);
  o.answer = QFont(QStringLiteral("Arial"), 14);
  o.dialog.btnChange()->click();
  EXPECT_EQ(o.asked, 1);
  EXPECT_EQ(o.dialog.edtFont()->text(), QStringLiteral("Arial,12"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(o.dialog.font().pointSize(), 12) << "the dialog takes the new font";
  const QSettings settings(o.folder.Path() + QStringLiteral("application.ini"), QSettings::IniFormat);
  EXPECT_EQ(settings.value(QStringLiteral("FONT/Size")).toInt(), 12);
  EXPECT_EQ(settings.value(QStringLiteral("FONT/Name")).toString(), QStringLiteral("Arial"));
}

TEST(TSettingsForm, ChangeRaisesAnUnreadableSize) {
  OptionsDialog o;
  o.answer = QFont(QStringLiteral("Arial"), 2);
  o.dialog.btnChange()->click();
  EXPECT_EQ(o.dialog.edtFont()->text(), QStringLiteral("Arial,6"));
  const QSettings settings(o.folder.Path() + QStringLiteral("application.ini"), QSettings::IniFormat);
  EXPECT_EQ(settings.value(QStringLiteral("FONT/Size")).toInt(), 6);
}

TEST(TSettingsForm, CancelChangesNothing) {
  OptionsDialog o;
  QSignalSpy changed(&o.dialog, &TSettingsForm::FontChanged);
  o.dialog.btnChange()->click();
  EXPECT_EQ(o.asked, 1);
  EXPECT_EQ(o.dialog.edtFont()->text(), QStringLiteral("Tahoma,8"));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(QFile::exists(o.folder.Path() + QStringLiteral("application.ini")));
}

}  // namespace
