// The main window: a multiple-document frame holding the menus, the tool
// bar, the status bar and every command of the program.  It computes
// nothing itself: its commands open the child windows at a page, act on the
// active child window's chart, or open dialogs and documents.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Icons.h"
#include "TSettingsForm.h"
#include "widgets/TTamiqForm.h"

class QWidget;

class QMdiArea;
class QTimer;
class QMenu;
class QToolButton;

namespace gb::data {
class TCatalogue;
}
namespace gb::widgets {
class TChildWindows;
}
namespace gb::corewin {
class TCoreForm;
}
namespace gb::matwin {
class TMaterialPropertiesForm;
}
namespace gb::charts {
class TChartView;
}
namespace gb::advwin {
class TAdviserForm;
}

namespace gb::app {

class TChildWindow;
class TMyFontClass;

class TMainForm : public QMainWindow, public gb::widgets::TTamiqForm {
  Q_OBJECT

 public:
  // Opens a file or web address with the program the system associates.
  using UrlOpener = std::function<bool(const QUrl&)>;

  static constexpr int kDesignWidth = 849;
  static constexpr int kDesignHeight = 636;
  static QString HelpFileName() { return QStringLiteral("GBX_EN.chm"); }
  static QString ManualFileName() { return QStringLiteral("Manual.pdf"); }
  static QString DefaultUpdatesLink() { return QStringLiteral("https://gaussbench.example.org/"); }
  static QString DefaultOnlineLink() { return QStringLiteral("https://gaussbench.example.org/online"); }

  // `folder` is the program folder, where application.ini, the help file
  // and the manual are looked for; empty means the folder of the program file.
  explicit TMainForm(gb::data::TCatalogue& catalogue, const QString& folder = QString(), QWidget* parent = nullptr);
  // With the settings file "application.ini" in `settingsFolder` instead of
  // the program's folder (a program installed read-only).
  TMainForm(gb::data::TCatalogue& catalogue, const QString& folder, const QString& settingsFolder,
            QWidget* parent = nullptr);
  // The same with the catalogue given later (SetCatalogue), before the
  // window is shown: the program builds the window while it opens the
  // catalogue.
  TMainForm(std::nullptr_t, const QString& folder, const QString& settingsFolder, QWidget* parent = nullptr);
  void SetCatalogue(gb::data::TCatalogue& catalogue) { catalogue_ = &catalogue; }
  ~TMainForm() override;

  // The program folder, with a trailing "/".
  const QString& DestinationFolderStr() const { return FDestinationFolderStr; }
  const QString& PathToIniFile() const { return FPathToIniFile; }
  // The application font; gone once the exit sequence has run.
  TMyFontClass* AppFont() const { return AppFont_.get(); }
  // The help file, or empty when the program folder has none.
  const QString& HelpFile() const { return helpFile_; }

  bool CoreFormExist() const { return !coreWindow_.isNull(); }
  bool MaterialPropertiesFormExist() const { return !materialWindow_.isNull(); }
  // The child windows' forms and the active chart as widgets, nullptr when
  // there is none.  The main window knows the windows only through
  // gb::widgets::TChildWindows: the program loads them from their module
  // when the first one opens (a chart command may load it too).
  QWidget* CoreFormWidget() const;
  QWidget* MaterialFormWidget() const;
  QWidget* AdviserFormWidget() const;
  QWidget* ActiveChartWidget() const;
  // The same as their own classes, for code that links the windows in (the
  // tests, the tools); instantiated only where the window's header is included.
  template <class Form = gb::corewin::TCoreForm>
  Form* CoreForm() const {
    return qobject_cast<Form*>(CoreFormWidget());
  }
  template <class Form = gb::matwin::TMaterialPropertiesForm>
  Form* MaterialForm() const {
    return qobject_cast<Form*>(MaterialFormWidget());
  }
  template <class Form = gb::advwin::TAdviserForm>
  Form* AdviserForm() const {
    return qobject_cast<Form*>(AdviserFormWidget());
  }
  QMdiArea* MdiArea() const { return mdiArea_; }
  QMenu* WindowMenu() const { return mnuWindow_; }

  // Whether the child windows are made while the program is idle, so that
  // opening one only shows it: `delayMs` after the main window is shown or
  // a child window closed, one step (a window, one of its pages) per turn of
  // the event loop.  The program turns it on; off by default.  Turned off,
  // what was made ahead is freed.
  void SetPrepareWindowsWhenIdle(bool on, int delayMs = 250);
  // Every window that is not open is made ahead, with all its pages (or
  // preparing is off or gave up).
  bool WindowsPrepared() const;
  // The icons the main window shows when it first appears, with the sizes
  // (pixels) they are shown at: painted ahead at start.
  static std::vector<std::pair<IconKind, int>> FirstShownIcons();
  // The core/material window made ahead and not shown yet, or nullptr.
  QWidget* PreparedCoreForm() const;
  QWidget* PreparedMaterialForm() const;

  // Opens the core calculations window at `page`, or brings the one that
  // exists forward at that page; then runs its page-change handler.
  void OpenCoreWindow(int page);
  // The same for the material properties window.
  void OpenMaterialWindow(int page);
  // Opens the design adviser window, or brings the one that exists forward.
  // Its "Open design" shows the design in the core window.
  void OpenAdviserWindow();

  // The chart of the active child window's page, or nullptr.
  template <class Chart = gb::charts::TChartView>
  Chart* ActiveChart() const {
    return qobject_cast<Chart*>(ActiveChartWidget());
  }
  // Writes the active chart's data as `kind` (gb::widgets::TChartExportKind) to a
  // file the user chooses; nothing without a chart or when cancelled.
  void ExportChart(int kind);

  // Applies the application font again to the open child windows (the
  // options dialog asks for this after a font change).
  void ReapplyFontToChildren();
  // The user's font on a child window; unless `always`, only when the window
  // does not have it yet.
  void ApplyFont(QWidget* form, bool always);

  // Fills the Window menu with the open child windows (done each time the
  // menu opens).
  void RebuildWindowMenu();

  // The web pages of the Settings menu: keys "Updates" and "Online" of
  // section [Links] in application.ini, the defaults otherwise.  Only http
  // and https addresses are taken from the file.
  QUrl UpdatesLink() const;
  QUrl OnlineLink() const;

  // For tests: how files and web pages are opened, and which font dialog
  // the options dialog shows.
  void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
  void SetFontChooser(TSettingsForm::FontChooser chooser) { fontChooser_ = std::move(chooser); }

 public slots:
  void acExitExecute();
  void AboutExecute();
  void acSettingsExecute();
  void acContentExecute();
  void acSearchHelpExecute();
  void acDocumentationExecute();
  void acCheckForUpdatesExecute();
  void acOnlineVersionExecute();
  void acLicenceExecute();

 protected slots:
  // The chart commands; they act on ActiveChart().
  virtual void acPrintChartExecute();
  virtual void acClearChartExecute();
  virtual void acCopyChartExecute();
  virtual void acChartPropertiesExecute();
  virtual void acChartExportExecute();
  virtual void acExportToTxtExecute();
  virtual void acExportToHTMLExecute();
  virtual void acExportToXMLExecute();
  virtual void acExportToXlsxExecute();
  virtual void acExportToOdsExecute();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void ReadWindowSize();
  void CentreOnScreen();
  void RunExitSequence();
  void OpenHelpFile();
  QUrl LinkSetting(const QString& key, const QString& fallback) const;
  QAction* Action(const char* name) const;
  // The child windows: linked in, or else loaded from their module now.
  gb::widgets::TChildWindows& Windows() const;
  // One step of making the windows ahead; false when there is nothing left.
  bool PrepareStep();
  void SchedulePreparing(int delayMs);
  // The window made ahead in `spare`, handed over (nullptr when none).
  static TChildWindow* TakePrepared(QPointer<TChildWindow>& spare);

  // The catalogue's lists are read when a child window is made.
  gb::data::TCatalogue& Catalogue() const;
  gb::data::TCatalogue* catalogue_ = nullptr;
  QString FDestinationFolderStr;
  QString FPathToIniFile;
  QString helpFile_;
  std::unique_ptr<TMyFontClass> AppFont_;
  bool activationHandlerOn_ = false;
  bool exitSequenceDone_ = false;

  QMdiArea* mdiArea_ = nullptr;
  QMenu* mnuMaterial_ = nullptr;
  QMenu* mnuCore_ = nullptr;
  QMenu* mnuExport_ = nullptr;
  QMenu* mnuWindow_ = nullptr;
  QPointer<TChildWindow> coreWindow_;
  QPointer<TChildWindow> materialWindow_;
  QPointer<TChildWindow> adviserWindow_;
  // Made ahead while idle, hidden and without a parent until opened.
  QPointer<TChildWindow> preparedCore_;
  QPointer<TChildWindow> preparedMaterial_;
  bool prepareWhenIdle_ = false;
  bool preparingFailed_ = false;
  bool preparedAll_ = false;
  bool windowsLoaded_ = false;
  bool frameIconsRead_ = false;  // the title-bar buttons a maximized child window shows
  int prepareDelayMs_ = 250;
  QTimer* prepareTimer_ = nullptr;

  UrlOpener urlOpener_;
  TSettingsForm::FontChooser fontChooser_;
};

}  // namespace gb::app
