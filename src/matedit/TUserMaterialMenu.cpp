#include "TUserMaterialMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QToolButton>

#include "TMaterialEditDialog.h"
#include "calc/MaterialExchange.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"

namespace gb::matedit {

using gb::calc::TMaterialRefused;
using gb::calc::TUserMaterial;

namespace {

const QString kMasFilter = QStringLiteral("MAS material files (*.json)");
const QString kCsvFilter = QStringLiteral("CSV files, one per curve (*.csv)");

// Writes a whole file or nothing: an existing file is replaced only by a
// complete new one.
void WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw gb::data::DataError(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
}

}  // namespace

TUserMaterialMenu::TUserMaterialMenu(gb::data::TDm& dm, QWidget* window, std::function<QString()> selected,
                                     std::function<void(const QString&)> changed)
    : QObject(window),
      dm_(dm),
      window_(window),
      selected_(std::move(selected)),
      changed_(std::move(changed)),
      menu_(new QMenu(window)),
      runEditor_([](TMaterialEditDialog& dialog) { dialog.exec(); }) {
  menu_->setObjectName(QStringLiteral("mnuOwnMaterials"));
  using gb::widgets::Guarded;
  const auto add = [this](const char* name, const QString& caption, const QString& tip, auto body) {
    QAction* action = menu_->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setStatusTip(tip);
    action->setToolTip(tip);
    connect(action, &QAction::triggered, this, Guarded(std::move(body)));
  };
  add("acNewMaterial", QStringLiteral("New material"), QStringLiteral("Enter a ferrite of your own from its data sheet"),
      [this] { NewMaterial(); });
  add("acNewMaterialFromSelected", QStringLiteral("New material from selected"),
      QStringLiteral("Your own copy of the selected material, to edit"), [this] { NewFromSelected(); });
  add("acEditMaterial", QStringLiteral("Edit"), QStringLiteral("Edit the selected material of your own"),
      [this] { Edit(); });
  add("acDeleteMaterial", QStringLiteral("Delete"), QStringLiteral("Delete the selected material of your own"),
      [this] { Delete(); });
  menu_->addSeparator();
  add("acImportMaterial", QStringLiteral("Import…"),
      QStringLiteral("A material from a MAS file, or a curve from a CSV file"), [this] { Import(); });
  add("acExportMaterial", QStringLiteral("Export…"),
      QStringLiteral("The selected material as a MAS file or as CSV files"), [this] { Export(); });
  menu_->setToolTipsVisible(true);
  connect(menu_, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

QToolButton* TUserMaterialMenu::MakeButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("btnOwnMaterials"));
  button->setText(QStringLiteral("Own materials"));
  button->setToolTip(QStringLiteral("Your own ferrite materials: new, edit, delete, import, export"));
  button->setPopupMode(QToolButton::InstantPopup);
  button->setMenu(menu_);
  return button;
}

void TUserMaterialMenu::UpdateActions() {
  const QString name = selected_();
  const bool own = !name.isEmpty() && dm_.FindUserMaterial(name);
  for (QAction* action : menu_->actions()) {
    const QString id = action->objectName();
    if (id == QLatin1String("acEditMaterial") || id == QLatin1String("acDeleteMaterial"))
      action->setEnabled(own);
    else if (id == QLatin1String("acNewMaterialFromSelected") || id == QLatin1String("acExportMaterial"))
      action->setEnabled(!name.isEmpty());
  }
}

void TUserMaterialMenu::RunEditor(TMaterialEditDialog& dialog) {
  runEditor_(dialog);
  if (!dialog.SavedName().isEmpty()) changed_(dialog.SavedName());
}

void TUserMaterialMenu::NewMaterial() {
  TMaterialEditDialog dialog(dm_, TUserMaterial{}, QString(), window_);
  RunEditor(dialog);
}

void TUserMaterialMenu::NewFromSelected() {
  const QString name = selected_();
  if (name.isEmpty()) {
    gb::widgets::ShowWarning(QStringLiteral("Select the material to copy first."), window_);
    return;
  }
  TUserMaterial m = gb::calc::ReadMaterialAsEntered(dm_, name);
  m.name = name + QStringLiteral(" copy");
  if (m.maker.isEmpty()) m.maker = QStringLiteral("copy of %1").arg(name);
  TMaterialEditDialog dialog(dm_, m, QString(), window_);
  dialog.setWindowTitle(QStringLiteral("New material from %1").arg(name));
  RunEditor(dialog);
}

void TUserMaterialMenu::Edit() {
  const QString name = selected_();
  if (name.isEmpty() || !dm_.FindUserMaterial(name)) {
    gb::widgets::ShowWarning(
        name.isEmpty() ? QStringLiteral("Select one of your own materials first.")
                       : QStringLiteral("%1 is a grade of the catalogue and cannot be changed: \"New material from "
                                        "selected\" makes your own copy to edit.")
                             .arg(name),
        window_);
    return;
  }
  TMaterialEditDialog dialog(dm_, gb::calc::ReadMaterialAsEntered(dm_, name), name, window_);
  RunEditor(dialog);
}

void TUserMaterialMenu::Delete() {
  const QString name = selected_();
  if (name.isEmpty() || !dm_.FindUserMaterial(name)) {
    gb::widgets::ShowWarning(name.isEmpty() ? QStringLiteral("Select one of your own materials first.")
                                            : QStringLiteral("%1 is a grade of the catalogue: only your own materials "
                                                             "can be deleted.")
                                                  .arg(name),
                             window_);
    return;
  }
  if (!gb::widgets::Confirm(QStringLiteral("Delete your material \"%1\"?\nNo page can use it afterwards; "
                                           "\"Export…\" keeps a copy in a file.")
                                .arg(name),
                            window_))
    return;
  gb::data::DeleteUserMaterial(dm_, name);
  changed_(QString());
}

void TUserMaterialMenu::Import() {
  const QString path = gb::widgets::AskOpenFileName(
      window_, kMasFilter + QStringLiteral(";;CSV curve files (*.csv);;All files (*)"));
  if (path.isEmpty()) return;
  TUserMaterial m;
  QString replacing;
  try {
    const QByteArray bytes = gb::calc::ReadImportFile(path);
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
      // One curve: to the material named after the file, yours or a new one.
      const gb::calc::TCsvCurve curve = gb::calc::ReadCurveCsv(bytes);
      const QString name = QFileInfo(path).completeBaseName();
      if (dm_.FindUserMaterial(name)) {
        m = gb::calc::ReadMaterialAsEntered(dm_, name);
        replacing = name;
      } else {
        m.name = name;
      }
      gb::calc::SetCurveRows(m, curve.kind, curve.rows);
    } else {
      gb::calc::TMasImport in = gb::calc::ReadMasMaterial(bytes);
      m = in.material;
      if (!in.unused.isEmpty())
        gb::widgets::Reporter().Show(gb::widgets::MessageKind::Information, QStringLiteral("Import"),
                                     QStringLiteral("Read %1. What the file holds that the program cannot use:\n%2")
                                         .arg(m.name, in.unused.join(QLatin1Char('\n'))),
                                     window_);
    }
  } catch (const TMaterialRefused& e) {
    gb::widgets::ShowWarning(QStringLiteral("The file was not imported:\n") + e.faults().join(QLatin1Char('\n')),
                             window_);
    return;
  }
  // The user sees what was read, names it and saves it (or not).
  TMaterialEditDialog dialog(dm_, m, replacing, window_);
  dialog.setWindowTitle(QStringLiteral("Import %1").arg(QFileInfo(path).fileName()));
  RunEditor(dialog);
}

void TUserMaterialMenu::Export() {
  const QString name = selected_();
  if (name.isEmpty()) {
    gb::widgets::ShowWarning(QStringLiteral("Select the material to export first."), window_);
    return;
  }
  const TUserMaterial m = gb::calc::ReadMaterialAsEntered(dm_, name);
  const QString path = gb::widgets::AskSaveFileName(window_, kMasFilter + QStringLiteral(";;") + kCsvFilter);
  if (path.isEmpty()) return;
  QStringList written, notes;
  if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
    const QFileInfo info(path);
    const QString base = info.dir().filePath(info.completeBaseName());
    for (const gb::calc::TCurveInfo& c : gb::calc::CurveInfos()) {
      if (gb::calc::CurveRows(m, c.kind).empty()) continue;
      const QString file = base + QLatin1Char('_') + QLatin1String(c.id) + QStringLiteral(".csv");
      WriteWhole(file, gb::calc::CurveCsv(m, c.kind));
      written << QFileInfo(file).fileName();
    }
    if (written.isEmpty()) {
      gb::widgets::ShowWarning(QStringLiteral("%1 has no curves: nothing was written.").arg(name), window_);
      return;
    }
  } else {
    QStringList missing;
    WriteWhole(path, gb::calc::WriteMasMaterial(m, &missing));
    written << QFileInfo(path).fileName();
    if (!missing.isEmpty())
      notes << QStringLiteral("Not a complete MAS material (this program reads it back the same): no ") +
                   missing.join(QStringLiteral(", no "));
  }
  gb::widgets::Reporter().Show(gb::widgets::MessageKind::Information, QStringLiteral("Export"),
                               QStringLiteral("%1 written: %2").arg(name, written.join(QStringLiteral(", "))) +
                                   (notes.isEmpty() ? QString() : QStringLiteral("\n\n") + notes.join(QLatin1Char('\n'))),
                               window_);
}

}  // namespace gb::matedit
