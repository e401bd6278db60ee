#include "MuaPage.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "MatPageSupport.h"
#include "TMaterialPropertiesForm.h"
#include "calc/MaterialCurves.h"
#include "charts/TChartView.h"
#include "magnetics/Numeric.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"

namespace gb::matwin {

namespace {
const QString kItemB = QStringLiteral("B [mT]");
const QString kItemH = QStringLiteral("H [A/m]");
}  // namespace

TMuaPage::TMuaPage(TMaterialPropertiesForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsUaB"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  chart_ = new gb::charts::TChartView(this);
  chart_->setObjectName(QStringLiteral("UaBChart"));
  chart_->SetTitle(QStringLiteral("Amplitude permeability"));
  chart_->SetBottomAxis(kItemB);
  chart_->SetLeftAxis(QStringLiteral("µa [-]"));
  left->addWidget(chart_, 1);
  auto* axis = new QGroupBox(QStringLiteral("x - axis"), this);
  axis->setObjectName(QStringLiteral("rgUaXaxis"));
  auto* axisRow = new QHBoxLayout(axis);
  rbUaB_ = new QRadioButton(kItemB, axis);
  rbUaB_->setObjectName(QStringLiteral("rbUaB"));
  rbUaB_->setChecked(true);
  rbUaH_ = new QRadioButton(kItemH, axis);
  rbUaH_->setObjectName(QStringLiteral("rbUaH"));
  axisRow->addWidget(rbUaB_);
  axisRow->addWidget(rbUaH_);
  axisRow->addStretch();
  left->addWidget(axis);
  layout->addLayout(left, 1);

  acCalcUa_ = new QAction(QStringLiteral("Calculate"), this);
  acCalcUa_->setObjectName(QStringLiteral("acCalcUa"));
  acCalcUa_->setProperty("category", QStringLiteral("Calculate"));

  auto* panel = new QVBoxLayout();
  auto* reader = new QGroupBox(QStringLiteral("Data point reader"), this);
  reader->setObjectName(QStringLiteral("gbUaReader"));
  auto* readerForm = new QFormLayout(reader);
  lblMuaB_ = new QLabel(kItemB, reader);
  lblMuaB_->setObjectName(QStringLiteral("lblMuaB"));
  lbluaH_ = new QLabel(kItemH, reader);
  lbluaH_->setObjectName(QStringLiteral("lbluaH"));
  neMuaB_ = ReaderEdit(reader, QStringLiteral("neMuaB"), 0, false, kItemB);
  // B [mT] or H [A/m] as the abscissa is chosen: up to 100 000, far beyond
  // saturation of every ferrite (1000 mT, some kA/m); the reader refuses a
  // value outside the grade's table naming its range.
  neMuaB_->SetRange(0, 100000);
  neuaua_ = ReaderEdit(reader, QStringLiteral("neuaua"), 2, false, QStringLiteral("µa [-]"));
  neuaH_ = ReaderEdit(reader, QStringLiteral("neuaH"), 3, false, kItemH);
  neuaua_->setReadOnly(true);
  neuaH_->setReadOnly(true);
  lblMuaB_->setBuddy(neMuaB_);
  lbluaH_->setBuddy(neuaH_);
  readerForm->addRow(lblMuaB_, neMuaB_);
  readerForm->addRow(QStringLiteral("µa [-]"), neuaua_);
  readerForm->addRow(lbluaH_, neuaH_);
  readerForm->addRow(CalculateButton(reader, acCalcUa_, QStringLiteral("btnCalcUa")));
  panel->addWidget(reader);
  panel->addStretch();
  layout->addWidget(gb::widgets::ScrollPanel(panel, this));

  for (QRadioButton* rb : {rbUaB_, rbUaH_})
    connect(rb, &QRadioButton::toggled, this, [this](bool on) {
      if (on) gb::widgets::Guarded([this] { rgUaXaxisClick(); })();
    });
  connect(acCalcUa_, &QAction::triggered, this, gb::widgets::Guarded([this] { acCalcUaExecute(); }));
  connect(chart_, &gb::charts::TChartView::MouseMovedOverData, this, &TMuaPage::ShowReading);
}

bool TMuaPage::OverH() const { return rbUaH_->isChecked(); }

void TMuaPage::SetAbscissaItem(int item) {
  (item == 1 ? rbUaH_ : rbUaB_)->setChecked(true);  // toggled runs the handler
}

void TMuaPage::RefreshMuaPage() {
  const bool overH = OverH();
  const QString item = overH ? kItemH : kItemB;
  chart_->SetBottomAxis(item);
  lblMuaB_->setText(item);
  neMuaB_->SetCaption(item);
  lbluaH_->setText(overH ? kItemB : kItemH);
  neMuaB_->SetValue(0);
  AddMuaCurve();
}

void TMuaPage::rgUaXaxisClick() {
  gb::charts::DeleteSeriesFromChart(chart_);
  RefreshMuaPage();
}

void TMuaPage::AddMuaCurve() {
  const QString name = form_.MaterialName();
  if (name.isEmpty()) return;
  const gb::calc::TCurve curve =
      gb::calc::MuaCurve(form_.Dm(), name, form_.MaterialKey(), form_.T100(), OverH());
  DrawCurve(chart_, gb::charts::kLineWithPoints, curve);
}

void TMuaPage::acCalcUaExecute() {
  gb::widgets::BusyCursor busy;
  const QString name = form_.MaterialName();
  if (name.isEmpty()) return;
  const gb::calc::TMuaReading r = gb::calc::MuaReading(form_.Dm(), name, form_.T100(), OverH(), neMuaB_->Value());
  // No reading: both boxes empty (not µa 0 beside the other quantity of an
  // earlier reading), and the message names the table's range.
  if (r.other) {
    neuaua_->SetValue(gb::magnetics::RoundHalfEven(r.mua, 2));
    neuaH_->SetValue(*r.other);
  } else {
    neuaua_->Clear();
    neuaH_->Clear();
  }
  for (const auto& w : r.warnings) gb::widgets::ShowWarning(w.text, this);
}

void TMuaPage::ShowReading(const QPointF& value) {
  const double x = gb::magnetics::RoundHalfEven(value.x(), 2);
  const double y = gb::magnetics::RoundHalfEven(value.y(), 2);
  neMuaB_->SetValue(x);
  neuaua_->SetValue(y);
  if (const auto other = gb::calc::MuaConvert(value.x(), value.y(), OverH())) neuaH_->SetValue(*other);
}

}  // namespace gb::matwin
