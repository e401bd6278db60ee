#include "DataOverviewPage.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "TCoreForm.h"
#include "widgets/ControlHelpers.h"
#include "widgets/BusyCursor.h"
#include "widgets/SaveDialog.h"
#include "widgets/ScrollPanel.h"
#include "charts/ChartCommands.h"
#include "charts/SheetExport.h"
#include "charts/WorkbookWriters.h"
#include "widgets/Reporter.h"
#include "widgets/Guarded.h"
#include "calc/Readout.h"
#include "calc/TRow.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"
#include "data/UserCores.h"

namespace gb::corewin {

namespace {

// Floating-point cells show as "%.2f" (text and whole numbers as they are),
// but an edit works on the stored number in full: the editor opens with all
// its digits (K2 −0.7542, not −0.75), and a cell left unchanged keeps its
// value exactly.  Typed numbers read as everywhere in the program ("," or
// "." as the decimal point); text that is no number is refused and the cell
// keeps its value.
class TwoDecimalsDelegate : public QStyledItemDelegate {
 public:
  TwoDecimalsDelegate(QSqlTableModel* model, const QSortFilterProxyModel* shown, QObject* parent)
      : QStyledItemDelegate(parent), model_(model), shown_(shown) {}

  QString displayText(const QVariant& value, const QLocale& locale) const override {
    if (value.typeId() == QMetaType::Double) return gb::calc::PlainNumber(value.toDouble(), 2);
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
      return gb::calc::PlainNumber(value.toLongLong());
    return QStyledItemDelegate::displayText(value, locale);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (!IsNumberColumn(index)) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit || !IsNumberColumn(index)) return QStyledItemDelegate::setEditorData(editor, index);
    edit->setText(StoredText(index));
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit || !IsNumberColumn(index)) return QStyledItemDelegate::setModelData(editor, model, index);
    const QString text = edit->text().trimmed();
    if (text == StoredText(index)) return;  // unchanged: the stored value stays as it is
    if (text.isEmpty()) {
      model->setData(index, QVariant(QMetaType(QMetaType::Double)));
      return;
    }
    double value = 0;
    if (!gb::magnetics::TryParseNumber(text.toStdString(), value)) {
      gb::widgets::ShowWarning(QStringLiteral("Invalid numeric value: %1").arg(text.left(40)), edit->window());
      return;
    }
    model->setData(index, value);
  }

 private:
  bool IsNumberColumn(const QModelIndex& index) const {
    const QModelIndex source = index.model() == shown_ ? shown_->mapToSource(index) : index;
    const QMetaType type = model_->record().field(source.column()).metaType();
    return type.id() == QMetaType::Double;
  }
  static QString StoredText(const QModelIndex& index) {
    const QVariant value = index.data(Qt::EditRole);
    if (value.isNull() || !value.isValid()) return QString();
    return QString::fromStdString(gb::magnetics::FormatGeneral(value.toDouble()));
  }

  QSqlTableModel* model_;
  const QSortFilterProxyModel* shown_;
};

// The grid's columns out of the table's: the view (and so an accessibility
// client) holds only what the user sees, not the table's twenty further
// fields of every user core.  Rows are the table's, in its order.
class TShownColumns : public QSortFilterProxyModel {
 public:
  TShownColumns(QList<int> columns, QObject* parent) : QSortFilterProxyModel(parent), columns_(std::move(columns)) {}

 protected:
  bool filterAcceptsColumn(int sourceColumn, const QModelIndex&) const override {
    return columns_.contains(sourceColumn);
  }

 private:
  QList<int> columns_;
};

QLineEdit* ReadOnlyField(const QString& field, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(field);
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setMaximumWidth(140);
  return edit;
}

// A block of three E cores side by side, the way an assembly is stacked.
QPixmap AssemblyPicture() {
  QPixmap pixmap(150, 90);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 2; i >= 0; --i) {
    const QPointF o(12 + i * 16, 10 + (2 - i) * 10);
    QPolygonF e;
    e << o + QPointF(0, 0) << o + QPointF(90, 0) << o + QPointF(90, 50) << o + QPointF(72, 50) << o + QPointF(72, 14)
      << o + QPointF(54, 14) << o + QPointF(54, 50) << o + QPointF(36, 50) << o + QPointF(36, 14) << o + QPointF(18, 14)
      << o + QPointF(18, 50) << o + QPointF(0, 50);
    p.setBrush(QColor(0x6d, 0x6d, 0x78 + 20 * i));
    p.setPen(QPen(QColor(0x30, 0x30, 0x38), 1.2));
    p.drawPolygon(e);
  }
  return pixmap;
}

}  // namespace

TDataOverviewPage::TDataOverviewPage(TCoreForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("tsDataOverview"));
  auto* outer = new QVBoxLayout(this);
  pgcData_ = new QTabWidget(this);
  pgcData_->setObjectName(QStringLiteral("pgcData"));
  outer->addWidget(pgcData_);

  // "Default data"
  auto* dataPage = new QWidget(pgcData_);
  dataPage->setObjectName(QStringLiteral("tsDataFromDb"));
  auto* dataLayout = new QVBoxLayout();

  auto* gbCore = new QGroupBox(QStringLiteral("Core parameters - default data"), dataPage);
  gbCore->setObjectName(QStringLiteral("gbCore"));
  auto* coreGrid = new QGridLayout(gbCore);
  const char* coreFields[][2] = {{"Ae", "Ae [mm2]"}, {"le", "le [mm]"},   {"Ve", "Ve [mm3]"},
                                 {"Amin", "Amin [mm2]"}, {"Ln", "Ln [mm]"}, {"An", "An [mm2]"}};
  for (int i = 0; i < 6; ++i) {
    QLineEdit* edit = ReadOnlyField(QString::fromLatin1(coreFields[i][0]), gbCore);
    auto* label = new QLabel(QString::fromLatin1(coreFields[i][1]), gbCore);
    label->setBuddy(edit);
    coreGrid->addWidget(label, i % 3, (i / 3) * 2);
    coreGrid->addWidget(edit, i % 3, (i / 3) * 2 + 1);
    coreFields_ << edit;
  }
  coreGrid->setColumnStretch(4, 1);
  dataLayout->addWidget(gbCore);

  // "User's defined data"
  auto* grpUser = new QGroupBox(QStringLiteral("User's defined data"), dataPage);
  grpUser->setObjectName(QStringLiteral("grpUserDefinedData"));
  auto* userLayout = new QVBoxLayout(grpUser);
  auto* bar = new QToolBar(grpUser);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* refresh = form_.Action(QStringLiteral("acRefreshUserData"));
  refresh->setToolTip(QStringLiteral("Refresh data"));
  bar->addAction(refresh);
  QAction* exportAction = form_.Action(QStringLiteral("acExportUserCoreData"));
  bar->addAction(exportAction);
  bar->addSeparator();
  const char* nav[][2] = {{"First", "first"}, {"Last", "last"}, {"Insert", "insert"},
                          {"Delete", "delete"}, {"Post", "post"}, {"Cancel", "cancel"}};
  QList<QAction*> navActions;
  for (const auto& n : nav) {
    QAction* a = bar->addAction(QString::fromLatin1(n[0]));
    a->setObjectName(QStringLiteral("dbdvgtrUserData_") + QString::fromLatin1(n[1]));
    navActions << a;
  }
  userLayout->addWidget(bar);

  // The user cores by name, read completely on every refresh (no statement
  // stays open while the window idles).
  adsUserData_ = new gb::data::TUserCoreTable(form_.Dm().conGbx(), this);
  adsUserData_->setObjectName(QStringLiteral("adsUserData"));

  grid_ = new QTableView(grpUser);
  grid_->setObjectName(QStringLiteral("dbdvgrdUserData"));
  const QSqlRecord record = adsUserData_->record();
  const char* columns[][2] = {{"Kerntyp", "Core's name"}, {"Ae", "Ae [mm2]"}, {"le", "le [mm]"},
                              {"Amin", "Amin [mm2]"},     {"An", "An [mm2]"}, {"Ln", "Ln [mm]"},
                              {"K1", ""},                 {"K2", "K2"},       {"CDF", ""},
                              {"hWickel", "Coil's height"}};
  QList<int> shown;
  for (const auto& col : columns) {
    const int c = record.indexOf(QString::fromLatin1(col[0]));
    if (c < 0) continue;
    shown << c;
    adsUserData_->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(col[1]));
  }
  shownUserData_ = new TShownColumns(shown, this);
  shownUserData_->setSourceModel(adsUserData_);
  grid_->setModel(shownUserData_);
  grid_->setItemDelegate(new TwoDecimalsDelegate(adsUserData_, shownUserData_, grid_));
  grid_->verticalHeader()->setDefaultSectionSize(22);
  grid_->verticalHeader()->setFixedWidth(14);  // the narrow row indicator
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The grid's column i is the table's column shownColumns_[i] (the proxy
  // keeps the table's order); the header shows them in the order listed above.
  shownColumns_ = shown;
  std::sort(shownColumns_.begin(), shownColumns_.end());
  int visual = 0;
  for (int c : shown) {
    const int logical = static_cast<int>(shownColumns_.indexOf(c));
    grid_->horizontalHeader()->moveSection(grid_->horizontalHeader()->visualIndex(logical), visual++);
  }
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                          6 * grid_->verticalHeader()->defaultSectionSize() + 2 * grid_->frameWidth());
  userLayout->addWidget(grid_);
  dataLayout->addWidget(grpUser, 1);

  // "Core's assembling"
  auto* grpAssembling = new QGroupBox(QStringLiteral("Core's assembling"), dataPage);
  grpAssembling->setObjectName(QStringLiteral("grpCoreAssembling"));
  auto* assembling = new QHBoxLayout(grpAssembling);
  auto* left = new QVBoxLayout();
  auto* countRow = new QHBoxLayout();
  auto* countLabel = new QLabel(QStringLiteral("Core's count for assembling \"n\":"), grpAssembling);
  edtCoreCount_ = new QSpinBox(grpAssembling);
  edtCoreCount_->setObjectName(QStringLiteral("edtCoreCount"));
  edtCoreCount_->setRange(1, 10000);
  edtCoreCount_->setValue(1);
  countLabel->setBuddy(edtCoreCount_);
  countRow->addWidget(countLabel);
  countRow->addWidget(edtCoreCount_);
  countRow->addStretch();
  left->addLayout(countRow);
  auto* copyButton = new QPushButton(grpAssembling);
  QAction* copy = form_.Action(QStringLiteral("acCopyCoreData"));
  copyButton->setText(copy->text());
  copyButton->setObjectName(QStringLiteral("btnCopyCoreData"));
  gb::widgets::BindButton(copyButton, copy);
  left->addWidget(copyButton);
  left->addStretch();
  assembling->addLayout(left);
  auto* imgCore = new QLabel(grpAssembling);
  imgCore->setObjectName(QStringLiteral("imgCore"));
  imgCore->setPixmap(AssemblyPicture());
  assembling->addWidget(imgCore);
  auto* note = new QPlainTextEdit(grpAssembling);
  note->setObjectName(QStringLiteral("mmoCoreAssembling"));
  note->setReadOnly(true);
  note->setPlainText(QStringLiteral(
      "Note: \n"
      "This \"core's count\" number \"n\"  affects core's parameters following way:\n"
      "1. Result Ae = n * Ae;\n"
      "2. Result Amin = n * Amin;\n"
      "Select desired core and click on button \"Create user data from selected core\"."));
  note->setMaximumHeight(100);
  assembling->addWidget(note, 1);
  dataLayout->addWidget(grpAssembling);
  // The page scrolls when the window is small; the user-core grid always
  // shows a few rows.
  auto* dataPageLayout = new QVBoxLayout(dataPage);
  dataPageLayout->setContentsMargins(0, 0, 0, 0);
  dataPageLayout->addWidget(gb::widgets::ScrollPage(dataLayout, dataPage));
  pgcData_->addTab(dataPage, QStringLiteral("Default data"));

  // "Material specifications" (its tab stays hidden)
  auto* materialPage = new QWidget(pgcData_);
  materialPage->setObjectName(QStringLiteral("tsMaterialData"));
  auto* materialLayout = new QVBoxLayout();
  auto* gbMaterial = new QGroupBox(QStringLiteral("Material specifications"), materialPage);
  gbMaterial->setObjectName(QStringLiteral("gbMaterial"));
  auto* materialForm = new QFormLayout(gbMaterial);
  const char* materialFields[][2] = {{"mui", "µi [-]"},
                                     {"Bs25", "Bs [mT] 25°C"},
                                     {"Bs100", "Bs [mT] 100°C"},
                                     {"Hc25", "Hc [A/m] 25°C"},
                                     {"Hc100", "Hc [A/m] 100°C"},
                                     {"Tc", "Tc [°C] >"},
                                     {"fmin", "Optimum frequency range fmin [kHz]"},
                                     {"fmax", "Optimum frequency range fmax [kHz]"},
                                     {"tandmuei", "tan δ / µi at fmax [10E-6]"},
                                     {"hb", "ηb [10E-6 / mT]"},
                                     {"af", "αf [10E-6 / K]"},
                                     {"Dichte", "Density [kg / m3]"},
                                     {"dcresist", "DC resistance [Ω / m]"},
                                     {"Pv", "Pv (f, B, T) [kW / m3]"}};
  for (const auto& f : materialFields) {
    QLineEdit* edit = ReadOnlyField(QString::fromLatin1(f[0]), gbMaterial);
    materialForm->addRow(QString::fromUtf8(f[1]), edit);
    materialFields_ << edit;
  }
  materialLayout->addWidget(gbMaterial);
  materialLayout->addStretch();
  auto* materialPageLayout = new QVBoxLayout(materialPage);
  materialPageLayout->setContentsMargins(0, 0, 0, 0);
  materialPageLayout->addWidget(gb::widgets::ScrollPage(materialLayout, materialPage));
  pgcData_->addTab(materialPage, QStringLiteral("Material specifications"));
  pgcData_->setTabVisible(1, false);

  connect(form_.Dm().adsCoreHeadList(), &gb::data::TStandingList::CurrentRowChanged, this,
          &TDataOverviewPage::ShowCoreType);
  using gb::widgets::Guarded;
  connect(copy, &QAction::triggered, this, Guarded([this] { CopyCoreData(); }));
  connect(refresh, &QAction::triggered, this, Guarded([this] { RefreshUserData(); }));
  connect(exportAction, &QAction::triggered, this, Guarded([this] { ExportUserCoreData(); }));
  connect(navActions[0], &QAction::triggered, this, [this] { grid_->selectRow(0); });
  connect(navActions[1], &QAction::triggered, this, [this] { grid_->selectRow(adsUserData_->rowCount() - 1); });
  connect(navActions[2], &QAction::triggered, this, Guarded([this] { InsertUserCore(); }));
  connect(navActions[3], &QAction::triggered, this, Guarded([this] { DeleteUserCore(); }));
  connect(navActions[4], &QAction::triggered, this, Guarded([this] { PostUserData(); }));
  connect(navActions[5], &QAction::triggered, this, Guarded([this] { CancelUserData(); }));
  ShowCoreType();
}

QModelIndex TDataOverviewPage::GridIndex(int row, const QString& field) const {
  return shownUserData_->mapFromSource(adsUserData_->index(row, adsUserData_->record().indexOf(field)));
}

void TDataOverviewPage::ShowCoreType() {
  const gb::calc::TRow row = form_.SelectedCoreType();
  for (QLineEdit* edit : coreFields_) edit->setText(row.Text(edit->objectName()));
}

void TDataOverviewPage::InvisibleMaterialControls(const gb::calc::TRow& material) {
  for (QLineEdit* edit : materialFields_) {
    const QString text = material.Text(edit->objectName());
    edit->setText(text);
    edit->setVisible(text != QLatin1String("0"));
  }
}

void TDataOverviewPage::CopyCoreData() {
  gb::widgets::BusyCursor busy;
  const gb::calc::TRow type = form_.SelectedCoreType();
  if (type.IsEmpty()) return;
  QString error;
  const auto key = form_.Dm().CreateUserCore(type.Number(QStringLiteral("N")), edtCoreCount_->value(), &error);
  if (!key) {
    // The cause ("database is locked") tells the user what to do; the grid
    // and the count keep what was typed.
    gb::widgets::ShowWarning(QStringLiteral("The user core could not be created!") + QLatin1Char('\n') + error, this);
    return;
  }
  RefreshUserData();
}

void TDataOverviewPage::RefreshUserData(bool onlyIfChanged) {
  gb::widgets::BusyCursor busy;
  form_.Dm().AttachMadeUserDatabase();  // another program may have saved the first user core
  // A grid that cannot be read says why (a damaged or locked catalogue goes
  // to the program-wide error handler).
  adsUserData_->Reload();
  RefreshCoreLists(form_.Dm(), onlyIfChanged);
}

void TDataOverviewPage::RefreshCoreLists(gb::data::TDm& dm, bool onlyIfChanged) {
  dm.AttachMadeUserDatabase();
  if (onlyIfChanged && !dm.ListsMayLackUserChanges()) return;
  gb::data::TStandingList& head = *dm.adsCoreHeadList();
  if (head.IsOpen()) {
    const QVariant key = head.FieldByName(QStringLiteral("N"));
    head.RefreshTail();  // only user cores change
    if (key.isValid()) head.Locate(QStringLiteral("N"), key);
  }
  try {
    gb::data::TStandingList& variants = *dm.adsCoreList();
    if (variants.IsOpen()) {
      variants.RefreshTail();
      variants.First();
    }
  } catch (const gb::data::DataError&) {
    // the variant list keeps its rows; nothing to report
  }
  dm.ListsRead();
}

void TDataOverviewPage::InsertUserCore() {
  // A new row is a user core shown in the core lists.  Its key, and its name
  // when the user leaves it empty, are given when it is posted, inside the
  // write transaction: another program on the same catalogue may post first.
  QSqlRecord record = adsUserData_->record();
  record.setValue(QStringLiteral("CORE_SOURCE_ID"), 2);
  for (const char* flag : {"Lp", "Loch", "RthAnzeige"}) record.setValue(QString::fromLatin1(flag), 0);
  record.setValue(QStringLiteral("Anzeige"), 1);
  adsUserData_->insertRecord(-1, record);
  grid_->selectRow(adsUserData_->rowCount() - 1);
}

void TDataOverviewPage::DeleteUserCore() {
  const QModelIndex current = shownUserData_->mapToSource(grid_->currentIndex());
  if (!current.isValid()) return;
  const int nameColumn = adsUserData_->record().indexOf(QStringLiteral("Kerntyp"));
  const QString name = adsUserData_->data(adsUserData_->index(current.row(), nameColumn)).toString();
  if (!gb::widgets::Confirm(QStringLiteral("Delete the user core \"%1\"?").arg(name), this)) return;
  adsUserData_->removeRow(current.row());
  PostUserData();
}

bool TDataOverviewPage::PostUserData() {
  // On failure the edits stay in the grid, to be posted again or cancelled.
  if (const QString error = gb::data::PostUserCores(form_.Dm(), *adsUserData_); !error.isEmpty()) {
    gb::widgets::ShowWarning(QStringLiteral("The change was not saved: %1").arg(error), this);
    return false;
  }
  RefreshUserData();
  return true;
}

void TDataOverviewPage::CancelUserData() { adsUserData_->revertAll(); }

void TDataOverviewPage::ExportUserCoreData() {
  if (adsUserData_->rowCount() == 0) return;
  // The sheet may go into an existing workbook; ExportTableToXls asks what to do with it.
  const QString chosen =
      gb::widgets::AskSaveFileName(this, gb::charts::ExportFilter(gb::charts::kExportXls), /*confirmOverwrite=*/false);
  if (chosen.isEmpty()) return;
  gb::widgets::BusyCursor busy;
  // The grid as it shows: its visible columns in their order, with their
  // headers (a column without header text is named by its field).
  QStringList headers;
  std::vector<int> columns;
  const QHeaderView* header = grid_->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int shownColumn = header->logicalIndex(visual);
    if (grid_->isColumnHidden(shownColumn)) continue;
    const int c = shownColumns_.value(shownColumn, -1);
    if (c < 0) continue;
    QString text = adsUserData_->headerData(c, Qt::Horizontal).toString();
    if (text.isEmpty()) text = adsUserData_->record().fieldName(c);
    headers << text;
    columns.push_back(c);
  }
  std::vector<std::vector<gb::charts::TCell>> rows;
  for (int r = 0; r < adsUserData_->rowCount(); ++r) {
    std::vector<gb::charts::TCell> row;
    for (int c : columns) {
      const QVariant value = adsUserData_->data(adsUserData_->index(r, c));
      if (value.typeId() == QMetaType::Double)
        row.push_back(gb::charts::NumberCell(value.toDouble(), gb::charts::TNumberFormat::Float));
      else
        row.push_back(gb::charts::CellFromVariant(value));
    }
    rows.push_back(std::move(row));
  }
  gb::charts::ExportTableToXls(this, chosen, kUserCoreSheet, headers, rows);
}

}  // namespace gb::corewin
