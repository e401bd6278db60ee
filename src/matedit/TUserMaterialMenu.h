// The commands on the user's own materials, as the material window and the
// core window offer them beside their Material drop-down: "New material",
// "New material from selected", "Edit", "Delete", "Import…", "Export…".
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QToolButton;
class QWidget;

namespace gb::data {
class TDm;
}

namespace gb::matedit {

class TMaterialEditDialog;

class TUserMaterialMenu : public QObject {
  Q_OBJECT

 public:
  // `selected` gives the name of the material the window shows (empty when
  // none); `changed` runs after a material was saved or deleted, with the
  // material the window should show (empty after a deletion).
  TUserMaterialMenu(gb::data::TDm& dm, QWidget* window, std::function<QString()> selected,
                    std::function<void(const QString&)> changed);

  QMenu* Menu() const { return menu_; }
  // A button "Own materials" that opens the menu.
  QToolButton* MakeButton(QWidget* parent);

  void NewMaterial();
  void NewFromSelected();
  void Edit();
  void Delete();
  void Import();
  void Export();

  // How the editor runs (default: modally); tests fill it and save instead.
  using TEditorRunner = std::function<void(TMaterialEditDialog&)>;
  void SetEditorRunner(TEditorRunner runner) { runEditor_ = std::move(runner); }

 private:
  // Opens the editor; runs `changed` when it saved.
  void RunEditor(TMaterialEditDialog& dialog);
  void UpdateActions();

  gb::data::TDm& dm_;
  QWidget* window_;
  std::function<QString()> selected_;
  std::function<void(const QString&)> changed_;
  QMenu* menu_;
  TEditorRunner runEditor_;
};

}  // namespace gb::matedit
