// Page "Material specifications": the data-sheet values of the selected
// material, read-only; a box whose value is exactly "0" is hidden.
#pragma once

#include <QWidget>
#include <vector>

class QLineEdit;

namespace gb::matwin {

class TMaterialPropertiesForm;

class TMatSpecPage : public QWidget {
  Q_OBJECT

 public:
  TMatSpecPage(TMaterialPropertiesForm& form, QWidget* parent);

  // Shows the row of the selected material.
  void ShowMaterialSpecification();
  // The box bound to a column of Material (nullptr for a column without one).
  QLineEdit* Box(const QString& column) const;

 private:
  struct Field {
    QString column;
    QLineEdit* edit;
  };
  TMaterialPropertiesForm& form_;
  std::vector<Field> fields_;
};

}  // namespace gb::matwin
