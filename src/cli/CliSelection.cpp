/*
 * Argument handling and the core/material selection shared by the calculation commands. Options
 * parses a command's arguments once into valued options, flags and positional words, which the
 * command then reads through Text, Flag and Number. RefuseInput maps the calculation unit's first
 * refusal back to the option behind it, using the ranges given to SetRanges. SelectOnPage filters
 * the catalogue's standing lists in place, so they stay filtered and located on the chosen core
 * and material after it returns. Argument and selection errors are thrown as Refused.
 */
#include "CliSelection.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <iterator>

#include "calc/PageFilters.h"
#include "data/TDm.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

QByteArray JsonText(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Indented); }

QJsonValue JsonNumber(const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

int TransformerConverterItem(const QString& name) {
  // The comparison is exact and case-sensitive; the returned index is the item ptrans stores in
  // its inputs.
  for (int i = 0; i < int(std::size(kTransformerConverterNames)); ++i)
    if (name == QLatin1String(kTransformerConverterNames[i])) return i;
  return -1;
}

QString Excerpt(const QString& text) {
  constexpr int kLongest = 40;
  // For example, a 45-character text keeps its first 40 characters (39 if the 40th is a high
  // surrogate) and gains '...'. A text of 40 characters or fewer is only cleaned.
  const bool cut = text.size() > kLongest;
  QString piece = text.left(kLongest);
  // A surrogate pair cut in two would be no character at all.
  if (cut && !piece.isEmpty() && piece.back().isHighSurrogate()) piece.chop(1);
  for (QChar& c : piece) {
    const auto category = c.category();
    if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph)
      c = QLatin1Char('?');
  }
  return cut ? piece + QStringLiteral("...") : piece;
}

Options::Options(const QString& command, const QStringList& args, const QStringList& valued, const QStringList& flags,
                 int words)
    : command_(command) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (!arg.startsWith(QLatin1String("--"))) {
      // A lone '-' is not an option and counts as a positional word, while a standalone word such
      // as '-x' is refused.
      if (arg.size() > 1 && arg.startsWith(QLatin1Char('-')))
        throw Refused(QStringLiteral("%1: unknown option '%2' (options begin with --, see %1 --help)")
                          .arg(command_, Excerpt(arg)));
      if (positional_.size() >= words)
        throw Refused(words == 0 ? QStringLiteral("%1: unexpected word '%2' (see %1 --help)").arg(command_, Excerpt(arg))
                                 : QStringLiteral("%1: too many words, '%2' is one too many (quote names with blanks)")
                                       .arg(command_, Excerpt(arg)));
      positional_ << arg;
      continue;
    }
    QString name = arg.mid(2);
    QString value;
    bool inlineValue = false;
    // '--name=value' splits at the first '=', so the value may itself contain '=', and '--name='
    // gives an empty value.
    if (const int eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
      value = name.mid(eq + 1);
      name = name.left(eq);
      inlineValue = true;
    }
    // Checked before storing, so the second occurrence is refused whichever form each one used.
    if ((flags.contains(name) || valued.contains(name)) && Has(name))
      throw Refused(QStringLiteral("%1: --%2 is given more than once").arg(command_, name));
    // A flag written with '=' is not taken as a flag; unless the name is also valued, it falls
    // through to the unknown-option refusal.
    if (flags.contains(name) && !inlineValue) {
      flags_ << name;
    } else if (valued.contains(name)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw Refused(QStringLiteral("%1: --%2 needs a value").arg(command_, name));
        // The next argument is taken as the value even when it begins with '--', so '--material
        // --csv' sets material to '--csv'.
        value = args[++i];
      }
      values_[name] = value;
    } else {
      throw Refused(QStringLiteral("%1: unknown option --%2 (see %1 --help)").arg(command_, Excerpt(name)));
    }
  }
}

QString Options::Text(const QString& name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? QString() : it->second;
}

namespace {

// A number as the boxes write it that a double cannot hold: its magnitude
// overflows (1e999) or vanishes below the smallest double (1e-400).
bool BeyondDouble(const QString& text) {
  // Accepts ',' or '.' as the decimal separator (only the first comma is replaced), and otherwise
  // only plain decimal syntax with an optional exponent.
  QString plain = text.trimmed();
  if (const qsizetype comma = plain.indexOf(QLatin1Char(',')); comma >= 0) plain[comma] = QLatin1Char('.');
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  return number.match(plain).hasMatch();
}

}  // namespace

std::optional<double> Options::Number(const QString& name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  double value = 0;
  if (!gb::magnetics::TryParseNumber(it->second.toStdString(), value)) {
    // TryParseNumber failed but the text is well-formed, so the failure is taken to be a magnitude
    // beyond a double. When ranges_ holds the option, its range is appended; if several entries
    // match, the last one wins.
    if (BeyondDouble(it->second)) {
      const gb::calc::TInputRange* range = nullptr;
      for (const gb::calc::TInputRange* r : ranges_)
        if (name == QLatin1String(r->option)) range = r;
      throw Refused(QStringLiteral("%1: --%2: '%3' is out of range%4")
                        .arg(command_, name, Excerpt(it->second),
                             range ? QStringLiteral(" (accepted: %1)").arg(gb::calc::RangeText(*range)) : QString()));
    }
    throw Refused(QStringLiteral("%1: --%2: '%3' is not a number").arg(command_, name, Excerpt(it->second)));
  }
  return value;
}

void Options::RefuseInput(const gb::calc::TWarnings& refused) const {
  if (refused.empty()) return;
  const gb::calc::TWarning& w = refused.front();
  // Only the first refusal is reported. If the focused box has no range entry, the unit's text is
  // printed as it is.
  const gb::calc::TInputRange* range = gb::calc::RangeOfBox(ranges_, w.focus);
  if (!range) throw Refused(QStringLiteral("%1: %2").arg(command_, w.text));
  const QString option = QString::fromLatin1(range->option);
  // A refused value that came from a default rather than a typed option is marked, as in '--dtcu
  // (default): ...'.
  const QString typed = Has(option) ? QLatin1Char(' ') + Excerpt(Text(option)) : QStringLiteral(" (default)");
  const QString accepted = gb::calc::RangeText(*range);
  // The window's second line names its box; here the option's range is said instead.
  const QString text = w.text.section(QLatin1Char('\n'), 0, 0);
  throw Refused(QStringLiteral("%1: --%2%3: %4%5")
                    .arg(command_, option, typed, text,
                         text.contains(accepted) ? QString() : QStringLiteral(" (--%1 accepts %2)").arg(option, accepted)));
}

double Options::Number(const QString& name, double fallback) const { return Number(name).value_or(fallback); }

Selection SelectOnPage(gb::data::TDm& dm, int page, const QString& coreName, bool lowProfile, bool withHole,
                       const QString& materialName) {
  Selection sel;
  gb::data::TStandingList& head = *dm.adsCoreHeadList();
  gb::data::TStandingList& variants = *dm.adsCoreList();
  gb::data::TStandingList& materials = *dm.adsMaterialList();
  if (!head.IsOpen() || !variants.IsOpen() || !materials.IsOpen())
    throw Refused(QStringLiteral("the catalogue's core and material lists are not open"));

  // An empty page filter leaves the list as it is, as on the window.
  if (const QString f = gb::calc::CoreTypeFilter(page); !f.isEmpty()) head.ApplyFilter(f);
  if (const QString f = gb::calc::MaterialFilter(page); !f.isEmpty()) materials.ApplyFilter(f);

  // Empty names are checked only after filtering, so the lists stay filtered even when the call is
  // refused here.
  if (coreName.isEmpty()) throw Refused(QStringLiteral("no core given (--core NAME)"));
  if (!head.Locate(QStringLiteral("Kerntyp"), QVariant(coreName)))
    throw Refused(QStringLiteral("unknown core '%1' (the page lists: see 'cores --page %2')").arg(Excerpt(coreName), QString::number(page)));
  if (materialName.isEmpty()) throw Refused(QStringLiteral("no material given (--material NAME)"));
  if (!materials.Locate(QStringLiteral("Name"), QVariant(materialName)))
    throw Refused(
        QStringLiteral("unknown material '%1' (the page lists: see 'materials --page %2')").arg(Excerpt(materialName), QString::number(page)));

  // The variants the type offers, as the check boxes would show them.
  const gb::data::TDataSet offered = dm.adsGetCoreData(coreName);
  bool hasLowProfile = false, hasHole = false;
  for (int r = 0; r < offered.RowCount(); ++r) {
    hasLowProfile = hasLowProfile || offered.Value(r, QStringLiteral("Lp")).toBool();
    hasHole = hasHole || offered.Value(r, QStringLiteral("Loch")).toBool();
  }
  if (lowProfile && !hasLowProfile) throw Refused(QStringLiteral("core '%1' has no low-profile variant").arg(Excerpt(coreName)));
  if (withHole && !hasHole) throw Refused(QStringLiteral("core '%1' has no variant with a centre hole").arg(Excerpt(coreName)));

  // Each flag passing above does not guarantee a row with both. The combined filter, which also
  // takes the page, can still leave nothing; that case is refused below.
  variants.ApplyFilter(gb::calc::CoreVariantFilter(coreName, lowProfile, withHole, page));
  if (variants.IsEmpty())
    throw Refused(QStringLiteral("core '%1' has no such variant (low profile: %2, with hole: %3)")
                      .arg(Excerpt(coreName), lowProfile ? "yes" : "no", withHole ? "yes" : "no"));

  sel.kerntyp = coreName;
  sel.lowProfile = lowProfile;
  sel.withHole = withHole;
  // The rows are taken from the variant and material lists as filtered and located above, so this
  // step must come last.
  sel.core = gb::calc::TRow::FromList(variants);
  sel.material = gb::calc::TRow::FromList(materials);
  return sel;
}

}  // namespace gb::cli
