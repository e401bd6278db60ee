// The main window: child windows opened by the commands, the window size in
// application.ini, help and link commands, the font re-applied after a
// change in the options dialog.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <vector>

#include "AppTestSupport.h"
#include "widgets/Reporter.h"
#include "app/TMainForm.h"
#include "app/TMyFontClass.h"
#include "app/TSettingsForm.h"
#include "charts/TChartView.h"
#include "corewin/TCoreForm.h"

namespace {

using gb::widgets::CapturingReporter;
using gb::widgets::MessageKind;
using gb::app::TMainForm;
using gb::test::ProcessEvents;
using gb::test::ProgramFolder;

QAction* Command(const TMainForm& form, const char* name) {
  auto* action = form.findChild<QAction*>(QLatin1String(name));
  EXPECT_NE(action, nullptr) << name;
  return action;
}

// A main window on the test catalogue whose file and web openings are
// recorded instead of handed to the system.
struct MainWindow {
  ProgramFolder folder;
  std::unique_ptr<TMainForm> form;
  std::vector<QUrl> opened;

  explicit MainWindow(const QString& programFolder = QString()) { Create(programFolder); }
  void Create(const QString& programFolder = QString()) {
    form = std::make_unique<TMainForm>(folder.Dm(), programFolder.isEmpty() ? folder.Path() : programFolder);
    form->SetUrlOpener([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
  }
  void Trigger(const char* name) { Command(*form, name)->trigger(); }
  QString IniPath() const { return folder.Path() + QStringLiteral("application.ini"); }
};

TEST(TMainForm, CaptionAndSizesFromDesign) {
  MainWindow w;
  EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Gaussbench ver.%1.%2.%3.")
                                       .arg(GB_VERSION_MAJOR)
                                       .arg(GB_VERSION_MINOR)
                                       .arg(GB_VERSION_PATCH));
  EXPECT_EQ(w.form->size(), QSize(849, 636));
  EXPECT_EQ(w.form->minimumSize(), QSize(732, 600));
  EXPECT_EQ(w.form->DestinationFolderStr(), w.folder.Path());
  EXPECT_EQ(w.form->PathToIniFile(), w.IniPath());
}

TEST(TMainForm, MenusAndToolBarInOrder) {
  MainWindow w;
  QStringList menus;
  for (QAction* menu : w.form->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, QStringList({"File", "Material properties", "Core calculation", "Settings", "Window", "Help"}));

  const auto* help = w.form->findChild<QMenu*>(QStringLiteral("mnuHelp"));
  QStringList items;
  for (QAction* item : help->actions()) items << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
  EXPECT_EQ(items, QStringList({"acSearchHelp", "acDocumentation", "acLicence", "acCheckForUpdates", "-",
                                "acOnlineVersion", "-", "About"}));

  // Drop-down buttons run their own command and list the menu's commands.
  const auto* core = w.form->findChild<QToolButton*>(QStringLiteral("tbCore"));
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->defaultAction(), Command(*w.form, "acCoreCalculation"));
  EXPECT_EQ(core->popupMode(), QToolButton::MenuButtonPopup);
  // The nine pages, then the design adviser after a separator.
  ASSERT_EQ(core->menu()->actions().size(), 11);
  EXPECT_EQ(core->menu()->actions().at(4), Command(*w.form, "acDCBias"));
  EXPECT_TRUE(core->menu()->actions().at(9)->isSeparator());
  EXPECT_EQ(core->menu()->actions().at(10), Command(*w.form, "acDesignAdviser"));
  const auto* bar = w.form->findChild<QToolBar*>(QStringLiteral("ToolBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->actions().contains(Command(*w.form, "acDesignAdviser"))) << "a button of its own";
  const auto* exportButton = w.form->findChild<QToolButton*>(QStringLiteral("tbExport"));
  ASSERT_NE(exportButton, nullptr);
  EXPECT_EQ(exportButton->menu()->actions().size(), 5);

  // Material commands open the material window.
  for (const char* name : {"acMaterial", "acMatSpec", "acMatProp", "acUivsT", "avPvversus", "acUavsB", "acUiUiF"})
    EXPECT_TRUE(Command(*w.form, name)->isEnabled()) << name;
  EXPECT_EQ(Command(*w.form, "acChartExport")->statusTip(), QStringLiteral("Export chart's data to Excel (*.xls)"));
  EXPECT_EQ(Command(*w.form, "acuevsT")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
  EXPECT_EQ(Command(*w.form, "acuevsT")->property("category").toString(), QStringLiteral("Core calculation"));
}

TEST(TMainForm, CommandsReuseOneCoreWindow) {
  MainWindow w;
  w.form->show();
  w.Trigger("acAlValue");
  ASSERT_TRUE(w.form->CoreFormExist());
  gb::corewin::TCoreForm* first = w.form->CoreForm();
  EXPECT_EQ(first->pgMain()->currentIndex(), 1);

  w.Trigger("acDCBias");
  EXPECT_EQ(w.form->CoreForm(), first);
  EXPECT_EQ(first->pgMain()->currentIndex(), 4);
  EXPECT_EQ(w.form->MdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(w.form->MdiArea()->subWindowList().first()->isMaximized());
  w.form->RebuildWindowMenu();
  EXPECT_EQ(w.form->WindowMenu()->actions().size(), 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "busy cursor restored";
}

TEST(TMainForm, ClosedCoreWindowIsCreatedAfresh) {
  MainWindow w;
  w.form->show();
  w.Trigger("acDCBias");
  ASSERT_TRUE(w.form->CoreFormExist());
  QPointer<QMdiSubWindow> old = w.form->MdiArea()->subWindowList().first();

  old->close();
  EXPECT_FALSE(w.form->CoreFormExist()) << "forgotten at once, before the deferred deletion";
  w.Trigger("acAlValue");
  ProcessEvents();
  EXPECT_TRUE(old.isNull());
  ASSERT_TRUE(w.form->CoreFormExist());
  EXPECT_EQ(w.form->CoreForm()->pgMain()->currentIndex(), 1);
  EXPECT_EQ(w.form->MdiArea()->subWindowList().size(), 1);

  // The Window menu lists it and brings it forward.
  w.form->RebuildWindowMenu();
  ASSERT_EQ(w.form->WindowMenu()->actions().size(), 1);
  w.form->WindowMenu()->actions().first()->trigger();
  EXPECT_EQ(w.form->MdiArea()->currentSubWindow(), w.form->MdiArea()->subWindowList().first());
}

// A first page change that fails still leaves the window on screen (the
// failure itself goes to the program-wide handler).
TEST(TMainForm, CoreWindowIsShownWhenItsFirstPageFails) {
  MainWindow w;
  w.form->show();
  w.folder.Dm().Execute(QStringLiteral("DROP TABLE MUIT"));  // "µe vs. T" draws on entry
  EXPECT_ANY_THROW(w.form->OpenCoreWindow(gb::corewin::TCoreForm::UeT));
  ASSERT_TRUE(w.form->CoreFormExist());
  EXPECT_TRUE(w.form->MdiArea()->subWindowList().first()->isVisible());
  EXPECT_EQ(w.form->MdiArea()->currentSubWindow(), w.form->MdiArea()->subWindowList().first());
}

TEST(TMainForm, WindowSizeRoundTripsThroughIniFile) {
  MainWindow w;
  w.form->resize(1000, 700);
  w.form->close();
  const QSettings ini(w.IniPath(), QSettings::IniFormat);
  EXPECT_EQ(ini.value(QStringLiteral("MainForm/Width")).toInt(), 1000);
  EXPECT_EQ(ini.value(QStringLiteral("MainForm/Height")).toInt(), 700);

  w.Create();
  EXPECT_EQ(w.form->size(), QSize(1000, 700));
}

// A hand-edited size never makes a window larger than the desktop (which
// froze the program) or smaller than its minimum, and the clamped size is
// what is written back at exit.
TEST(TMainForm, WindowSizeFromIniFileFitsTheScreen) {
  struct Case {
    const char* ini;
    QSize expected;  // -1: the desktop's available width or height
  };
  const Case cases[] = {
      {"[MainForm]\nWidth=1000000000\nHeight=1000000000\n", QSize()},
      {"[MainForm]\nWidth=2147483647\nHeight=700\n", QSize(-1, 700)},
      {"[MainForm]\nWidth=1\nHeight=1\n", QSize(732, 600)},
      {"[MainForm]\nWidth=-400\nHeight=-9\n", QSize(732, 600)},
      {"[MainForm]\nWidth=800\nHeight=20\n", QSize(800, 600)},
  };
  for (const Case& c : cases) {
    MainWindow w;
    const QSize desktop = w.form->screen()->availableVirtualGeometry().size();
    ASSERT_GE(desktop.width(), 1000) << "the test screen is too small";
    const QSize expected(c.expected.width() < 0 ? desktop.width() : c.expected.width(),
                         c.expected.height() < 0 ? desktop.height() : c.expected.height());
    w.folder.WriteFile(QStringLiteral("application.ini"), c.ini);
    w.Create();
    EXPECT_EQ(w.form->size(), expected) << c.ini;
    w.form->close();
    const QSettings ini(w.IniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("MainForm/Width")).toInt(), expected.width()) << c.ini;
    EXPECT_EQ(ini.value(QStringLiteral("MainForm/Height")).toInt(), expected.height()) << c.ini;
  }
}

TEST(TMainForm, IniFileWithoutMainFormKeepsDesignSize) {
  MainWindow w;
  w.folder.WriteFile(QStringLiteral("application.ini"), "[FONT]\nSize=9\n");
  w.Create();
  EXPECT_EQ(w.form->size(), QSize(849, 636));
  EXPECT_EQ(w.form->AppFont()->ApplicationFont().pointSize(), 9);
}

TEST(TMainForm, UnwritableFolderKeepsSettingsInMemory) {
  CapturingReporter reporter;
  MainWindow w;
  w.Create(w.folder.UnwritableFolder());
  EXPECT_EQ(w.form->size(), QSize(849, 636));
  w.form->AppFont()->SetApplicationFont(QFont(QStringLiteral("Arial"), 10));
  EXPECT_TRUE(w.form->AppFont()->PathToIniFile().isEmpty());
  EXPECT_EQ(w.form->AppFont()->ApplicationFont().family(), QStringLiteral("Arial"));
  w.form->resize(1000, 700);
  w.form->close();
  EXPECT_TRUE(reporter.Messages().empty());
}

TEST(TMainForm, HelpCommandsNeedTheHelpFile) {
  MainWindow without;
  EXPECT_FALSE(Command(*without.form, "acSearchHelp")->isEnabled());
  EXPECT_FALSE(Command(*without.form, "acContent")->isEnabled());

  MainWindow with;
  const QString help = with.folder.WriteFile(QStringLiteral("GBX_EN.chm"), "help");
  with.Create();
  ASSERT_TRUE(Command(*with.form, "acSearchHelp")->isEnabled());
  with.Trigger("acSearchHelp");
  ASSERT_EQ(with.opened.size(), 1u);
  EXPECT_EQ(with.opened[0], QUrl::fromLocalFile(help));
}

TEST(TMainForm, DocumentationWarnsWhenManualIsMissing) {
  CapturingReporter reporter;
  MainWindow w;
  w.Trigger("acDocumentation");
  ASSERT_EQ(reporter.Messages().size(), 1u);
  EXPECT_EQ(reporter.Messages()[0].kind, MessageKind::Warning);
  EXPECT_EQ(reporter.Messages()[0].caption, QStringLiteral("Warning"));
  EXPECT_EQ(reporter.Messages()[0].text, QStringLiteral("I can not find file ") + w.folder.Path() +
                                             QStringLiteral("Manual.pdf!"));
  EXPECT_TRUE(w.opened.empty());

  const QString manual = w.folder.WriteFile(QStringLiteral("Manual.pdf"), "%PDF");
  w.Trigger("acDocumentation");
  EXPECT_EQ(reporter.Messages().size(), 1u);
  ASSERT_EQ(w.opened.size(), 1u);
  EXPECT_EQ(w.opened[0], QUrl::fromLocalFile(manual));
}

// The manual is built with the program (docs/manual.md → bin/Manual.pdf) and
// Help → Documentation opens it from the program's folder.
TEST(TMainForm, DocumentationOpensTheManualBuiltBesideTheProgram) {
  const QString bin = QFileInfo(QStringLiteral(GB_DELIVERED_CATALOGUE)).absolutePath() + QLatin1Char('/');
  QFile pdf(bin + QStringLiteral("Manual.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "no Manual.pdf in " << bin.toStdString();
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));  // written to the end
  EXPECT_GT(bytes.size(), 20000);
  EXPECT_GE(bytes.count("/Type /Page\n"), 3);  // the windows, their pages and the CLI

  CapturingReporter reporter;
  ProgramFolder settings;
  TMainForm form(settings.Dm(), bin, settings.Path());
  std::vector<QUrl> opened;
  form.SetUrlOpener([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  Command(form, "acDocumentation")->trigger();
  EXPECT_TRUE(reporter.Messages().empty());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(bin + QStringLiteral("Manual.pdf")));
}

struct LinkCase {
  const char* links;  // [Links] lines, or nullptr for no section
  const char* updates;
  const char* online;
};

TEST(TMainForm, WebLinksComeFromSettingsWhenTheyAreWebAddresses) {
  const LinkCase cases[] = {
      {nullptr, "https://gaussbench.example.org/", "https://gaussbench.example.org/online"},
      {"Updates=https://example.com/news\nOnline=http://example.com/app\n", "https://example.com/news",
       "http://example.com/app"},
      // Anything but a web address could start a program: the defaults apply.
      {"Updates=file:///bin/sh\nOnline=/usr/bin/xterm\n", "https://gaussbench.example.org/",
       "https://gaussbench.example.org/online"},
      {"Updates=\nOnline=https://\n", "https://gaussbench.example.org/", "https://gaussbench.example.org/online"},
  };
  for (const LinkCase& c : cases) {
    MainWindow w;
    if (c.links) w.folder.WriteFile(QStringLiteral("application.ini"), QByteArray("[Links]\n") + c.links);
    w.Create();
    w.Trigger("acCheckForUpdates");
    w.Trigger("acOnlineVersion");
    ASSERT_EQ(w.opened.size(), 2u);
    EXPECT_EQ(w.opened[0], QUrl(QString::fromLatin1(c.updates))) << (c.links ? c.links : "(none)");
    EXPECT_EQ(w.opened[1], QUrl(QString::fromLatin1(c.online))) << (c.links ? c.links : "(none)");
  }
}

// The options dialog's font change reaches the open core window.
TEST(TMainForm, FontChangeInOptionsReachesCoreWindow) {
  MainWindow w;
  w.form->show();
  w.Trigger("acAlValue");
  ASSERT_TRUE(w.form->CoreFormExist());
  w.form->SetFontChooser([](const QFont&, QWidget*) { return std::optional<QFont>(QFont(QStringLiteral("Arial"), 14)); });

  bool dialogSeen = false;
  QTimer::singleShot(0, [&dialogSeen] {
    auto* dialog = qobject_cast<gb::app::TSettingsForm*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialogSeen = true;
    dialog->btnChange()->click();
    dialog->accept();
  });
  w.Trigger("acSettings");
  ASSERT_TRUE(dialogSeen);
  EXPECT_EQ(w.form->CoreForm()->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(w.form->CoreForm()->font().pointSize(), 12);
  const QSettings ini(w.IniPath(), QSettings::IniFormat);
  EXPECT_EQ(ini.value(QStringLiteral("FONT/Size")).toInt(), 12);
}

TEST(TMainForm, NoChartWithoutChildWindow) {
  MainWindow w;
  EXPECT_EQ(w.form->ActiveChart(), nullptr);
}

}  // namespace
