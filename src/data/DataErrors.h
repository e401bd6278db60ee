#pragma once

#include <QString>
#include <stdexcept>

namespace gb::data {

// A failure of the catalogue store; the message is the storage layer's own.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromStdString(what()); }
};

// A curve or property the catalogue has no data for (typically a material
// without a column in a curve table).  Shown to the user as it stands.
class NoDataError : public DataError {
 public:
  NoDataError() : DataError(Text()) {}
  static QString Text() { return QStringLiteral("No data for this selection!"); }
};

// The catalogue could not be opened at start-up; the program ends after
// showing the message.
class CatalogueOpenError : public DataError {
 public:
  using DataError::DataError;
};

}  // namespace gb::data
