// Client-side filters on the standing lists, in the small expression language
// the windows use:  anzeige = true,  Kerntyp = 'E 20' and Lp = false,
// (anzeige = true) and Kerntyp LIKE 'R%' and not Kerntyp LIKE 'RM%',
// NAME = 'KX2' OR NAME = 'KX3',  Aktuell = true and dT > 0.
//
// Grammar (keywords and field names in any letter case):
//   expr    := and { OR and }
//   and     := unary { AND unary }
//   unary   := NOT unary | '(' expr ')' | field op literal
//   op      := = | <> | < | > | <= | >= | LIKE
//   literal := number | 'text' ('' inside for a quote) | TRUE | FALSE
// LIKE takes % for any run of characters and _ for one, ignoring letter case.
// A comparison with an empty (NULL) field is false.
//
// The filter is parsed once, against the list's field names, and evaluated on
// the rows already read; it never reaches SQL.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace gb::data {

class FilterExpression {
 public:
  // Parses `text` for rows with the given fields; throws DataError with a
  // message naming the fault.  An empty or blank text accepts every row.
  FilterExpression(const QString& text, const QStringList& fieldNames);
  ~FilterExpression();
  FilterExpression(FilterExpression&&) noexcept;
  FilterExpression& operator=(FilterExpression&&) noexcept;

  bool Accepts(const std::vector<QVariant>& row) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
};

}  // namespace gb::data
