/*
 * Builds and runs the main window: a central MDI area, commands made from one table as named
 * actions, the menus and tool bar that show them, and three child windows (core, material,
 * adviser). Each child window is made on first use through the child-windows code and kept until
 * it is closed. Menus, tool bar and handlers find actions by object name, so every name they use
 * must appear in the command table. When making ahead is on, a single-shot timer builds spare core
 * and material windows one small step per turn of the event loop, and opening a window takes the
 * spare if there is one. The window size and the links come from an INI file, and the user's font
 * is applied to the main window and to child windows when they are activated or when the settings
 * dialog changes it.
 */
#include "TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "widgets/BusyCursor.h"
#include "Icons.h"
#include "IniFile.h"
#include "widgets/Reporter.h"
#include "TAboutBox.h"
#include "TChildWindow.h"
#include "TGaussbenchApplication.h"
#include "TLicenceForm.h"
#include "TMyFontClass.h"
#include "VersionInfo.h"
#include "WindowsModule.h"
#include "data/StartupTrace.h"
#include "data/Catalogue.h"
#include "widgets/ControlHelpers.h"
#include "widgets/TChildWindows.h"

namespace gb::app {

using namespace gb::widgets;  // the shared widgets and helpers the shell is built from

namespace {

// INI sections: the window size is read from and written to the first, and the update and online
// links are read from the second.
const QString kMainFormSection = QStringLiteral("MainForm");
const QString kLinksSection = QStringLiteral("Links");

// One row of the command table in CreateActions. name becomes the action's object name, which
// every Action() lookup depends on. An empty shortcut, a null hint or a missing icon is simply not
// set.
struct CommandDef {
  const char* name;
  const char* caption;  // UTF-8
  const char* category;
  QKeySequence shortcut;
  const char* hint;  // status bar text, or nullptr
  std::optional<IconKind> icon;
};

// Core window pages of the core commands, in menu order.
struct PageCommand {
  const char* name;
  int page;
};
const PageCommand kCoreCommands[] = {
    {"acDataOverview", 0}, {"acAlValue", 1}, {"acuevsT", 2},           {"acPTrans", 3}, {"acDCBias", 4},
    {"acHarmDist", 5},     {"acWireCalc", 6}, {"acCoreLossDensity", 7}, {"acZ", 8},
};
const PageCommand kMaterialCommands[] = {
    {"acMatSpec", 0}, {"acMatProp", 1}, {"acUivsT", 2}, {"avPvversus", 3}, {"acUavsB", 4}, {"acUiUiF", 5},
};
// The entries of the export drop-down menu, in order; the tool button itself runs acChartExport.
const char* const kExportCommands[] = {"acExportToTxt", "acExportToHTML", "acExportToXML", "acExportToXlsx",
                                       "acExportToOds"};

// Adds a trailing '/' only when it is missing, so file names can be appended: "/opt/gb" becomes
// "/opt/gb/", and "/opt/gb/" stays as it is.
QString WithSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

// The default URL opener held in urlOpener_. Every help, manual and link command opens its target
// through urlOpener_.
bool OpenWithSystem(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace

// Passes an empty settings folder, so the INI file is looked for in the destination folder.
TMainForm::TMainForm(gb::data::TCatalogue& catalogue, const QString& folder, QWidget* parent)
    : TMainForm(catalogue, folder, QString(), parent) {}

TMainForm::TMainForm(gb::data::TCatalogue& catalogue, const QString& folder, const QString& settingsFolder,
                     QWidget* parent)
    : TMainForm(nullptr, folder, settingsFolder, parent) {
  // Set only after the delegated constructor has finished; nothing in that constructor calls
  // Catalogue().
  catalogue_ = &catalogue;
}

// Builds everything except the catalogue. If no other constructor sets catalogue_ afterwards,
// Catalogue() throws on first use.
TMainForm::TMainForm(std::nullptr_t, const QString& folder, const QString& settingsFolder, QWidget* parent)
    : QMainWindow(parent), TTamiqForm(this), urlOpener_(OpenWithSystem), fontChooser_(ChooseFontWithDialog) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(MainCaption(TVerInfo::ForProgram()));
  // The program's icon, which the application object normally has already.
  if (QApplication::windowIcon().isNull()) setWindowIcon(MakeIcon(IconKind::Program));
  setMinimumSize(732, 600);

  // An empty folder means the program's own folder. For example, folder "/opt/gb" gives
  // FDestinationFolderStr "/opt/gb/" and, with no settings folder, an INI path of "/opt/gb/" plus
  // IniFileName().
  FDestinationFolderStr = WithSlash(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
  FPathToIniFile = (settingsFolder.isEmpty() ? FDestinationFolderStr : WithSlash(settingsFolder)) + IniFileName();
  // The user's font before any control exists: menus and bars are laid out
  // once, in it (SetActualFont below then finds it in place).
  AppFont_ = std::make_unique<TMyFontClass>(FPathToIniFile);
  setFont(AppFont_->ApplicationFont());

  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName(QStringLiteral("mdiArea"));
  mdiArea_->setBackground(palette().color(QPalette::Dark));
  setCentralWidget(mdiArea_);
  // Every window opens maximized: activating one need not restore the one
  // before to its normal size (a new layout of a whole window nobody sees,
  // undone when it comes back).
  mdiArea_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  // Each child window that is activated gets the user's font unless it already has the current one
  // (ApplyFont with always false). activationHandlerOn_ keeps this off until the constructor ends
  // and again once the exit sequence starts.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    if (window && window->widget() && activationHandlerOn_ && AppFont_) ApplyFont(window->widget(), false);
  });

  gb::data::StartupTrace::Mark("main form: frame");
  // The order is needed: CreateMenus and CreateToolBar look actions up by name, and CreateToolBar
  // reuses the material, core and export menus that CreateMenus made.
  CreateActions();
  gb::data::StartupTrace::Mark("main form: actions and icons");
  CreateMenus();
  CreateToolBar();
  gb::data::StartupTrace::Mark("main form: menus and tool bar");
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  gb::data::StartupTrace::Mark("main form: status bar");

  // The creation handler proper.
  const QString help = FDestinationFolderStr + HelpFileName();
  // Without a help file the two help commands are disabled and helpFile_ stays empty, which
  // OpenHelpFile checks as well.
  if (QFileInfo(help).isFile()) {
    helpFile_ = help;
  } else {
    Action("acContent")->setEnabled(false);
    Action("acSearchHelp")->setEnabled(false);
  }
  // First the design size, then the size stored in the INI file (bounded by the screen), then
  // centring on the resulting size. Centring before reading would place a size that is then
  // replaced.
  resize(kDesignWidth, kDesignHeight);
  ReadWindowSize();
  CentreOnScreen();
  FinishCreate();
  gb::data::StartupTrace::Mark("main form: settings read, placed");

  // The handler is turned on only now, so changeEvent and subWindowActivated do not set the font
  // while the window is still being built.
  activationHandlerOn_ = true;
  AppFont_->SetActualFont(this);
}

gb::data::TCatalogue& TMainForm::Catalogue() const {
  // Throws instead of dereferencing null; a window built through the nullptr constructor alone
  // ends up here.
  if (!catalogue_) throw std::logic_error("the main window has no catalogue");
  return *catalogue_;
}

TMainForm::~TMainForm() {
  // The windows made ahead have no parent.
  delete preparedCore_.data();
  delete preparedMaterial_.data();
}

// Searches this window's children by object name and returns null when no action has that name.
QAction* TMainForm::Action(const char* name) const { return findChild<QAction*>(QLatin1String(name)); }

void TMainForm::CreateActions() {
  const QKeySequence none;
  const CommandDef commands[] = {
      {"acExit", "Exit", "File", QKeySequence(Qt::ALT | Qt::Key_F4), nullptr, IconKind::Exit},
      {"About", "About", "Help", none, nullptr, IconKind::About},
      {"acMatSpec", "Material specifications", "Material properties", none, nullptr, std::nullopt},
      {"acMatProp", "Hysteresis", "Material properties", QKeySequence(Qt::CTRL | Qt::Key_H), nullptr, std::nullopt},
      {"acUivsT", "µi vs. T", "Material properties", QKeySequence(Qt::CTRL | Qt::Key_T), "µi vs. T", std::nullopt},
      {"avPvversus", "Pv vs. f,B,T", "Material properties", QKeySequence(Qt::CTRL | Qt::Key_W), "Pv vs. f,B,T",
       std::nullopt},
      {"acUavsB", "µa vs. B", "Material properties", QKeySequence(Qt::CTRL | Qt::Key_B), "µa vs. B", std::nullopt},
      {"acUiUiF", "µ' - µ'' vs. f", "Material properties", QKeySequence(Qt::CTRL | Qt::Key_F), "µ' - µ'' vs. f",
       std::nullopt},
      {"acMaterial", "Material properties", "", none, nullptr, IconKind::Material},
      {"acDataOverview", "Data overview", "Core calculation", none, nullptr, std::nullopt},
      {"acAlValue", "Al value", "Core calculation", none, nullptr, std::nullopt},
      {"acuevsT", "µe vs. T", "Core calculation", QKeySequence(Qt::CTRL | Qt::Key_M), nullptr, std::nullopt},
      {"acPTrans", "P Trans.", "Core calculation", QKeySequence(Qt::CTRL | Qt::Key_L), nullptr, std::nullopt},
      {"acDCBias", "DC-bias", "Core calculation", none, nullptr, std::nullopt},
      {"acHarmDist", "Harmonic distortion", "Core calculation", none, nullptr, std::nullopt},
      {"acWireCalc", "Wire calculation", "Core calculation", none, nullptr, std::nullopt},
      {"acCoreLossDensity", "Non-sinusoidal core loss density", "Core calculation", none, nullptr, std::nullopt},
      {"acZ", "Impedance Z", "Core calculation", none, nullptr, std::nullopt},
      {"acCoreCalculation", "Core calculations", "", none, nullptr, IconKind::Core},
      {"acDesignAdviser", "Design adviser", "Core calculation", none,
       "Search every core and grade for an inductor or a transformer", IconKind::Adviser},
      {"acPrintChart", "Print chart", "Chart", QKeySequence(Qt::CTRL | Qt::Key_P), nullptr, IconKind::Print},
      {"acClearChart", "Clear chart", "Chart", none, nullptr, IconKind::ClearChart},
      {"acCopyChart", "Copy chart into clipboard", "Chart", none, nullptr, IconKind::CopyChart},
      {"acChartProperties", "Chart settings", "Chart", none, nullptr, IconKind::ChartSettings},
      {"acChartExport", "Export chart's data to Excel", "Chart", none, "Export chart's data to Excel (*.xls)",
       IconKind::Export},
      {"acExportToTxt", "Export to text file", "Chart", none, nullptr, std::nullopt},
      {"acExportToHTML", "Export to HTML file", "Chart", none, nullptr, std::nullopt},
      {"acExportToXML", "Export to XML file", "Chart", none, nullptr, std::nullopt},
      {"acExportToXlsx", "Export to xlsx file", "Chart", none, nullptr, std::nullopt},
      {"acExportToOds", "Export to ods file", "Chart", none, nullptr, std::nullopt},
      {"acSettings", "Options", "Settings", none, "Options", IconKind::Options},
      {"acCheckForUpdates", "Check for updates", "Settings", none, nullptr, IconKind::Web},
      {"acOnlineVersion", "Launch the online version", "Settings", none, nullptr, IconKind::Web},
      {"acContent", "Contents", "Help", none, nullptr, IconKind::Help},
      {"acSearchHelp", "Search for help on ...", "Help", none, nullptr, IconKind::Help},
      {"acDocumentation", "Documentation", "Help", none, nullptr, IconKind::Document},
      {"acLicence", "Licence", "Help", none, nullptr, IconKind::Licence},
  };
  // Caption and category are read as UTF-8 for the µ in several captions. The category is stored
  // as the dynamic property "category".
  for (const CommandDef& def : commands) {
    auto* action = new QAction(QString::fromUtf8(def.caption), this);
    action->setObjectName(QLatin1String(def.name));
    action->setProperty("category", QString::fromUtf8(def.category));
    if (!def.shortcut.isEmpty()) action->setShortcut(def.shortcut);
    if (def.hint) action->setStatusTip(QString::fromUtf8(def.hint));
    if (def.icon) action->setIcon(MakeIcon(*def.icon));  // painted when first shown
    addAction(action);  // shortcuts work wherever the action is shown
  }

  // Every command reports its own failures (see Guarded).
  const auto on = [this](const char* name, auto body) {
    connect(Action(name), &QAction::triggered, this, Guarded(std::move(body)));
  };
  // Each core command opens the core window on its own page. The page is captured by value because
  // the loop variable does not outlive the loop.
  for (const PageCommand& command : kCoreCommands)
    on(command.name, [this, page = command.page] { OpenCoreWindow(page); });
  // The tool bar's default core command opens page 0, the same page as "Data overview".
  on("acCoreCalculation", [this] { OpenCoreWindow(0); });
  on("acDesignAdviser", [this] { OpenAdviserWindow(); });

  for (const PageCommand& command : kMaterialCommands)
    on(command.name, [this, page = command.page] { OpenMaterialWindow(page); });
  on("acMaterial", [this] { OpenMaterialWindow(0); });

  on("acExit", [this] { acExitExecute(); });
  on("About", [this] { AboutExecute(); });
  on("acSettings", [this] { acSettingsExecute(); });
  on("acContent", [this] { acContentExecute(); });
  on("acSearchHelp", [this] { acSearchHelpExecute(); });
  on("acDocumentation", [this] { acDocumentationExecute(); });
  on("acCheckForUpdates", [this] { acCheckForUpdatesExecute(); });
  on("acOnlineVersion", [this] { acOnlineVersionExecute(); });
  on("acLicence", [this] { acLicenceExecute(); });

  on("acPrintChart", [this] { acPrintChartExecute(); });
  on("acClearChart", [this] { acClearChartExecute(); });
  on("acCopyChart", [this] { acCopyChartExecute(); });
  on("acChartProperties", [this] { acChartPropertiesExecute(); });
  on("acChartExport", [this] { acChartExportExecute(); });
  on("acExportToTxt", [this] { acExportToTxtExecute(); });
  on("acExportToHTML", [this] { acExportToHTMLExecute(); });
  on("acExportToXML", [this] { acExportToXMLExecute(); });
  on("acExportToXlsx", [this] { acExportToXlsxExecute(); });
  on("acExportToOds", [this] { acExportToOdsExecute(); });
}

void TMainForm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));

  QMenu* file = bar->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(Action("acExit"));

  // The material and core menus are kept as members because CreateToolBar reuses them as the
  // drop-down menus of its buttons.
  mnuMaterial_ = bar->addMenu(QStringLiteral("Material properties"));
  mnuMaterial_->setObjectName(QStringLiteral("mnuMaterial"));
  for (const PageCommand& command : kMaterialCommands) mnuMaterial_->addAction(Action(command.name));

  mnuCore_ = bar->addMenu(QStringLiteral("Core calculation"));
  mnuCore_->setObjectName(QStringLiteral("mnuCore"));
  for (const PageCommand& command : kCoreCommands) mnuCore_->addAction(Action(command.name));
  mnuCore_->addSeparator();
  mnuCore_->addAction(Action("acDesignAdviser"));

  QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
  settings->setObjectName(QStringLiteral("mnuSettings"));
  settings->addAction(Action("acSettings"));

  mnuWindow_ = bar->addMenu(QStringLiteral("Window"));
  mnuWindow_->setObjectName(QStringLiteral("mnuWindow"));
  // The Window menu is refilled each time it is about to open, so it lists the child windows
  // present at that moment.
  connect(mnuWindow_, &QMenu::aboutToShow, this, &TMainForm::RebuildWindowMenu);

  QMenu* help = bar->addMenu(QStringLiteral("Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  help->addAction(Action("acSearchHelp"));
  help->addAction(Action("acDocumentation"));
  help->addAction(Action("acLicence"));
  help->addAction(Action("acCheckForUpdates"));
  help->addSeparator();
  help->addAction(Action("acOnlineVersion"));
  help->addSeparator();
  help->addAction(Action("About"));

  // Parented to the window but not added to the menu bar; it appears only as the export button's
  // drop-down.
  mnuExport_ = new QMenu(this);
  mnuExport_->setObjectName(QStringLiteral("mnuExport"));
  for (const char* name : kExportCommands) mnuExport_->addAction(Action(name));
}


namespace {
constexpr int kToolBarIconSide = 24;
}  // namespace

// Lists the icons and sizes the main window shows first: the program icon at 24 and 48 pixels,
// then eight tool-bar icons at kToolBarIconSide. The list has to be kept in step with
// CreateToolBar when the tool bar changes.
std::vector<std::pair<IconKind, int>> TMainForm::FirstShownIcons() {
  // The window's icon at the sizes the window manager is offered, and the
  // tool bar's (CreateToolBar).
  std::vector<std::pair<IconKind, int>> icons = {{IconKind::Program, 24}, {IconKind::Program, 48}};
  for (const IconKind kind : {IconKind::Material, IconKind::Core, IconKind::Adviser, IconKind::Print,
                              IconKind::ClearChart, IconKind::CopyChart, IconKind::ChartSettings, IconKind::Export})
    icons.emplace_back(kind, kToolBarIconSide);
  return icons;
}

void TMainForm::CreateToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Commands"));
  bar->setObjectName(QStringLiteral("ToolBar"));
  bar->setIconSize(QSize(kToolBarIconSide, kToolBarIconSide));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);

  const auto dropDown = [this, bar](const char* objectName, const char* defaultAction, QMenu* menu) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(objectName));
    button->setDefaultAction(Action(defaultAction));
    button->setMenu(menu);
    // MenuButtonPopup: clicking the button runs its default action, and clicking the arrow opens
    // the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(button);
  };
  dropDown("tbMaterial", "acMaterial", mnuMaterial_);
  dropDown("tbCore", "acCoreCalculation", mnuCore_);
  bar->addAction(Action("acDesignAdviser"));
  bar->addSeparator();
  bar->addAction(Action("acPrintChart"));
  bar->addSeparator();
  bar->addAction(Action("acClearChart"));
  bar->addSeparator();
  bar->addSeparator();
  bar->addAction(Action("acCopyChart"));
  bar->addSeparator();
  bar->addAction(Action("acChartProperties"));
  bar->addSeparator();
  dropDown("tbExport", "acChartExport", mnuExport_);
  bar->addSeparator();
}

void TMainForm::ReadWindowSize() {
  const IniFile ini(FPathToIniFile);
  // A missing key keeps the current dimension, which is the design size set just before the call.
  const int h = ini.ReadInteger(kMainFormSection, QStringLiteral("Height"), height());
  const int w = ini.ReadInteger(kMainFormSection, QStringLiteral("Width"), width());
  // A hand-edited size (a billion pixels, say) would freeze the program and
  // be written back at exit: the window fits the desktop, and is at least
  // its minimum size.
  QSize size(w, h);
  if (const QScreen* screen = this->screen()) size = size.boundedTo(screen->availableVirtualGeometry().size());
  // For example, a stored 1,000,000,000 × 300 on a 1920 × 1040 desktop becomes 1920 × 300, then
  // 1920 × 600 after expandedTo the 732 × 600 minimum.
  resize(size.expandedTo(minimumSize()));
}

void TMainForm::CentreOnScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  QRect frame(QPoint(0, 0), size());
  frame.moveCenter(available.center());
  // Centres the window but never lets its top-left corner leave the available area: a window
  // taller than the area starts at its top edge, not above it.
  move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

gb::widgets::TChildWindows& TMainForm::Windows() const {
  // The child-window code linked into the program is used when there is one; otherwise
  // LoadWindowsModule supplies it.
  if (gb::widgets::TChildWindows* linked = gb::widgets::LinkedChildWindows()) return *linked;
  return LoadWindowsModule();
}

QWidget* TMainForm::CoreFormWidget() const { return coreWindow_ ? coreWindow_->widget() : nullptr; }

QWidget* TMainForm::MaterialFormWidget() const { return materialWindow_ ? materialWindow_->widget() : nullptr; }

void TMainForm::OpenCoreWindow(int page) {
  const BusyCursor busy;
  gb::widgets::TChildWindows& windows = Windows();
  // If the window is already open, only the page changes and the window comes to the front;
  // CorePageEntered then runs once for the new page.
  if (QWidget* form = CoreFormWidget()) {
    windows.SelectCorePage(*form, page);  // the page-change handler runs once, below
    coreWindow_->show();
    coreWindow_->showMaximized();
    mdiArea_->setActiveSubWindow(coreWindow_);
    windows.CorePageEntered(*form);
    gb::widgets::SettleLayouts();
    return;
  }
  // A spare made ahead is used when there is one. Otherwise the lists are opened and the form is
  // made now, which is what a command waits for while making ahead is off or not yet finished.
  TChildWindow* window = TakePrepared(preparedCore_);
  const bool madeAhead = window != nullptr;
  if (!madeAhead) {
    Catalogue().OpenLists();  // the child windows show the catalogue's lists
    window = new TChildWindow(windows.NewCoreForm(Catalogue().Dm()));
    window->setWindowIcon(MakeIcon(IconKind::Core));
  }
  QWidget* form = window->widget();
  gb::data::StartupTrace::Mark("core window made");
  mdiArea_->addSubWindow(window);
  coreWindow_ = window;
  // coreWindow_ is cleared only if it still names this window. Closing also schedules a new spare
  // after prepareDelayMs_.
  connect(window, &TChildWindow::Closed, this, [this, window] {
    if (coreWindow_ == window) coreWindow_ = nullptr;
    SchedulePreparing(prepareDelayMs_);
  });
  windows.SelectCorePage(*form, page);
  // Shown before the page is entered: a failure there goes to the handler
  // with the window on screen, not left invisible.
  window->showMaximized();
  mdiArea_->setActiveSubWindow(window);
  // Only a spare, made before this opening, is told to read again; a window made just now skips
  // this.
  if (madeAhead) windows.ReadAgain(*form);
  windows.CorePageEntered(*form);
  gb::widgets::SettleLayouts();
  gb::data::StartupTrace::Mark("core window opened");
}

// Makes or takes a window only when none is open. Then, on every call, it shows and activates the
// window and enters the page. The window ends up maximized whether entering the page succeeds or
// throws.
void TMainForm::OpenMaterialWindow(int page) {
  const BusyCursor busy;
  gb::widgets::TChildWindows& windows = Windows();
  QWidget* form = MaterialFormWidget();
  if (!form) {
    TChildWindow* window = TakePrepared(preparedMaterial_);
    if (!window) {
      Catalogue().OpenLists();
      window = new TChildWindow(windows.NewMaterialForm(Catalogue().Dm()));
      window->setWindowIcon(MakeIcon(IconKind::Material));
    }
    form = window->widget();
    mdiArea_->addSubWindow(window);
    materialWindow_ = window;
    connect(window, &TChildWindow::Closed, this, [this, window] {
      if (materialWindow_ == window) materialWindow_ = nullptr;
      SchedulePreparing(prepareDelayMs_);
    });
  }
  materialWindow_->show();
  mdiArea_->setActiveSubWindow(materialWindow_);
  try {
    windows.EnterMaterialPage(*form, page);
  } catch (...) {
    materialWindow_->showMaximized();  // the window is there; the failure goes to the handler
    throw;
  }
  materialWindow_->showMaximized();
  gb::widgets::SettleLayouts();
}

// Turning it on schedules the first step after delayMs, with a negative delay counted as 0.
// Turning it off stops the timer and deletes both spares, so later openings make their windows
// directly.
void TMainForm::SetPrepareWindowsWhenIdle(bool on, int delayMs) {
  prepareWhenIdle_ = on;
  prepareDelayMs_ = std::max(0, delayMs);
  if (on) {
    SchedulePreparing(prepareDelayMs_);
    return;
  }
  if (prepareTimer_) prepareTimer_->stop();
  delete preparedCore_.data();
  delete preparedMaterial_.data();
}

void TMainForm::SchedulePreparing(int delayMs) {
  // Does nothing when making ahead is off, has failed once, or the exit sequence has run. The
  // timer is created once and reused after that.
  if (!prepareWhenIdle_ || preparingFailed_ || exitSequenceDone_) return;
  if (!prepareTimer_) {
    prepareTimer_ = new QTimer(this);
    prepareTimer_->setSingleShot(true);
    connect(prepareTimer_, &QTimer::timeout, this, [this] {
      // One step per turn of the event loop: what the user does meanwhile
      // waits for one step at most.
      if (PrepareStep()) prepareTimer_->start(0);
      else preparedAll_ = true;
    });
  }
  // Cleared here and set again only when PrepareStep reports that nothing is left to do.
  preparedAll_ = false;
  // A running timer is restarted only for a positive delay. A zero-delay request never pushes back
  // a step already due, while a close with a delay of 500 restarts the count at 500 ms.
  if (!prepareTimer_->isActive() || delayMs > 0) prepareTimer_->start(delayMs);
}

// Hands over the spare and clears the slot, so the window is no longer deleted as a spare. Returns
// null when no spare is ready or it has already been deleted.
TChildWindow* TMainForm::TakePrepared(QPointer<TChildWindow>& spare) {
  TChildWindow* window = spare;
  spare = nullptr;
  return window;
}

QWidget* TMainForm::PreparedCoreForm() const { return preparedCore_ ? preparedCore_->widget() : nullptr; }

QWidget* TMainForm::PreparedMaterialForm() const { return preparedMaterial_ ? preparedMaterial_->widget() : nullptr; }

bool TMainForm::PrepareStep() {
  // One unit of work per call: true means work is left and the timer fires again at once, false
  // ends the run. A call returns false at once when making ahead is off, has failed, the exit has
  // run, or the font object is gone.
  if (!prepareWhenIdle_ || preparingFailed_ || exitSequenceDone_ || !AppFont_) return false;
  // Traced as its own phase: what a command given meanwhile waits for at most.
  gb::data::StartupTrace::Mark("making ahead: step starts");
  const gb::data::StartupPhase phase("making ahead: step done");
  try {
    // A child window shown maximized puts the style's title-bar buttons into
    // the menu bar; the style reads them from image files, and the first
    // such read loads Qt's image plugins: done here, not at the first opening.
    if (!frameIconsRead_) {
      frameIconsRead_ = true;
      for (const auto icon : {QStyle::SP_TitleBarMinButton, QStyle::SP_TitleBarNormalButton,
                              QStyle::SP_TitleBarCloseButton})
        style()->standardIcon(icon).pixmap(16);
      // The first call does only these icon reads.
      return true;
    }
    // A window not open is made (hidden, the user's font set), then its
    // pages one by one; the core window first.  Loading the windows' module
    // and reading each list are steps of their own.
    const auto step = [&](QPointer<TChildWindow>& spare, bool open, IconKind icon,
                          QWidget* (gb::widgets::TChildWindows::*make)(gb::data::TDm&)) {
      // A window that is already open needs no spare, and the step passes on; with the core window
      // open, the material spare is made instead.
      if (open) return false;
      // Loading the module is shared by both windows, so only the first step that needs it does
      // the loading.
      if (!windowsLoaded_) {
        Windows();
        windowsLoaded_ = true;
        return true;
      }
      gb::widgets::TChildWindows& windows = Windows();
      if (!spare) {
        // Each call opens at most one more list; the form is made only once OpenNextList returns
        // false.
        if (Catalogue().OpenNextList()) return true;
        auto* window = new TChildWindow((windows.*make)(Catalogue().Dm()));
        window->setWindowIcon(MakeIcon(icon));
        // The font is set while the window is hidden, and ApplyFont records its key, so activating
        // the window later finds the font current.
        ApplyFont(window->widget(), false);
        spare = window;
        return true;
      }
      // Pages are made one per call. After the last page comes a single polishing step, marked by
      // gbPolished, so it runs only once.
      if (windows.MakeNextPage(*spare->widget())) return true;
      if (spare->property("gbPolished").toBool()) return false;
      // Styled and measured ahead too: showing it then finds this done.
      spare->ensurePolished();
      spare->minimumSizeHint();
      spare->setProperty("gbPolished", true);
      return true;
    };
    // The core spare comes first; the material step runs only once the core step returns false.
    return step(preparedCore_, !coreWindow_.isNull(), IconKind::Core, &gb::widgets::TChildWindows::NewCoreForm) ||
           step(preparedMaterial_, !materialWindow_.isNull(), IconKind::Material,
                &gb::widgets::TChildWindows::NewMaterialForm);
  } catch (...) {
    // Opening the window says what is wrong (a damaged list, a missing
    // module); made ahead, it stays quiet and is made when opened.
    preparingFailed_ = true;
    // A failure at any step deletes both spares, even a finished one. preparingFailed_ stops
    // SchedulePreparing and PrepareStep from trying again.
    delete preparedCore_.data();
    delete preparedMaterial_.data();
    return false;
  }
}

// True when nothing more will be made ahead: the feature is off, it has failed, or the last step
// is done.
bool TMainForm::WindowsPrepared() const { return !prepareWhenIdle_ || preparingFailed_ || preparedAll_; }

QWidget* TMainForm::AdviserFormWidget() const { return adviserWindow_ ? adviserWindow_->widget() : nullptr; }

void TMainForm::OpenAdviserWindow() {
  const BusyCursor busy;
  gb::widgets::TChildWindows& windows = Windows();
  if (!AdviserFormWidget()) {
    Catalogue().OpenLists();
    // "Open design": the core window on the design's page.  One that exists
    // comes forward as it is; the design then sets page, core, grade and
    // inputs at once (no warning about a choice made there before).
    QWidget* form = windows.NewAdviserForm(Catalogue().Dm(), [this](int page) -> QWidget& {
      if (QWidget* core = CoreFormWidget()) {
        coreWindow_->showMaximized();
        mdiArea_->setActiveSubWindow(coreWindow_);
        return *core;
      }
      OpenCoreWindow(page);
      return *CoreFormWidget();
    });
    auto* window = new TChildWindow(form);
    window->setWindowIcon(MakeIcon(IconKind::Adviser));
    mdiArea_->addSubWindow(window);
    adviserWindow_ = window;
    // Closing the adviser schedules no spare, unlike the core and material windows, because no
    // adviser window is made ahead.
    connect(window, &TChildWindow::Closed, this, [this, window] {
      if (adviserWindow_ == window) adviserWindow_ = nullptr;
    });
  }
  adviserWindow_->showMaximized();
  mdiArea_->setActiveSubWindow(adviserWindow_);
}

QWidget* TMainForm::ActiveChartWidget() const {
  // currentSubWindow still names the last active child window while the main window itself is not
  // active.
  const QMdiSubWindow* window = mdiArea_->currentSubWindow();
  // Without a child window there is no chart, and nothing to load.
  if (!window || !window->widget()) return nullptr;
  return Windows().ActiveChart(*window->widget());
}

// Runs when the settings dialog emits FontChanged. always is true, so each open form gets the font
// again whatever key it has recorded.
void TMainForm::ReapplyFontToChildren() {
  if (!AppFont_) return;
  // The material properties window first, then the core window.
  if (QWidget* form = MaterialFormWidget()) ApplyFont(form, true);
  if (QWidget* form = CoreFormWidget()) ApplyFont(form, true);
  if (QWidget* form = AdviserFormWidget()) ApplyFont(form, true);
}

void TMainForm::ApplyFont(QWidget* form, bool always) {
  // A window keeps the font it was given (its pages made later take it from
  // the window): it is set again only when the user's choice has changed.
  const QString key = AppFont_->ApplicationFont().toString() + QLatin1Char('/') + QString::number(AppFont_->Color());
  if (!always && form->property("gbAppliedFont").toString() == key) return;
  AppFont_->SetActualFont(form);
  form->setProperty("gbAppliedFont", key);
}

void TMainForm::RebuildWindowMenu() {
  // clear() deletes the items made by addAction below, together with their connections.
  mnuWindow_->clear();
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i];
    QString title = window->windowTitle();
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The first nine items get the accelerators &1 to &9. A title such as "R&D" becomes "R&&D", so
    // the & shows as a literal character.
    QAction* item = mnuWindow_->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : title);
    item->setCheckable(true);
    item->setChecked(window == mdiArea_->currentSubWindow());
    // The item holds a QPointer, so if the window is deleted while the menu is still open the item
    // does nothing.
    connect(item, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
      if (target) mdiArea_->setActiveSubWindow(target);
    });
  }
}

QUrl TMainForm::LinkSetting(const QString& key, const QString& fallback) const {
  // Only a valid URL with an http or https scheme and a host is accepted. An ftp or file URL, or a
  // bare host name without a scheme, falls back to the default.
  const QUrl url(IniFile(FPathToIniFile).ReadString(kLinksSection, key, fallback).trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty())
    return url;
  return QUrl(fallback);
}

QUrl TMainForm::UpdatesLink() const { return LinkSetting(QStringLiteral("Updates"), DefaultUpdatesLink()); }

QUrl TMainForm::OnlineLink() const { return LinkSetting(QStringLiteral("Online"), DefaultOnlineLink()); }

void TMainForm::acExitExecute() { close(); }

void TMainForm::RunExitSequence() {
  // Runs only once; any later call, from closeEvent or elsewhere, finds exitSequenceDone_ set. The
  // flag also stops making ahead.
  if (exitSequenceDone_) return;
  exitSequenceDone_ = true;
  activationHandlerOn_ = false;
  // From here on, every handler that tests AppFont_ does nothing, and acSettingsExecute returns at
  // once.
  AppFont_.reset();
  // A maximized, minimized or full-screen window saves its normal size, so the next start does not
  // open at the maximized size.
  const QSize size = isMaximized() || isMinimized() || isFullScreen() ? normalGeometry().size() : this->size();
  IniFile ini(FPathToIniFile);
  ini.WriteInteger(kMainFormSection, QStringLiteral("Height"), size.height());
  ini.WriteInteger(kMainFormSection, QStringLiteral("Width"), size.width());
  ini.UpdateFile();  // a read-only folder only means the size is not kept
  QCoreApplication::quit();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The close is always accepted; nothing here asks the user whether to keep the window open.
  RunExitSequence();
  event->accept();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The user's font is applied again each time the main window becomes active, but only while the
  // handler is on and the font object exists.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && activationHandlerOn_ && AppFont_)
    AppFont_->SetActualFont(this);
}

void TMainForm::AboutExecute() {
  TAboutBox box(this);
  box.exec();
}

void TMainForm::acSettingsExecute() {
  if (!AppFont_) return;
  // The dialog is modal. FontChanged reapplies the font to the open child windows each time the
  // dialog emits it, while the dialog is still open.
  TSettingsForm dialog(*AppFont_, this);
  dialog.SetFontChooser(fontChooser_);
  connect(&dialog, &TSettingsForm::FontChanged, this, &TMainForm::ReapplyFontToChildren);
  dialog.exec();
}

void TMainForm::OpenHelpFile() {
  // The command is disabled when no help file was found at start; this return also covers a direct
  // call.
  if (helpFile_.isEmpty()) return;
  const BusyCursor busy;
  urlOpener_(QUrl::fromLocalFile(helpFile_));
}

void TMainForm::acContentExecute() { OpenHelpFile(); }

void TMainForm::acSearchHelpExecute() { OpenHelpFile(); }

void TMainForm::acDocumentationExecute() {
  const QString manual = FDestinationFolderStr + ManualFileName();
  // The manual is checked on each call, unlike the help file, which is checked once in the
  // constructor.
  if (!QFileInfo(manual).isFile()) {
    ShowWarning(QStringLiteral("I can not find file ") + manual + QLatin1Char('!'), this);
    return;
  }
  const BusyCursor busy;
  urlOpener_(QUrl::fromLocalFile(manual));
}

void TMainForm::acCheckForUpdatesExecute() {
  const BusyCursor busy;
  urlOpener_(UpdatesLink());
}

void TMainForm::acOnlineVersionExecute() {
  const BusyCursor busy;
  urlOpener_(OnlineLink());
}

void TMainForm::acLicenceExecute() {
  TLicenceForm form(this);
  form.exec();
}

// The chart commands, on the active child window's chart: without one
// they do nothing, except "Print chart", which says that none is selected.
void TMainForm::acPrintChartExecute() { Windows().PrintChart(ActiveChartWidget(), this); }

void TMainForm::acClearChartExecute() {
  if (QWidget* chart = ActiveChartWidget()) Windows().ClearChart(*chart);
}

void TMainForm::acCopyChartExecute() {
  if (QWidget* chart = ActiveChartWidget()) Windows().CopyChart(*chart);
}

void TMainForm::acChartPropertiesExecute() {
  if (QWidget* chart = ActiveChartWidget()) Windows().ShowChartSettings(*chart, this);
}

// kind is one of the kChartTo constants; with no active chart, nothing is exported.
void TMainForm::ExportChart(int kind) {
  if (QWidget* chart = ActiveChartWidget()) Windows().ExportChart(*chart, kind, this);
}

void TMainForm::acChartExportExecute() { ExportChart(gb::widgets::kChartToXls); }
void TMainForm::acExportToTxtExecute() { ExportChart(gb::widgets::kChartToTxt); }
void TMainForm::acExportToHTMLExecute() { ExportChart(gb::widgets::kChartToHtml); }
void TMainForm::acExportToXMLExecute() { ExportChart(gb::widgets::kChartToXml); }
void TMainForm::acExportToXlsxExecute() { ExportChart(gb::widgets::kChartToXlsx); }
void TMainForm::acExportToOdsExecute() { ExportChart(gb::widgets::kChartToOds); }

}  // namespace gb::app
