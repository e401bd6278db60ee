// What the material commands of the CLI share: the material picked by name
// from a page's list, and curves as JSON or CSV.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "calc/Curve.h"
#include "calc/Warning.h"

namespace gb::data {
class TDataSet;
}

namespace gb::cli {

struct PickedMaterial {
  QString name;
  int N = 0;
};
// The material called `name` (exact letter case) in `list` (N, Name rows);
// refused when it is not there, naming `what` the list holds.
PickedMaterial PickMaterial(const gb::data::TDataSet& list, const QString& name, const QString& what);

QJsonValue CurveJson(const gb::calc::TCurve& curve, const QString& x, const QString& y);
QByteArray CurveCsv(const gb::calc::TCurve& curve, const QString& x, const QString& y);
QJsonArray WarningsJson(const gb::calc::TWarnings& warnings);

}  // namespace gb::cli
