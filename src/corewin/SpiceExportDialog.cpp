#include "SpiceExportDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <limits>

#include "widgets/ControlHelpers.h"
#include "widgets/Reporter.h"
#include "widgets/TNumEdit.h"

namespace gb::corewin {

using gb::widgets::TNumEdit;

namespace {

TNumEdit* Box(const gb::calc::TInputRange& range, QWidget* parent) {
  auto* edit = new TNumEdit(parent);
  edit->setObjectName(QString::fromLatin1(range.box));
  edit->SetCaption(QString::fromLatin1(range.label));
  edit->setAccessibleName(QString::fromUtf8(range.label));
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->SetRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  edit->clear();
  return edit;
}

double Read(TNumEdit* edit) { return edit->text().trimmed().isEmpty() ? 0 : edit->Value(); }

}  // namespace

TSpiceExportDialog::TSpiceExportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgSpiceExport"));
  gb::widgets::FollowParentFont(this);
  setWindowTitle(QStringLiteral("Export SPICE model"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral("The designed inductor as a SPICE subcircuit: L over the DC current from "
                                          "the curve and the exact Rdc of the wire. Leave a box empty to leave its "
                                          "option out."),
                           this);
  intro->setWordWrap(true);
  setMinimumWidth(420);
  layout->addWidget(intro);
  auto* form = new QFormLayout();
  racF_ = Box(gb::calc::kSpiceRacFRange, this);
  layers_ = Box(gb::calc::kSpiceLayersRange, this);
  lossF_ = Box(gb::calc::kSpiceLossFRange, this);
  lossB_ = Box(gb::calc::kSpiceLossBRange, this);
  layers_->setPlaceholderText(QStringLiteral("as the turns need"));
  for (TNumEdit* box : {racF_, layers_, lossF_, lossB_})
    form->addRow(box->accessibleName(), box);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("bbSpiceExport"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TSpiceExportDialog::accept() {
  gb::calc::TSpiceOptions options;
  try {
    options = Options();
  } catch (const gb::widgets::InvalidNumericValue& e) {
    gb::widgets::ShowWarning(QString::fromUtf8(e.what()), this);
    return;
  }
  if (const gb::calc::TWarnings refused = gb::calc::CheckSpiceOptions(options); !refused.empty()) {
    gb::widgets::ShowWarning(refused.front().text, this);
    if (auto* box = findChild<TNumEdit*>(refused.front().focus)) box->setFocus();
    return;
  }
  QDialog::accept();
}

gb::calc::TSpiceOptions TSpiceExportDialog::Options() {
  gb::calc::TSpiceOptions o;
  o.racF = Read(racF_);
  o.layers = Read(layers_);
  o.lossF = Read(lossF_);
  o.lossB = Read(lossB_);
  return o;
}

}  // namespace gb::corewin
