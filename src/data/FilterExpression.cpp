#include "FilterExpression.h"

#include <QRegularExpression>

#include "DataErrors.h"

namespace gb::data {

struct FilterExpression::Node {
  enum class Kind { Or, And, Not, Compare, True } kind = Kind::True;
  enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like } op = Op::Eq;
  std::unique_ptr<Node> left, right;
  int field = -1;
  QVariant literal;  // double or QString
  QRegularExpression like;
};

namespace {

using Node = FilterExpression::Node;

struct Token {
  enum class Type { Ident, Number, Text, Op, LParen, RParen, End } type = Type::End;
  QString text;
  double number = 0.0;
};

std::vector<Token> Tokenize(const QString& s) {
  std::vector<Token> tokens;
  int i = 0;
  const int n = static_cast<int>(s.size());
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) { ++i; continue; }
    if (c == '(' || c == ')') {
      tokens.push_back({c == '(' ? Token::Type::LParen : Token::Type::RParen, QString(c), 0});
      ++i;
    } else if (c == '\'') {
      QString text;
      ++i;
      bool closed = false;
      while (i < n) {
        if (s[i] == '\'') {
          if (i + 1 < n && s[i + 1] == '\'') { text += '\''; i += 2; continue; }
          closed = true;
          ++i;
          break;
        }
        text += s[i++];
      }
      if (!closed) throw DataError(QStringLiteral("Filter: unterminated text in \"%1\"").arg(s));
      tokens.push_back({Token::Type::Text, text, 0});
    } else if (c == '=' || c == '<' || c == '>') {
      QString op(c);
      if (i + 1 < n && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[++i];
      ++i;
      tokens.push_back({Token::Type::Op, op, 0});
    } else if (c.isDigit() || ((c == '-' || c == '.') && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == '.'))) {
      int j = i + 1;
      while (j < n && (s[j].isDigit() || s[j] == '.' || s[j] == 'e' || s[j] == 'E' ||
                       ((s[j] == '-' || s[j] == '+') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
        ++j;
      bool ok = false;
      const double v = s.mid(i, j - i).toDouble(&ok);
      if (!ok) throw DataError(QStringLiteral("Filter: bad number \"%1\"").arg(s.mid(i, j - i)));
      tokens.push_back({Token::Type::Number, s.mid(i, j - i), v});
      i = j;
    } else if (c.isLetter() || c == '_') {
      int j = i + 1;
      while (j < n && (s[j].isLetterOrNumber() || s[j] == '_')) ++j;
      tokens.push_back({Token::Type::Ident, s.mid(i, j - i), 0});
      i = j;
    } else {
      throw DataError(QStringLiteral("Filter: unexpected \"%1\" in \"%2\"").arg(c).arg(s));
    }
  }
  tokens.push_back({Token::Type::End, QString(), 0});
  return tokens;
}

QRegularExpression LikePattern(const QString& pattern) {
  QString rx = QStringLiteral("\\A");
  for (const QChar c : pattern) {
    if (c == '%') rx += QStringLiteral(".*");
    else if (c == '_') rx += '.';
    else rx += QRegularExpression::escape(QString(c));
  }
  rx += QStringLiteral("\\z");
  return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
}

class Parser {
 public:
  Parser(const QString& text, const QStringList& fields) : text_(text), fields_(fields), tokens_(Tokenize(text)) {}

  std::unique_ptr<Node> Parse() {
    auto node = ParseOr();
    if (Peek().type != Token::Type::End) Fail(QStringLiteral("unexpected \"%1\"").arg(Peek().text));
    return node;
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  const Token& Take() { return tokens_[pos_++]; }
  bool IsKeyword(const char* word) const {
    return Peek().type == Token::Type::Ident && Peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  [[noreturn]] void Fail(const QString& what) const {
    throw DataError(QStringLiteral("Filter \"%1\": %2").arg(text_, what));
  }

  std::unique_ptr<Node> Binary(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->left = std::move(l);
    node->right = std::move(r);
    return node;
  }

  std::unique_ptr<Node> ParseOr() {
    auto node = ParseAnd();
    while (IsKeyword("or")) {
      Take();
      node = Binary(Node::Kind::Or, std::move(node), ParseAnd());
    }
    return node;
  }

  std::unique_ptr<Node> ParseAnd() {
    auto node = ParseUnary();
    while (IsKeyword("and")) {
      Take();
      node = Binary(Node::Kind::And, std::move(node), ParseUnary());
    }
    return node;
  }

  std::unique_ptr<Node> ParseUnary() {
    if (IsKeyword("not")) {
      Take();
      return Binary(Node::Kind::Not, ParseUnary(), nullptr);
    }
    if (Peek().type == Token::Type::LParen) {
      Take();
      auto node = ParseOr();
      if (Take().type != Token::Type::RParen) Fail(QStringLiteral("missing \")\""));
      return node;
    }
    return ParseComparison();
  }

  std::unique_ptr<Node> ParseComparison() {
    const Token fieldToken = Take();
    if (fieldToken.type != Token::Type::Ident) Fail(QStringLiteral("a field name is expected"));
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::Compare;
    for (int i = 0; i < fields_.size(); ++i)
      if (fields_[i].compare(fieldToken.text, Qt::CaseInsensitive) == 0) { node->field = i; break; }
    if (node->field < 0) Fail(QStringLiteral("no field \"%1\"").arg(fieldToken.text));

    const Token opToken = Take();
    if (opToken.type == Token::Type::Ident && opToken.text.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0) {
      node->op = Node::Op::Like;
    } else if (opToken.type == Token::Type::Op) {
      static const std::pair<const char*, Node::Op> ops[] = {{"=", Node::Op::Eq},  {"<>", Node::Op::Ne},
                                                             {"<", Node::Op::Lt},  {">", Node::Op::Gt},
                                                             {"<=", Node::Op::Le}, {">=", Node::Op::Ge}};
      bool found = false;
      for (const auto& [text, op] : ops)
        if (opToken.text == QLatin1String(text)) { node->op = op; found = true; }
      if (!found) Fail(QStringLiteral("unknown operator \"%1\"").arg(opToken.text));
    } else {
      Fail(QStringLiteral("an operator is expected after \"%1\"").arg(fieldToken.text));
    }

    const Token value = Take();
    if (value.type == Token::Type::Number) node->literal = value.number;
    else if (value.type == Token::Type::Text) node->literal = value.text;
    else if (value.type == Token::Type::Ident && value.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
      node->literal = 1.0;
    else if (value.type == Token::Type::Ident && value.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
      node->literal = 0.0;
    else Fail(QStringLiteral("a value is expected after \"%1\"").arg(opToken.text));

    if (node->op == Node::Op::Like) {
      if (value.type != Token::Type::Text) Fail(QStringLiteral("LIKE takes a quoted pattern"));
      node->like = LikePattern(value.text);
    }
    return node;
  }

  QString text_;
  QStringList fields_;
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

template <typename T>
bool Compare(Node::Op op, const T& a, const T& b) {
  switch (op) {
    case Node::Op::Eq: return a == b;
    case Node::Op::Ne: return a != b;
    case Node::Op::Lt: return a < b;
    case Node::Op::Gt: return a > b;
    case Node::Op::Le: return a <= b;
    case Node::Op::Ge: return a >= b;
    case Node::Op::Like: return false;
  }
  return false;
}

bool Evaluate(const Node& node, const std::vector<QVariant>& row) {
  switch (node.kind) {
    case Node::Kind::True: return true;
    case Node::Kind::Or: return Evaluate(*node.left, row) || Evaluate(*node.right, row);
    case Node::Kind::And: return Evaluate(*node.left, row) && Evaluate(*node.right, row);
    case Node::Kind::Not: return !Evaluate(*node.left, row);
    case Node::Kind::Compare: break;
  }
  const QVariant& value = row[static_cast<std::size_t>(node.field)];
  if (value.isNull()) return false;
  if (node.op == Node::Op::Like) return node.like.match(value.toString()).hasMatch();
  if (node.literal.typeId() == QMetaType::Double) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok && Compare(node.op, v, node.literal.toDouble());
  }
  return Compare(node.op, value.toString(), node.literal.toString());
}

}  // namespace

FilterExpression::FilterExpression(const QString& text, const QStringList& fieldNames) {
  if (text.trimmed().isEmpty()) {
    root_ = std::make_unique<Node>();
  } else {
    root_ = Parser(text, fieldNames).Parse();
  }
}

FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

bool FilterExpression::Accepts(const std::vector<QVariant>& row) const { return Evaluate(*root_, row); }

}  // namespace gb::data
