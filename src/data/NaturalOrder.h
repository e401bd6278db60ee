// Natural order of names as an engineer reads them: numbers inside a name
// compare by value (EP 7 before EP 10, KX2 before KX10, R 10/6/4 before
// R 12.5/7.5/5), letters without regard to case.
#pragma once

#include <QSqlDatabase>
#include <QStringView>

namespace gb::data {

// < 0, 0 or > 0.  Names equal but for letter case (or for the way a number
// is written, 7 and 07) still get a fixed order, so the order is total.
int NaturalCompare(QStringView a, QStringView b);

// Name of the SQL collation that sorts this way ("order by name collate natural_order").
inline constexpr const char* kNaturalCollation = "natural_order";

// Makes the collation known to an open SQLite connection; false when the
// connection is not SQLite.
bool RegisterNaturalCollation(const QSqlDatabase& db);

}  // namespace gb::data
