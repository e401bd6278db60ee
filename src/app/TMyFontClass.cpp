#include "TMyFontClass.h"

#include <QMdiSubWindow>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "IniFile.h"

namespace gb::app {

namespace {

constexpr unsigned kFamilyBits = QFont::FamilyResolved | QFont::FamiliesResolved;

bool IsExactlyBold(const QFont& font) {
  return font.bold() && !font.italic() && !font.underline() && !font.strikeOut();
}

// Windows met among the children (dialogs, MDI children) get the font when
// they are activated themselves.
bool IsOwnWindow(const QWidget* widget) { return widget->isWindow() || qobject_cast<const QMdiSubWindow*>(widget); }

void AdjustChildren(QWidget* container, int size) {
  for (QObject* object : container->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || IsOwnWindow(child)) continue;
    // A control without a font of its own takes the window's as it is.
    if (child->testAttribute(Qt::WA_SetFont)) AdjustControlFont(child, size);
    AdjustChildren(child, size);
  }
}

}  // namespace

std::optional<QColor> ColorFromPlatformValue(int value) {
  const auto bits = static_cast<unsigned>(value);
  if ((bits & 0xFF000000u) != 0) return std::nullopt;
  return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                static_cast<int>((bits >> 16) & 0xFFu));
}

void AdjustControlFont(QWidget* control, int size) {
  const QFont current = control->font();
  if (current.pointSize() >= TMyFontClass::kMaxFontSize) return;
  const bool bold = IsExactlyBold(current);
  QFont font = current;
  font.setPointSize(size);
  if (bold) font.setBold(true);
  // Size and style become the control's own; the family keeps following the
  // window unless the control has a family of its own, so a new font name
  // reaches every control, not only those that never had their size set.
  const QWidget* parent = control->parentWidget();
  const bool ownFamily = parent && parent->font().family() != current.family();
  if (!ownFamily) font.setResolveMask(font.resolveMask() & ~kFamilyBits);
  control->setFont(font);
}

TMyFontClass::TMyFontClass(const QString& PathToIniFile)
    : FApplicationFont(DefaultName(), kDefaultSize), FPathToIniFile(PathToIniFile) {
  LoadFont();
}

void TMyFontClass::LoadFont() {
  if (FPathToIniFile.isEmpty()) return;
  const IniFile ini(FPathToIniFile);
  const QString name = ini.ReadString(Section(), QStringLiteral("Name"), DefaultName());
  // A hand-edited size can blank every window (1000) or lose the menus
  // (2147483647) with no way back to the options dialog: it is read into
  // the readable range.
  const int size = ReadableSize(ini.ReadInteger(Section(), QStringLiteral("Size"), kDefaultSize));
  FCharset = ini.ReadInteger(Section(), QStringLiteral("Charset"), kDefaultCharset);
  FColor = ini.ReadInteger(Section(), QStringLiteral("Color"), kDefaultColor);
  FApplicationFont = QFont(name.isEmpty() ? DefaultName() : name, size);
}

void TMyFontClass::SaveFont() {
  if (FPathToIniFile.isEmpty()) return;
  IniFile ini(FPathToIniFile);
  ini.WriteString(Section(), QStringLiteral("Name"), FApplicationFont.family());
  ini.WriteInteger(Section(), QStringLiteral("Size"), FApplicationFont.pointSize());
  ini.WriteInteger(Section(), QStringLiteral("Charset"), FCharset);
  ini.WriteInteger(Section(), QStringLiteral("Color"), FColor);
  if (!ini.UpdateFile()) FPathToIniFile.clear();
}

void TMyFontClass::SetApplicationFont(const QFont& font) {
  QFont copy(font.family(), font.pointSize() > 0 ? ReadableSize(font.pointSize()) : FApplicationFont.pointSize());
  copy.setWeight(font.weight());
  copy.setItalic(font.italic());
  copy.setUnderline(font.underline());
  copy.setStrikeOut(font.strikeOut());
  FApplicationFont = copy;
  SaveFont();
}

void TMyFontClass::SetActualFont(QWidget* CurrentForm) const {
  if (!CurrentForm) return;
  CurrentForm->setFont(FApplicationFont);
  if (const auto color = ColorFromPlatformValue(FColor)) {
    QPalette palette = CurrentForm->palette();
    // Active and inactive only: disabled controls keep their greyed text.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
      for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(group, role, *color);
    CurrentForm->setPalette(palette);
  }
  AdjustChildren(CurrentForm, FApplicationFont.pointSize());
}

int TMyFontClass::ReadableSize(int size) {
  if (size <= 0) return kDefaultSize;
  return std::clamp(size, kMinFontSize, kMaxFontSize);
}

QString TMyFontClass::FontText(const QFont& font) {
  return font.family() + QLatin1Char(',') + QString::number(font.pointSize());
}

}  // namespace gb::app
