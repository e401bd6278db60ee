#include "PageFilters.h"

#include <QStringList>

namespace gb::calc {

QString QuotedFilterText(const QString& text) {
  return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString CoreTypeFilter(int page) {
  switch (page) {
    case 3: return kThermalResistanceFilter;
    case 7: return QString();
    case 8:
      return QStringLiteral("(") + kDisplayFilter + QStringLiteral(") and Kerntyp LIKE ") + QuotedFilterText("R%") +
             QStringLiteral(" and not Kerntyp LIKE ") + QuotedFilterText("RM%");
    default: return kDisplayFilter;
  }
}

QString MaterialFilter(int page) {
  switch (page) {
    case 3: return QStringLiteral("Aktuell = true and dT > 0");
    case 4: return QStringLiteral("Aktuell = true and mua = true");
    case 6: return QString();
    case 7: {
      QStringList parts;
      for (const char* grade : {"KX2", "KX3", "KX4", "KX5", "KX6"})
        parts << QStringLiteral("NAME = ") + QuotedFilterText(QString::fromLatin1(grade));
      // and the user's own materials with a loss table
      parts << QStringLiteral("UserMaterial = 1 and Leistung = true");
      return parts.join(QStringLiteral(" OR "));
    }
    default: return QStringLiteral("Aktuell = true");
  }
}

QString CoreVariantFilter(const QString& kerntyp, bool lowProfile, bool withHole, int page) {
  QString filter = QStringLiteral("Kerntyp = ") + QuotedFilterText(kerntyp);
  if (lowProfile || withHole) {
    filter += lowProfile ? QStringLiteral(" and Lp = true") : QStringLiteral(" and Lp = false");
    filter += withHole ? QStringLiteral(" and Loch = true") : QStringLiteral(" and Loch = false");
  } else {
    filter += QStringLiteral(" and ") + (page == 3 ? kThermalResistanceFilter : kDisplayFilter);
  }
  return filter;
}

}  // namespace gb::calc
