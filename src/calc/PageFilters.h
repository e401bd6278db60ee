// The catalogue filters each page of the core window puts on the core-type,
// core-variant and material lists.  The CLI's --page uses the same ones.
#pragma once

#include <QString>

namespace gb::calc {

inline constexpr int kCorePageCount = 9;

inline const QString kDisplayFilter = QStringLiteral("anzeige = true");
inline const QString kThermalResistanceFilter = QStringLiteral("RthAnzeige = true");

// Filter of the core-type list on `page`; empty text = leave unchanged.
QString CoreTypeFilter(int page);
// Filter of the material list on `page`; empty text = leave unchanged.
QString MaterialFilter(int page);
// The variants of `kerntyp`: by the two check boxes when either is checked,
// else the displayed variant (page 3: the one with a thermal resistance).
QString CoreVariantFilter(const QString& kerntyp, bool lowProfile, bool withHole, int page);
// A text as a quoted literal of the filter language ('' for a quote inside).
QString QuotedFilterText(const QString& text);

}  // namespace gb::calc
