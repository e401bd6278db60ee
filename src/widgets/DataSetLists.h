// Filling drop-down lists from catalogue rows.  Part of the child windows'
// library (it reads the catalogue store's rows); the items and the key of
// the selected item are in ControlHelpers.h.
#pragma once

#include <QString>

#include "ControlHelpers.h"

class QComboBox;

namespace gb::data {
class TDataSet;
}

namespace gb::widgets {

// Fills PopStrings with one item per row of DataSet.  DescrField names the
// field shown, or two fields "First;Second" shown as "first - second".
// With IDField empty or "{No ID}" no key is attached; otherwise the field's
// integer value is attached, and rows whose key is -1 are left out.  A field
// the rows lack, or a key that is not an integer, throws DataError.
// (The rows are held in memory, so there is no open or closed state to
// remember.)
void PopulateStrings(TStringItems& PopStrings, const gb::data::TDataSet& DataSet, const QString& DescrField,
                     const QString& IDField);

// PopulateStrings into a drop-down's items.  Afterwards nothing is selected,
// and the filling emits no signals.
void PopulateCombo(QComboBox* Combo, const gb::data::TDataSet& DataSet, const QString& DescrField,
                   const QString& IDField);

}  // namespace gb::widgets
