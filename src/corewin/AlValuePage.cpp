#include "AlValuePage.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TCoreForm.h"
#include "widgets/ControlHelpers.h"
#include "widgets/BusyCursor.h"
#include "widgets/Reporter.h"
#include "widgets/ScrollPanel.h"
#include "widgets/Guarded.h"
#include "widgets/TNumEdit.h"
#include "calc/AlValue.h"

namespace gb::corewin {

namespace {
// The input boxes refuse only a text that is no number.  The range that
// matters depends on the core and material, and the calculation refuses a
// value outside it with that range: an AL between the air path's AL
// (µe = 1) and the ungapped core's (µe = µi), "Al [nH] must be from 1.26 to
// 2513 for this core and material"; a gap from 0 to less than le; a
// fringe-flux gap of 0.1 … 3.5 mm (the fitted law); N a whole number of turns
// from 1 to 10⁶.  A fixed box range would be wider than all of these (the
// largest ungapped AL of the catalogue against the air path of the smallest
// core) and say less.
gb::widgets::TNumEdit* AlNumEdit(const QString& name, double value, bool readOnly, QWidget* parent) {
  auto* edit = new gb::widgets::TNumEdit(parent);
  edit->setObjectName(name);
  edit->SetReadOnlyResult(readOnly);
  if (readOnly)
    edit->Clear();  // no result before a calculation
  else
    edit->SetValue(value);
  edit->setMinimumWidth(110);
  return edit;
}
}  // namespace

TAlValuePage::TAlValuePage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsAlValue"));
  auto* layout = new QGridLayout();

  Group& g1 = groups_[0];
  g1.labels[0][0] = "Al [nH]";
  g1.labels[0][1] = "s [mm]";
  g1.labels[1][0] = "s [mm]";
  g1.labels[1][1] = "Al [nH]";
  layout->addWidget(BuildGroup(g1, "gbAl1", "Al - Air gap without fringe flux", "rgAlInput1", {"Al", "s"},
                               {"neAl1", "nesAl1", "nemueAl", "lblAlInput1", "lblsAl1"}),
                    0, 0);
  g1.input->SetValue(1);

  Group& g2 = groups_[1];
  g2.labels[0][0] = "Al [nH]";
  g2.labels[0][1] = "s [mm]";
  g2.labels[1][0] = "s [mm]";
  g2.labels[1][1] = "Al [nH]";
  QWidget* box2 = BuildGroup(g2, "gbAl2", "Al - Air gap with fringe flux (E-cores)", "rgAlInput2", {"Al", "s"},
                             {"neAlFringeFlux", "nesFringeFlux", "neMueFringeFlux", "lblAlNoAl", "lblAlNoS"});
  mmoNote_ = new QPlainTextEdit(box2);
  mmoNote_->setObjectName(QStringLiteral("mmoNote"));
  mmoNote_->setReadOnly(true);
  mmoNote_->setPlainText(QStringLiteral(
      "Note: \nAssociated K-factors for \nE-cores in KX1, KX3 only.\nValid air gaps:\n0.1 mm < s < 3.5 mm"));
  mmoNote_->setFixedHeight(96);
  mmoNote_->setFrameShape(QFrame::NoFrame);
  auto* box2Layout = static_cast<QVBoxLayout*>(box2->layout());
  box2Layout->insertWidget(box2Layout->count() - 1, mmoNote_);
  SetNote(false);
  // A non-positive fringe-flux input or N is refused in its own group only;
  // the other groups compute.
  layout->addWidget(box2, 0, 1);

  Group& g3 = groups_[2];
  g3.labels[0][0] = "Al [nH]";
  g3.labels[0][1] = "L [mH]";
  g3.labels[1][0] = "L [mH]";
  g3.labels[1][1] = "Al [nH]";
  QWidget* box3 = BuildGroup(g3, "gbAl3", "L - Al", "rgAlInput3", {"Al, N", "L, N"},
                             {"neAlL", "neLL", "nemueL", "lblAlL", "lblLL"});
  // The turns box sits under the input.
  neLN_ = AlNumEdit("neLN", 0, false, box3);
  connect(neLN_, &QLineEdit::textEdited, this, [this] {
    groups_[2].result->Clear();
    groups_[2].mue->Clear();
  });
  auto* grid3 = box3->findChild<QGridLayout*>();
  auto* nLabel = new QLabel(QStringLiteral("N"), box3);
  nLabel->setBuddy(neLN_);
  grid3->addWidget(nLabel, 1, 2);
  grid3->addWidget(neLN_, 1, 3);
  layout->addWidget(box3, 1, 0);

  auto* button = new QPushButton(QStringLiteral("Calculate"), this);
  button->setObjectName(QStringLiteral("btnCalculateAl"));
  button->setDefault(true);
  QAction* action = form_.Action(QStringLiteral("acCalculateAl"));
  gb::widgets::BindButton(button, action);
  connect(action, &QAction::triggered, this, gb::widgets::Guarded([this] { acCalculateAlExecute(); }));
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(button);
  layout->addLayout(buttons, 1, 1, Qt::AlignBottom);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(gb::widgets::ScrollPage(layout, this));
}

QWidget* TAlValuePage::BuildGroup(Group& g, const QString& name, const QString& caption, const QString& radioName,
                                  const QStringList& items, const QStringList& names) {
  auto* box = new QGroupBox(caption, this);
  box->setObjectName(name);
  auto* outer = new QVBoxLayout(box);
  auto* radio = new QGroupBox(QStringLiteral("Input"), box);
  radio->setObjectName(radioName);
  radio->setProperty("tag", 1);  // keeps the normal font
  radio->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* radioLayout = new QHBoxLayout(radio);
  for (int i = 0; i < 2; ++i) {
    g.items[i] = new QRadioButton(items[i], radio);
    radioLayout->addWidget(g.items[i]);
  }
  g.items[0]->setChecked(true);
  outer->addWidget(radio);

  auto* grid = new QGridLayout();
  g.input = AlNumEdit(names[0], 0, false, box);
  g.result = AlNumEdit(names[1], 0, true, box);
  g.mue = AlNumEdit(names[2], 0, true, box);
  g.inputLabel = new QLabel(g.labels[0][0], box);
  g.inputLabel->setObjectName(names[3]);
  g.inputLabel->setBuddy(g.input);
  g.resultLabel = new QLabel(g.labels[0][1], box);
  g.resultLabel->setObjectName(names[4]);
  g.input->SetCaption(g.labels[0][0]);
  auto* mueLabel = new QLabel(QStringLiteral("µe [-]"), box);
  grid->addWidget(g.inputLabel, 0, 0);
  grid->addWidget(g.input, 0, 1);
  grid->addWidget(g.resultLabel, 0, 2);
  grid->addWidget(g.result, 0, 3);
  grid->addWidget(mueLabel, 2, 2);
  grid->addWidget(g.mue, 2, 3);
  grid->setColumnStretch(4, 1);
  outer->addLayout(grid);
  outer->addStretch(1);  // spare height below the boxes, not inside the radio group

  const int index = static_cast<int>(&g - groups_);
  // A result never stands beside an input it was not computed from.
  connect(g.input, &QLineEdit::textEdited, this, [&g] {
    g.result->Clear();
    g.mue->Clear();
  });
  for (int i = 0; i < 2; ++i)
    connect(g.items[i], &QRadioButton::toggled, this, [this, index, i](bool on) {
      if (on) gb::widgets::Guarded([this, index, i] { SetInputItem(index, i); })();
    });
  return box;
}

int TAlValuePage::InputItem(int group) const { return groups_[group].items[1]->isChecked() ? 1 : 0; }

void TAlValuePage::SetInputItem(int group, int item) {
  Group& g = groups_[group];
  g.items[item]->setChecked(true);
  if (g.inputLabel->text() == g.labels[item][0]) return;  // already this item
  // The last result becomes the new input.
  const double input = g.input->TryValue().value_or(0);
  const double result = g.result->TryValue().value_or(0);
  g.input->SetValue(result);
  g.result->SetValue(input);
  g.inputLabel->setText(g.labels[item][0]);
  g.resultLabel->setText(g.labels[item][1]);
  g.input->SetCaption(g.labels[item][0]);
}

void TAlValuePage::ClearResults() {
  for (Group& g : groups_) {
    g.result->Clear();
    g.mue->Clear();
  }
  resultsFor_.clear();
}

QString TAlValuePage::SelectionKey() const {
  return form_.SelectedCore().Text(QStringLiteral("N")) + QLatin1Char('/') +
         form_.SelectedMaterial().Text(QStringLiteral("N"));
}

void TAlValuePage::SelectionChanged() {
  if (!resultsFor_.isEmpty() && resultsFor_ != SelectionKey()) ClearResults();
}

void TAlValuePage::SetNote(bool red) {
  noteRed_ = red;
  QPalette palette = mmoNote_->palette();
  palette.setColor(QPalette::Base, red ? QColor(Qt::red) : palette.color(QPalette::Window));
  mmoNote_->setPalette(palette);
}

void TAlValuePage::acCalculateAlExecute() {
  gb::widgets::BusyCursor busy;
  gb::calc::TAlInputs in;
  in.SetSelection(form_.SelectedCore(), form_.SelectedMaterial());
  in.rgAlInput1 = InputItem(0);
  in.neAl1 = groups_[0].input->Value();
  in.rgAlInput2 = InputItem(1);
  in.neAlFringeFlux = groups_[1].input->Value();
  in.rgAlInput3 = InputItem(2);
  in.neAlL = groups_[2].input->Value();
  in.neLN = neLN_->Value();

  const gb::calc::TAlResults r = gb::calc::CalculateAl(in);
  const gb::calc::TAlGroupResult* results[3] = {&r.gbAl1, &r.gbAl2, &r.gbAl3};
  // Every group is computed anew: a box without a new value is emptied.
  ClearResults();
  for (int i = 0; i < 3; ++i) {
    if (results[i]->result) groups_[i].result->SetValue(*results[i]->result);
    if (results[i]->mue) groups_[i].mue->SetValue(*results[i]->mue);
  }
  resultsFor_ = SelectionKey();
  if (r.noteRed) SetNote(*r.noteRed);
  // The K-factor refusal is said once per core, material and fringe-flux
  // input; on a repeated "Calculate" the red note alone marks it.
  const QString fringeKey = SelectionKey() + QLatin1Char('/') + QString::number(in.rgAlInput2) + QLatin1Char('/') +
                            QString::number(in.neAlFringeFlux, 'g', 17);
  bool kFactorSaid = false;
  for (const auto& w : r.warnings) {
    if (w.text == gb::calc::kNoKFactors || w.text == gb::calc::kKFactorGrades) {
      kFactorSaid = true;
      if (kFactorWarnedFor_ == fringeKey) continue;
    }
    gb::widgets::ShowWarning(w.text, this);
    if (auto* focus = findChild<QWidget*>(w.focus); focus && !w.focus.isEmpty()) focus->setFocus();
  }
  kFactorWarnedFor_ = kFactorSaid ? fringeKey : QString();
}

}  // namespace gb::corewin
