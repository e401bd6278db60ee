#include "HarmDistPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "TCoreForm.h"
#include "calc/HarmDist.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "widgets/BusyCursor.h"
#include "widgets/ControlHelpers.h"
#include "widgets/DataSetLists.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/TNumEdit.h"
#include "widgets/TWrappedLabel.h"

namespace gb::corewin {

namespace {

gb::widgets::TNumEdit* HarmNumEdit(const char* name, const QString& caption, double value, QWidget* parent) {
  auto* edit = new gb::widgets::TNumEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // The calculation refuses a value outside the input's accepted range with
  // the box's label and the range; the box itself refuses only a text that is
  // no number.
  edit->SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  edit->SetCaption(caption);
  edit->SetValue(value);
  edit->setMinimumWidth(90);
  return edit;
}

QComboBox* WireCombo(const char* name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);  // a typed diameter stays as typed, not the first wire it starts
  combo->setMinimumWidth(120);
  combo->setMaxVisibleItems(20);
  return combo;
}

// The circuit the page models: source U with R_S, the transformer N1 : N2 on
// its core, load R_L.
class TCircuitSketch : public QWidget {
 public:
  explicit TCircuitSketch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgCircuit"));
    setFixedSize(250, 96);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1.4));
    QFont labels = font();  // a drawing of fixed size: its labels keep their size with any window font
    labels.setPixelSize(11);
    p.setFont(labels);
    const int top = 18, bottom = 82, mid = 50;
    // Source with a sine inside.
    p.drawEllipse(QPoint(24, mid), 13, 13);
    QPainterPath wave;
    wave.moveTo(16, mid);
    wave.cubicTo(20, mid - 10, 24, mid - 10, 24, mid);
    wave.cubicTo(24, mid + 10, 28, mid + 10, 32, mid);
    p.drawPath(wave);
    p.drawLine(24, mid - 13, 24, top);
    p.drawLine(24, mid + 13, 24, bottom);
    // R_S in the upper wire.
    p.drawLine(24, top, 48, top);
    p.drawRect(48, top - 5, 34, 10);
    p.drawLine(82, top, 108, top);
    p.drawLine(24, bottom, 108, bottom);
    // Primary and secondary windings on the core.
    auto coil = [&p](int x, bool right) {
      for (int i = 0; i < 4; ++i)
        p.drawArc(QRect(x - 7, 30 + 10 * i, 14, 10), right ? -90 * 16 : 90 * 16, 180 * 16);
    };
    p.drawLine(108, top, 108, 30);
    p.drawLine(108, 70, 108, bottom);
    coil(108, false);
    p.drawLine(120, 26, 120, 74);
    p.drawLine(125, 26, 125, 74);
    coil(137, true);
    p.drawLine(137, top, 137, 30);
    p.drawLine(137, 70, 137, bottom);
    // R_L across the secondary.
    p.drawLine(137, top, 200, top);
    p.drawLine(137, bottom, 200, bottom);
    p.drawLine(200, top, 200, mid - 17);
    p.drawRect(195, mid - 17, 10, 34);
    p.drawLine(200, mid + 17, 200, bottom);
    p.drawText(QPoint(1, mid + 4), QStringLiteral("U"));
    p.drawText(QPoint(50, top - 8), QStringLiteral("R_S"));
    p.drawText(QPoint(82, mid + 4), QStringLiteral("N1"));
    p.drawText(QPoint(148, mid + 4), QStringLiteral("N2"));
    p.drawText(QPoint(210, mid + 5), QStringLiteral("R_L"));
  }
};

void AddRow(QGridLayout* grid, int row, const QString& caption, QWidget* field, int column = 0) {
  auto* label = new QLabel(caption, field->parentWidget());
  label->setBuddy(field);
  grid->addWidget(label, row, column);
  grid->addWidget(field, row, column + 1);
}

}  // namespace

THarmDistPage::THarmDistPage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsHarmDist"));
  auto* layout = new QVBoxLayout();

  // Circuit conditions.
  auto* circuit = new QGroupBox(QStringLiteral("Circuit conditions"), this);
  circuit->setObjectName(QStringLiteral("gbCircuit"));
  auto* cc = new QGridLayout(circuit);
  neccFreq_ = HarmNumEdit("neccFreq", QStringLiteral("f [kHz]"), 1, circuit);
  neccRs_ = HarmNumEdit("neccRs", QStringLiteral("R_S [Ω]"), 1, circuit);
  neccVolt_ = HarmNumEdit("neccVolt", QStringLiteral("U [Vrms]"), 1, circuit);
  neccRl_ = HarmNumEdit("neccRl", QStringLiteral("R_L [Ω]"), 1, circuit);
  cbccTemp_ = new QComboBox(circuit);
  cbccTemp_->setObjectName(QStringLiteral("cbccTemp"));
  cbccTemp_->setEditable(true);
  cbccTemp_->setInsertPolicy(QComboBox::NoInsert);
  cbccTemp_->setMaxVisibleItems(20);
  neccK3C_ = new gb::widgets::TNumEdit(circuit);
  neccK3C_->setObjectName(QStringLiteral("neccK3C"));
  neccK3C_->SetReadOnlyResult(true);
  neccK3C_->SetDecimals(0);
  neccK3C_->Clear();
  QFont bold = neccK3C_->font();
  bold.setBold(true);
  neccK3C_->setFont(bold);
  AddRow(cc, 0, QStringLiteral("f [kHz]"), neccFreq_);
  AddRow(cc, 1, QStringLiteral("U [Vrms]"), neccVolt_);
  AddRow(cc, 2, QStringLiteral("T [°C]"), cbccTemp_);
  AddRow(cc, 0, QStringLiteral("R_S [Ω]"), neccRs_, 3);
  AddRow(cc, 1, QStringLiteral("R_L [Ω]"), neccRl_, 3);
  auto* k3cLabel = new QLabel(QStringLiteral("k3c [dB]"), circuit);
  k3cLabel->setObjectName(QStringLiteral("lblK3C"));
  k3cLabel->setFont(bold);
  k3cLabel->setBuddy(neccK3C_);
  cc->addWidget(k3cLabel, 2, 3);
  cc->addWidget(neccK3C_, 2, 4);
  cc->setColumnMinimumWidth(2, 24);
  cc->setColumnMinimumWidth(5, 24);
  cc->addWidget(new TCircuitSketch(circuit), 0, 6, 3, 1);
  cc->setColumnStretch(7, 1);
  auto* note = new gb::widgets::TWrappedLabel(
      QStringLiteral("Source U with internal resistance R_S on the primary, load R_L on the secondary, core at "
                     "temperature T."),
      circuit);
  cc->addWidget(note, 3, 0, 1, 7);
  layout->addWidget(circuit);

  // Transformer design: the two descriptions side by side.
  auto* design = new QGroupBox(QStringLiteral("Transformer design"), this);
  design->setObjectName(QStringLiteral("gbDesign"));
  auto* designRow = new QHBoxLayout(design);

  gbInput1_ = new QGroupBox(design);
  gbInput1_->setObjectName(QStringLiteral("gbInput1"));
  gbInput1_->setProperty("tag", 1);
  auto* g1 = new QGridLayout(gbInput1_);
  cbInput1_ = new QCheckBox(QStringLiteral("Input N1:N2, L1, R1, R2"), gbInput1_);
  cbInput1_->setObjectName(QStringLiteral("cbInput1"));
  cbInput1_->setChecked(true);
  g1->addWidget(cbInput1_, 0, 0, 1, 4);
  neInput1N1_ = HarmNumEdit("neInput1N1", QStringLiteral("Turn ratio N1"), 1, gbInput1_);
  neInput1N2_ = HarmNumEdit("neInput1N2", QStringLiteral("Turn ratio N2"), 1, gbInput1_);
  neInput1N1_->setMinimumWidth(60);
  neInput1N2_->setMinimumWidth(60);
  auto* ratioLabel = new QLabel(QStringLiteral("Turn ratio N1:N2"), gbInput1_);
  ratioLabel->setBuddy(neInput1N1_);
  g1->addWidget(ratioLabel, 1, 0);
  auto* ratio = new QHBoxLayout();
  ratio->addWidget(neInput1N1_);
  ratio->addWidget(new QLabel(QStringLiteral(" :"), gbInput1_));
  ratio->addWidget(neInput1N2_);
  g1->addLayout(ratio, 1, 1);
  neInput1L1_ = HarmNumEdit("neInput1L1", QStringLiteral("L1 (25°C) [mH]"), 1, gbInput1_);
  neInput1R1_ = HarmNumEdit("neInput1R1", QStringLiteral("R1 [Ω]"), 1, gbInput1_);
  neInput1R2_ = HarmNumEdit("neInput1R2", QStringLiteral("R2 [Ω]"), 1, gbInput1_);
  neInput1fCu_ = HarmNumEdit("neInput1fCu", QStringLiteral("fCu"), 0.5, gbInput1_);
  AddRow(g1, 2, QStringLiteral("L1 (25°C) [mH]"), neInput1L1_);
  AddRow(g1, 3, QStringLiteral("R1 [Ω]"), neInput1R1_);
  AddRow(g1, 4, QStringLiteral("R2 [Ω]"), neInput1R2_);
  AddRow(g1, 5, QStringLiteral("fCu"), neInput1fCu_);
  g1->setRowStretch(6, 1);
  designRow->addWidget(gbInput1_, 1);

  gbInput2_ = new QGroupBox(design);
  gbInput2_->setObjectName(QStringLiteral("gbInput2"));
  gbInput2_->setProperty("tag", 1);
  auto* g2 = new QGridLayout(gbInput2_);
  cbInput2_ = new QCheckBox(QStringLiteral("Input Al, N1, N2"), gbInput2_);
  cbInput2_->setObjectName(QStringLiteral("cbInput2"));
  g2->addWidget(cbInput2_, 0, 0, 1, 2);
  neInput2N1_ = HarmNumEdit("neInput2N1", QStringLiteral("N1"), 1, gbInput2_);
  neInput2N2_ = HarmNumEdit("neInput2N2", QStringLiteral("N2"), 1, gbInput2_);
  neInput2Al_ = HarmNumEdit("neInput2Al", QStringLiteral("Al (25°C) [nH]"), 1, gbInput2_);
  cbInput2D1_ = WireCombo("cbInput2D1", gbInput2_);
  cbInput2D2_ = WireCombo("cbInput2D2", gbInput2_);
  AddRow(g2, 1, QStringLiteral("N1"), neInput2N1_);
  AddRow(g2, 2, QStringLiteral("N2"), neInput2N2_);
  AddRow(g2, 3, QStringLiteral("Al (25°C) [nH]"), neInput2Al_);
  AddRow(g2, 4, QStringLiteral("d1 [mm] (AWG)"), cbInput2D1_);
  AddRow(g2, 5, QStringLiteral("d2 [mm] (AWG)"), cbInput2D2_);
  g2->setRowStretch(6, 1);
  designRow->addWidget(gbInput2_, 1);
  layout->addWidget(design);

  auto* button = new QPushButton(QStringLiteral("Calculate"), this);
  button->setObjectName(QStringLiteral("btnHarmDist"));
  button->setDefault(true);
  QAction* action = form_.Action(QStringLiteral("acHarmDist"));
  gb::widgets::BindButton(button, action);
  connect(action, &QAction::triggered, this, gb::widgets::Guarded([this] { CalculateHarmonicDistortion(); }));
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addStretch(1);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(gb::widgets::ScrollPage(layout, this));

  // Any change of a box (a click, the keyboard, an accessibility action)
  // gives the other the opposite state; that change settles the pair.
  connect(cbInput1_, &QCheckBox::toggled, this, gb::widgets::Guarded([this] { cbInput1Click(); }));
  connect(cbInput2_, &QCheckBox::toggled, this, gb::widgets::Guarded([this] { cbInput2Click(); }));

  // A typed input makes k3c stale (the derived group is rewritten by the next
  // calculation).
  for (gb::widgets::TNumEdit* edit : findChildren<gb::widgets::TNumEdit*>())
    if (edit != neccK3C_) connect(edit, &QLineEdit::textEdited, this, [this] { DropResult(); });
  for (QComboBox* combo : {cbccTemp_, cbInput2D1_, cbInput2D2_})
    connect(combo, &QComboBox::editTextChanged, this, [this] { DropResult(); });

  // Filled at creation: temperatures, wire sizes, input 2 off.
  FillLists();
  cbInput2_->setChecked(false);
  EnableGroupInputs(gbInput2_, false);
}

QString THarmDistPage::SelectionKey() const { return form_.CoreKey() + QLatin1Char('/') + form_.MaterialKey(); }

void THarmDistPage::DropResult() {
  neccK3C_->Clear();
  resultsFor_.clear();
}

void THarmDistPage::DropStaleResults() {
  if (!resultsFor_.isEmpty() && resultsFor_ != SelectionKey()) DropResult();
}

void THarmDistPage::FillLists() {
  try {
    gb::widgets::PopulateCombo(cbccTemp_, form_.Dm().adsHDTemp(), QStringLiteral("T"), gb::widgets::NoIdField());
    gb::widgets::PopulateCombo(cbInput2D1_, form_.Dm().adsWire(), QStringLiteral("AWG1"), QStringLiteral("awg"));
    gb::widgets::PopulateCombo(cbInput2D2_, form_.Dm().adsWire(), QStringLiteral("AWG1"), QStringLiteral("awg"));
  } catch (const gb::data::DataError&) {
    // A catalogue without these tables leaves the lists empty; typed values still work.
  }
  cbccTemp_->setEditText(QStringLiteral("25"));
  cbInput2D1_->setEditText(QString());
  cbInput2D2_->setEditText(QString());
}

void THarmDistPage::EnableGroupInputs(QGroupBox* group, bool enable) {
  for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w)) continue;
    if (enable)
      gb::widgets::EnableControl(w);
    else
      gb::widgets::DisableControl(w);
  }
}

void THarmDistPage::cbInput1Click() {
  cbInput2_->setChecked(!cbInput1_->isChecked());
  EnableGroupInputs(gbInput1_, cbInput1_->isChecked());
  EnableGroupInputs(gbInput2_, cbInput2_->isChecked());
}

void THarmDistPage::cbInput2Click() {
  cbInput1_->setChecked(!cbInput2_->isChecked());
  EnableGroupInputs(gbInput1_, cbInput1_->isChecked());
  EnableGroupInputs(gbInput2_, cbInput2_->isChecked());
}

void THarmDistPage::CalculateHarmonicDistortion() {
  gb::widgets::BusyCursor busy;
  gb::calc::THarmDistInputs in;
  in.SetSelection(form_.SelectedCore(), form_.SelectedMaterial());
  try {
    in.f = neccFreq_->Value();
    in.Rs = neccRs_->Value();
    in.U = neccVolt_->Value();
    in.Rl = neccRl_->Value();
    in.g1 = {neInput1N1_->Value(), neInput1N2_->Value(), neInput1L1_->Value(),
             neInput1R1_->Value(), neInput1R2_->Value(), neInput1fCu_->Value()};
    in.g2 = {neInput2N1_->Value(), neInput2N2_->Value(), neInput2Al_->Value(), cbInput2D1_->currentText(),
             cbInput2D2_->currentText()};
  } catch (const gb::widgets::InvalidNumericValue&) {
    neccK3C_->Clear();  // the result must not stand beside inputs it does not belong to
    resultsFor_.clear();
    throw;
  }
  in.T = cbccTemp_->currentText();
  in.input1 = cbInput1_->isChecked();

  const gb::calc::THarmDistResults r = gb::calc::CalculateHarmonicDistortion(form_.Dm(), in);
  // k3c is computed anew: without a new value its box is emptied.
  neccK3C_->Clear();
  resultsFor_.clear();
  if (r.group2) {
    neInput2N1_->SetValue(r.group2->N1);
    neInput2N2_->SetValue(r.group2->N2);
    neInput2Al_->SetValue(r.group2->Al);
    cbInput2D1_->setEditText(r.group2->d1);
    cbInput2D2_->setEditText(r.group2->d2);
  }
  if (r.group1) {
    neInput1N1_->SetValue(r.group1->N1);
    neInput1N2_->SetValue(r.group1->N2);
    neInput1L1_->SetValue(r.group1->L1);
    neInput1R1_->SetValue(r.group1->R1);
    neInput1R2_->SetValue(r.group1->R2);
    neInput1fCu_->SetValue(r.group1->fCu);
  }
  if (r.k3c) {
    neccK3C_->SetValue(*r.k3c);
    resultsFor_ = SelectionKey();
  }
  for (const auto& w : r.warnings) {
    QWidget* focus = w.focus.isEmpty() ? nullptr : findChild<QWidget*>(w.focus);
    if (w.text == gb::calc::kFieldMustBeFilled && focus) {
      gb::widgets::CheckDataInControl(focus);  // the warning, the failed colour and the focus
      continue;
    }
    gb::widgets::ShowWarning(w.text, this);
    if (focus) focus->setFocus();
  }
}

}  // namespace gb::corewin
