#include "AdviserSummary.h"

#include <QLocale>
#include <QStringList>

namespace gb::advwin {

QString AdviserSummary(const gb::calc::TAdviserInputs& in, const gb::calc::TAdviserResults& results, int done) {
  const QLocale locale;
  const auto n = [&locale](int v) { return locale.toString(v); };
  if (results.candidates == 0)
    return QStringLiteral("No core type and grade pass the filters: widen the core families, the grades or the "
                          "largest Ve.");
  QStringList failed;
  for (std::size_t t = 0; t < results.failures.size(); ++t)
    if (results.failures[t] > 0)
      failed << QStringLiteral("%1 %2").arg(n(results.failures[t]), gb::calc::AdviserTestText(in, int(t)));
  const QString reasons = failed.join(QStringLiteral(", "));

  QString text;
  if (results.cancelled) {
    text = QStringLiteral("Cancelled after %1 of %2 candidates: ").arg(n(done), n(results.candidates));
    text += results.feasible > 0 ? QStringLiteral("%1 meet the requirement so far").arg(n(results.feasible))
                                 : QStringLiteral("none meets the requirement so far");
    if (!reasons.isEmpty()) text += QStringLiteral("; ") + reasons;
    return text + QLatin1Char('.');
  }
  if (results.feasible == 0) return QStringLiteral("All %1 candidates fail: %2.").arg(n(results.candidates), reasons);
  text = QStringLiteral("%1 of %2 candidates meet the requirement").arg(n(results.feasible), n(results.candidates));
  if (!reasons.isEmpty()) text += QStringLiteral("; ") + reasons;
  text += QLatin1Char('.');
  if (in.filters.top && results.feasible > *in.filters.top)
    text += QStringLiteral(" The first %1 are listed.").arg(n(*in.filters.top));
  return text;
}

}  // namespace gb::advwin
