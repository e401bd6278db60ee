#include "MatSpecPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "TMaterialPropertiesForm.h"
#include "calc/MaterialCurves.h"
#include "data/TDm.h"
#include "widgets/BusyCursor.h"
#include "widgets/ScrollPanel.h"

namespace gb::matwin {

TMatSpecPage::TMatSpecPage(TMaterialPropertiesForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsMatSpec"));
  auto* group = new QGroupBox(QStringLiteral("Material specifications"), this);
  group->setObjectName(QStringLiteral("grpMatData"));
  auto* grid = new QGridLayout(group);
  const char* rows[][3] = {
      {"µi [-]", "dbedtmui", "mui"},
      {"Bs [mT] 25°C", "dbedtBs25", "Bs25"},
      {"Bs [mT] 100°C", "dbedtBs100", "Bs100"},
      {"Hc [A/m] 25°C", "dbedtHc25", "Hc25"},
      {"Hc [A/m] 100°C", "dbedtHc100", "Hc100"},
      {"Tc [°C] >", "dbedtTc", "Tc"},
      {"Optimum frequency range fmin [kHz]", "dbedtfmin", "fmin"},
      {"Optimum frequency range fmax [kHz]", "dbedtfmax", "fmax"},
      {"tan δ / µi at fmax [10E-6]", "dbedttandmuei", "tandmuei"},
      {"ηb [10E-6 / mT]", "dbedthb", "hb"},
      {"αf [10E-6 / K]", "dbedtaf", "af"},
      {"Density [kg / m3]", "dbedtDichte", "Dichte"},
      {"DC resistance [Ω * m]", "dbedtdcresist", "dcresist"},
      {"Pv (f, B, T) [kW / m3]", "dbedtPv", "Pv"},
  };
  int r = 0;
  for (const auto& row : rows) {
    auto* label = new QLabel(QString::fromUtf8(row[0]), group);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QString::fromLatin1(row[1]));
    edit->setReadOnly(true);
    edit->setMinimumWidth(110);
    edit->setMaximumWidth(160);
    label->setBuddy(edit);
    grid->addWidget(label, r, 0);
    grid->addWidget(edit, r, 1);
    fields_.push_back({QString::fromLatin1(row[2]), edit});
    ++r;
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(r, 1);
  auto* layout = new QVBoxLayout();
  layout->addWidget(group);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(gb::widgets::ScrollPage(layout, this));
}

QLineEdit* TMatSpecPage::Box(const QString& column) const {
  for (const Field& f : fields_)
    if (f.column == column) return f.edit;
  return nullptr;
}

void TMatSpecPage::ShowMaterialSpecification() {
  gb::widgets::BusyCursor busy;
  const int key = form_.MaterialKey();
  const gb::data::TDataSet row = form_.Dm().adsMatData(key);
  const QStringList zero = gb::calc::ZeroSpecificationFields(row);
  for (const Field& f : fields_) {
    const int index = row.FieldIndex(f.column);
    if (index < 0 || row.IsEmpty()) {
      f.edit->clear();
      continue;
    }
    // Exact name: a field whose value reads "0" hides its box; the label stays.
    f.edit->setText(row.Text(0, index));
    f.edit->setVisible(!zero.contains(row.FieldNames()[index], Qt::CaseSensitive));
  }
}

}  // namespace gb::matwin
