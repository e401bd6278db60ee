// The application font: one user setting, kept in section FONT of
// "application.ini" and applied to every window when it is activated.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace gb::app {

class TMyFontClass {
 public:
  // Largest size the options dialog accepts and that SetActualFont
  // overwrites: controls of 12 points or more keep their size.
  static constexpr int kMaxFontSize = 12;
  // Smallest size still readable; a smaller one (by hand in the settings
  // file or from the dialog) is raised to it.
  static constexpr int kMinFontSize = 6;
  static constexpr int kDefaultSize = 8;
  static constexpr int kDefaultCharset = 1;        // the platform's default character set
  static constexpr int kDefaultColor = -16777208;  // the system colour of window text
  static QString DefaultName() { return QStringLiteral("Tahoma"); }
  static QString Section() { return QStringLiteral("FONT"); }

  // Loads the font from the settings file at PathToIniFile; an empty path
  // switches reading and writing off (the defaults apply).
  explicit TMyFontClass(const QString& PathToIniFile);

  // Family, point size and style.
  const QFont& ApplicationFont() const { return FApplicationFont; }
  // Copies family, size and style of `font` and saves the font; character
  // set and colour stay as they are.  When the settings file cannot be
  // written, saving is switched off for the rest of the run, silently.
  void SetApplicationFont(const QFont& font);

  // Kept only to be written back as they were read; Qt fonts carry neither.
  int Charset() const { return FCharset; }
  // A platform colour value: 0x00BBGGRR, or a system colour with the top byte set.
  int Color() const { return FColor; }

  const QString& PathToIniFile() const { return FPathToIniFile; }

  // Applies the application font to a window: the window takes the font
  // (and an explicit text colour); every control of it below 12 points then
  // gets the application font's size, bold again if it was exactly bold.
  // Child windows met on the way (MDI children, dialogs) are left to their
  // own activation.
  void SetActualFont(QWidget* CurrentForm) const;

  // A font size as the program uses it: kMinFontSize to kMaxFontSize; no
  // size at all (0 or less) is the default size.
  static int ReadableSize(int size);

  // The options dialog's text for a font: name, comma, size ("Tahoma,8").
  static QString FontText(const QFont& font);

 private:
  void LoadFont();
  void SaveFont();

  QFont FApplicationFont;
  int FCharset = kDefaultCharset;
  int FColor = kDefaultColor;
  QString FPathToIniFile;
};

// The text colour a platform colour value stands for; nothing for a system
// colour (the window's own palette then applies).
std::optional<QColor> ColorFromPlatformValue(int value);

// Gives a control the application font's size as SetActualFont does.
// Controls of 12 points or more are left alone.
void AdjustControlFont(QWidget* control, int size);

}  // namespace gb::app
