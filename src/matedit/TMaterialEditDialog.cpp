#include "TMaterialEditDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "data/UserMaterials.h"
#include "magnetics/Numeric.h"
#include "widgets/ControlHelpers.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"

namespace gb::matedit {

using gb::calc::TCurveInfo;
using gb::calc::TCurveKind;
using gb::calc::TMaterialRefused;
using gb::calc::TScalarField;
using gb::calc::TUserMaterial;

namespace {

bool IsSteinmetzFigure(const TScalarField& f) { return QLatin1String(f.column).startsWith(QLatin1String("Steinmetz")); }

QString NumberText(double value) {
  return value == 0 ? QString() : QString::fromStdString(gb::magnetics::FormatGeneral(value, 15));
}

// A table that takes Ctrl+V as "replace the rows with the clipboard's".
class TCurveTable : public QTableWidget {
 public:
  TCurveTable(int columns, QWidget* parent) : QTableWidget(0, columns, parent) {}
  std::function<void()> onPaste;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Paste) && onPaste) {
      onPaste();
      return;
    }
    QTableWidget::keyPressEvent(event);
  }
};

void SetRows(QTableWidget* table, const std::vector<std::vector<double>>& rows) {
  table->setRowCount(0);
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < table->columnCount() && c < static_cast<int>(rows[r].size()); ++c)
      table->setItem(r, c, new QTableWidgetItem(QString::fromStdString(gb::magnetics::FormatGeneral(rows[r][c], 15))));
}

}  // namespace

TMaterialEditDialog::TMaterialEditDialog(gb::data::TDm& dm, const TUserMaterial& material, const QString& replacing,
                                         QWidget* parent)
    : QDialog(parent), TTamiqForm(this), dm_(dm), replacing_(replacing) {
  setObjectName(QStringLiteral("MaterialEditDialog"));
  gb::widgets::FollowParentFont(this);
  setWindowTitle(replacing.isEmpty() ? QStringLiteral("New material")
                                     : QStringLiteral("Edit material %1").arg(replacing));
  setMinimumSize(560, 420);
  resize(760, 560);

  auto* layout = new QVBoxLayout(this);
  auto* head = new QFormLayout;
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("edtName"));
  name_->setMaxLength(64);
  maker_ = new QLineEdit(this);
  maker_->setObjectName(QStringLiteral("edtMaker"));
  maker_->setPlaceholderText(QStringLiteral("maker or data sheet (free text)"));
  note_ = new QLineEdit(this);
  note_->setObjectName(QStringLiteral("edtNote"));
  head->addRow(QStringLiteral("&Name"), name_);
  head->addRow(QStringLiteral("&Source"), maker_);
  head->addRow(QStringLiteral("N&ote"), note_);
  layout->addLayout(head);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("pgMaterial"));
  pages_->addTab(FiguresPage(false), QStringLiteral("Figures"));
  for (const TCurveInfo& info : gb::calc::CurveInfos()) pages_->addTab(CurvePage(info), QString::fromUtf8(info.title));
  layout->addWidget(pages_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  SetMaterial(material);
  FinishCreate();
}

QWidget* TMaterialEditDialog::FiguresPage(bool steinmetz) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  std::vector<const TScalarField*> fields;
  for (const TScalarField& f : gb::calc::ScalarFields())
    if (IsSteinmetzFigure(f) == steinmetz) fields.push_back(&f);
  // Two columns, read down: the magnetic figures and the frequency range on
  // the left, the others and the loss reference point on the right.
  const int perColumn = steinmetz ? static_cast<int>(fields.size()) : static_cast<int>(fields.size() + 1) / 2;
  int row = 0;
  for (const TScalarField* field : fields) {
    const TScalarField& f = *field;
    auto* caption = new QLabel(QString::fromUtf8(f.caption), page);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("edt") + QLatin1String(f.column));
    edit->setAccessibleName(QString::fromUtf8(f.caption));
    // Room for a value such as "0.000001" at any font; the page scrolls
    // rather than cut a number.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0.0000001")) + 12);
    edit->setMaximumWidth(std::max(160, edit->minimumWidth()));
    edit->setToolTip(QStringLiteral("%1 to %2 %3; empty: not given")
                         .arg(NumberText(f.minimum), NumberText(f.maximum), QString::fromUtf8(f.unit)));
    caption->setBuddy(edit);
    auto* unit = new QLabel(QString::fromUtf8(f.unit), page);
    const int column = 3 * (row / perColumn);
    const int line = row % perColumn;
    grid->addWidget(caption, line, column);
    grid->addWidget(edit, line, column + 1);
    grid->addWidget(unit, line, column + 2);
    figures_.push_back({&f, edit});
    ++row;
  }
  grid->setColumnStretch(2, 1);
  if (!steinmetz) {
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(perColumn, 1);
    auto* hint = new QLabel(QStringLiteral("An empty box is a figure not given: the pages that need it say so."), page);
    hint->setWordWrap(true);
    grid->addWidget(hint, perColumn + 1, 0, 1, 6);
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
  }
  return page;
}

QWidget* TMaterialEditDialog::CurvePage(const TCurveInfo& info) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  if (info.kind == TCurveKind::Steinmetz) {
    auto* law = new QLabel(
        QStringLiteral("Pv = k · f^α · B^β · (ct0 − ct1·T + ct2·T²) in kW/m³, with f in kHz, B in mT, T in °C; one "
                       "row per frequency range (f max 0: no upper limit). The loss table the pages read is made "
                       "from it on the catalogue's grid of f, B and T."),
        page);
    law->setWordWrap(true);
    layout->addWidget(law);
    layout->addWidget(FiguresPage(true));
  } else if (info.kind == TCurveKind::Losses) {
    auto* hint = new QLabel(QStringLiteral("Measured points of the loss table; give either this table or the "
                                           "Steinmetz coefficients."),
                            page);
    hint->setWordWrap(true);
    layout->addWidget(hint);
  }
  auto* table = new TCurveTable(static_cast<int>(info.headers.size()), page);
  table->setObjectName(QStringLiteral("tbl_") + QLatin1String(info.id));
  table->setAccessibleName(QString::fromUtf8(info.title));
  table->setHorizontalHeaderLabels(info.headers);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  const TCurveKind kind = info.kind;
  table->onPaste = gb::widgets::Guarded([this, kind] { PasteRows(kind, QApplication::clipboard()->text()); });
  layout->addWidget(table, 1);
  curves_.push_back({kind, table});

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const QString& caption, const QString& name, const QString& tip, auto body) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(name + QLatin1String(info.id));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, gb::widgets::Guarded(std::move(body)));
    buttons->addWidget(b);
  };
  button(QStringLiteral("&Paste rows"), QStringLiteral("btnPaste_"),
         QStringLiteral("Replaces the rows with the clipboard's: copied from a spreadsheet (tab- or "
                        "semicolon-separated, decimal point or comma), a header line is skipped (Ctrl+V)"),
         [this, kind] { PasteRows(kind, QApplication::clipboard()->text()); });
  button(QStringLiteral("&Add row"), QStringLiteral("btnAddRow_"), QStringLiteral("Adds an empty row at the end"),
         [table] {
           table->insertRow(table->rowCount());
           table->setCurrentCell(table->rowCount() - 1, 0);
         });
  button(QStringLiteral("&Delete rows"), QStringLiteral("btnDeleteRows_"), QStringLiteral("Deletes the selected rows"),
         [table] {
           std::set<int> rows;
           for (const QModelIndex& index : table->selectionModel()->selectedIndexes()) rows.insert(index.row());
           if (rows.empty() && table->currentRow() >= 0) rows.insert(table->currentRow());
           for (auto it = rows.rbegin(); it != rows.rend(); ++it) table->removeRow(*it);
         });
  button(QStringLiteral("C&lear"), QStringLiteral("btnClear_"), QStringLiteral("Deletes every row: the curve is not given"),
         [table] { table->setRowCount(0); });
  button(QStringLiteral("&Read CSV…"), QStringLiteral("btnCsv_"),
         QStringLiteral("Reads the curve from a CSV file as \"Export…\" writes it (its header names the curve)"),
         [this] {
           const QString path = gb::widgets::AskOpenFileName(this, QStringLiteral("CSV files (*.csv);;All files (*)"));
           if (path.isEmpty()) return;
           try {
             const gb::calc::TCsvCurve curve = gb::calc::ReadCurveCsv(gb::calc::ReadImportFile(path));
             for (const Curve& c : curves_)
               if (c.kind == curve.kind) {
                 SetRows(c.table, curve.rows);
                 pages_->setCurrentWidget(c.table->parentWidget());
               }
           } catch (const TMaterialRefused& e) {
             gb::widgets::ShowWarning(QStringLiteral("The file was not read:\n") + e.faults().join(QLatin1Char('\n')),
                                      this);
           }
         });
  buttons->addStretch();
  layout->addLayout(buttons);
  return page;
}

QLineEdit* TMaterialEditDialog::FigureBox(const QString& column) const {
  for (const Figure& f : figures_)
    if (column.compare(QLatin1String(f.field->column), Qt::CaseInsensitive) == 0) return f.edit;
  return nullptr;
}

QTableWidget* TMaterialEditDialog::Table(TCurveKind kind) const {
  for (const Curve& c : curves_)
    if (c.kind == kind) return c.table;
  return nullptr;
}

void TMaterialEditDialog::SetMaterial(const TUserMaterial& m) {
  name_->setText(m.name);
  maker_->setText(m.maker);
  note_->setText(m.note);
  for (const Figure& f : figures_) f.edit->setText(NumberText(m.*(f.field->member)));
  for (const Curve& c : curves_) SetRows(c.table, gb::calc::CurveRows(m, c.kind));
}

TUserMaterial TMaterialEditDialog::Material() const {
  TUserMaterial m;
  m.name = name_->text();
  m.maker = maker_->text().trimmed();
  m.note = note_->text().trimmed();
  QStringList faults;
  for (const Figure& f : figures_) {
    const QString text = f.edit->text().trimmed();
    double value = 0;
    if (!text.isEmpty() && !gb::magnetics::TryParseNumber(text.toStdString(), value))
      faults << QStringLiteral("%1: \"%2\" is not a number.").arg(QString::fromUtf8(f.field->caption), text.left(40));
    m.*(f.field->member) = value;
  }
  for (const Curve& c : curves_) {
    const TCurveInfo& info = gb::calc::CurveInfo(c.kind);
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < c.table->rowCount(); ++r) {
      std::vector<double> row;
      QStringList rowFaults;
      bool blank = true;
      for (int col = 0; col < c.table->columnCount(); ++col) {
        const QTableWidgetItem* item = c.table->item(r, col);
        const QString text = item ? item->text().trimmed() : QString();
        if (!text.isEmpty()) blank = false;
        double value = 0;
        if (!gb::magnetics::TryParseNumber(text.toStdString(), value))
          rowFaults << QStringLiteral("%1, row %2, %3: %4")
                           .arg(QString::fromUtf8(info.title))
                           .arg(r + 1)
                           .arg(info.headers.value(col), text.isEmpty() ? QStringLiteral("no value")
                                                                        : QStringLiteral("\"%1\" is not a number")
                                                                              .arg(text.left(40)));
        row.push_back(value);
      }
      if (blank) continue;  // a row added and not filled is no point
      faults << rowFaults;
      rows.push_back(std::move(row));
    }
    gb::calc::SetCurveRows(m, c.kind, rows);
  }
  if (!faults.isEmpty()) throw TMaterialRefused(faults);
  return m;
}

void TMaterialEditDialog::PasteRows(TCurveKind kind, const QString& text) {
  const TCurveInfo& info = gb::calc::CurveInfo(kind);
  try {
    const auto rows = gb::calc::ParseTable(text, static_cast<int>(info.headers.size()), QString::fromUtf8(info.title));
    if (rows.empty()) {
      gb::widgets::ShowWarning(QStringLiteral("The clipboard holds no rows of numbers to paste."), this);
      return;
    }
    SetRows(Table(kind), rows);
  } catch (const TMaterialRefused& e) {
    gb::widgets::ShowWarning(QStringLiteral("Nothing was pasted:\n") + e.faults().join(QLatin1Char('\n')), this);
  }
}

bool TMaterialEditDialog::Save() {
  gb::calc::TPreparedMaterial prepared;
  try {
    prepared = gb::calc::PrepareUserMaterial(dm_, Material(), replacing_);
  } catch (const TMaterialRefused& e) {
    gb::widgets::ShowWarning(QStringLiteral("The material was not saved:\n") + e.faults().join(QLatin1Char('\n')), this);
    return false;
  }
  if (!prepared.notes.isEmpty() &&
      !gb::widgets::Confirm(QStringLiteral("Save %1 as it is?\n\n%2").arg(prepared.material.name, prepared.notes.join(QLatin1Char('\n'))),
                            this))
    return false;
  gb::data::WriteUserMaterial(dm_, prepared.material, prepared.tables, replacing_);
  savedName_ = prepared.material.name;
  return true;
}

void TMaterialEditDialog::accept() {
  bool saved = false;
  gb::widgets::Guarded([this, &saved] { saved = Save(); })();
  if (saved) QDialog::accept();
}

}  // namespace gb::matedit
