// The editor of one of the user's own materials: the data-sheet figures
// with their units, and each curve as a table that takes rows pasted from a
// spreadsheet.  Saving checks the material (a fault names the field and the
// row, and nothing is written), shows the notes and plausibility warnings
// and asks before it writes.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

#include "calc/MaterialExchange.h"
#include "widgets/TTamiqForm.h"

class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace gb::data {
class TDm;
}

namespace gb::matedit {

class TMaterialEditDialog : public QDialog, public gb::widgets::TTamiqForm {
  Q_OBJECT

 public:
  // Edits `material`; `replacing` is the user material it replaces when
  // saved (empty for a new one).
  TMaterialEditDialog(gb::data::TDm& dm, const gb::calc::TUserMaterial& material, const QString& replacing,
                      QWidget* parent = nullptr);

  // The material as the boxes and tables hold it.  Throws TMaterialRefused
  // naming the box, or the table, row and column, of text that is no number.
  gb::calc::TUserMaterial Material() const;
  void SetMaterial(const gb::calc::TUserMaterial& material);

  // Checks and writes the material (the OK button); false, with the reason
  // shown, when it was refused or the user chose not to save it.
  bool Save();
  // The name it was saved under.
  const QString& SavedName() const { return savedName_; }

  QLineEdit* NameBox() const { return name_; }
  QLineEdit* FigureBox(const QString& column) const;
  QTableWidget* Table(gb::calc::TCurveKind kind) const;
  QTabWidget* Pages() const { return pages_; }
  // Replaces the rows of a table with text as a spreadsheet copies it.
  void PasteRows(gb::calc::TCurveKind kind, const QString& text);

  void accept() override;

 private:
  struct Figure {
    const gb::calc::TScalarField* field;
    QLineEdit* edit;
  };
  struct Curve {
    gb::calc::TCurveKind kind;
    QTableWidget* table;
  };
  QWidget* FiguresPage(bool steinmetz);
  QWidget* CurvePage(const gb::calc::TCurveInfo& info);

  gb::data::TDm& dm_;
  QString replacing_;
  QString savedName_;
  QLineEdit* name_ = nullptr;
  QLineEdit* maker_ = nullptr;
  QLineEdit* note_ = nullptr;
  QTabWidget* pages_ = nullptr;
  std::vector<Figure> figures_;
  std::vector<Curve> curves_;
};

}  // namespace gb::matedit
