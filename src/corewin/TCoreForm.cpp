#include "TCoreForm.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "data/TDm.h"

namespace gb::corewin {

TCoreForm::TCoreForm(gb::data::TDm& dm, QWidget* parent) : QWidget(parent), dm_(dm) {
  setObjectName(QStringLiteral("CoreForm"));
  setWindowTitle(QStringLiteral("Core and material selection"));
  setMinimumSize(650, 600);
  auto* layout = new QVBoxLayout(this);
  pgMain_ = new QTabWidget(this);
  pgMain_->setObjectName(QStringLiteral("pgMain"));
  const char* captions[] = {"Input data used for calculations", "Al value", "µe vs. T", "Ptrans", "DC-BIAS",
                            "Harm. distortion", "Wire calculation", "Non-sinusoidal core loss density", "Impedance Z"};
  for (const char* caption : captions) pgMain_->addTab(new QWidget(pgMain_), QString::fromUtf8(caption));
  layout->addWidget(pgMain_);
}

TCoreForm::~TCoreForm() = default;

void TCoreForm::pgMainChange() {}

gb::charts::TChartView* TCoreForm::ActiveChart() const { return nullptr; }

}  // namespace gb::corewin
