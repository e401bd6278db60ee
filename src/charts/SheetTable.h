// A plain table of cells as the workbook writers take it: one sheet, row 0
// usually the header.  The chart table and the grid exports are built into
// this form, so the file writers know nothing about charts or grids.
#pragma once

#include <QString>
#include <algorithm>
#include <stdexcept>
#include <variant>
#include <vector>

namespace gb::charts {

// A failure of an export: a file that cannot be written, a file that is not
// a workbook, a table the file format cannot hold.  The message names the
// file and the reason in the user's terms.
class ExportError : public std::runtime_error {
 public:
  explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromStdString(what()); }
};

// How a number cell is shown.  The value itself is always stored in full.
enum class TNumberFormat {
  General,   // the spreadsheet's own general form
  Integer,   // "#,###,##0"
  Float,     // "#,###,##0.00"
  Date,      // a day number, shown dd/mm/yyyy
  DateTime,  // a day number with time, shown dd/mm/yyyy h:mm
  Time,      // a fraction of a day, shown h:mm:ss
};

struct TNumberCell {
  double value = 0.0;
  TNumberFormat format = TNumberFormat::General;
};

// Empty, a number or a text.
using TCell = std::variant<std::monostate, TNumberCell, QString>;

inline TCell NumberCell(double value, TNumberFormat format = TNumberFormat::General) {
  return TNumberCell{value, format};
}

struct TSheet {
  QString name;
  std::vector<std::vector<TCell>> rows;  // rows may differ in length
  QString footer;                        // page footer where the format has one ("" = none)

  int ColumnCount() const {
    std::size_t n = 0;
    for (const auto& row : rows) n = std::max(n, row.size());
    return static_cast<int>(n);
  }
};

}  // namespace gb::charts
