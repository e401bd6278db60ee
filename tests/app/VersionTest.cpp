// Version texts: the caption's short form, the about box's long form with
// its compile-date rules, and the translation code.
#include <QDateTime>
#include <gtest/gtest.h>

#include "app/VersionInfo.h"

namespace {

using gb::app::ProgramVersionText;
using gb::app::TVerInfo;

const QString kBits = QStringLiteral("; %1 bit").arg(sizeof(void*) * 8);

TVerInfo Record(bool withTranslation) {
  std::vector<gb::app::TTransRec> translations;
  if (withTranslation) translations.push_back({1033, 1200});
  return TVerInfo({1, 3, 0, 12}, translations);
}

QDateTime At(int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

TEST(GetTranslation, EightLowerCaseHexDigits) {
  EXPECT_EQ(gb::app::FormatTranslation(1033, 1200), QStringLiteral("040904b0"));
  EXPECT_EQ(Record(true).GetTranslation(0), QStringLiteral("040904b0"));
  EXPECT_THROW(Record(false).GetTranslation(0), std::out_of_range);
  const TVerInfo program = TVerInfo::ForProgram();
  EXPECT_EQ(program.GetString(program.GetTranslation(0), QStringLiteral("ProductName")), QStringLiteral("Gaussbench"));
  EXPECT_EQ(program.GetString(program.GetTranslation(0), QStringLiteral("NoSuchName")), QString());
}

TEST(Sto_GetFmtFileVersion, FormatsTheFourNumbersInOrder) {
  EXPECT_EQ(gb::app::Sto_GetFmtFileVersion(TVerInfo({1, 3, 0, 0}, {}), QStringLiteral("%d.%d.%d.")),
            QStringLiteral("1.3.0."));
  EXPECT_EQ(gb::app::Sto_GetFmtFileVersion(Record(true), QStringLiteral("%d.%d.%d.%d")), QStringLiteral("1.3.0.12"));
  EXPECT_EQ(gb::app::Sto_GetFmtFileVersion(TVerInfo(), QStringLiteral("%d.%d.%d.")), QString());
  // A format asking for more than there is, or for other things, is copied.
  EXPECT_EQ(gb::app::Sto_GetFmtFileVersion(Record(true), QStringLiteral("%d%d%d%d%d%s 100%%")),
            QStringLiteral("13012%d%s 100%"));
  EXPECT_EQ(gb::app::MainCaption(TVerInfo({1, 3, 0, 0}, {})), QStringLiteral("Gaussbench ver.1.3.0."));
  EXPECT_EQ(gb::app::MainCaption(TVerInfo()), QStringLiteral("Gaussbench ver."));
}

struct VersionCase {
  const char* what;
  bool hasRecord;
  bool hasTranslation;
  QDateTime linkTime;
  QDateTime now;
  QString text;
};

TEST(ProgramVersionText, CompileDateRules) {
  const QString base = QStringLiteral(" ver.1.3.0.12") + kBits;
  const VersionCase cases[] = {
      {"built on an earlier day", true, true, At(2020, 3, 14, 16, 5), At(2024, 1, 1, 9, 0),
       base + QStringLiteral("; compiled on: 14.03.2020 16:05")},
      {"built today after midnight", true, true, At(2024, 1, 1, 0, 1), At(2024, 1, 1, 9, 0), base},
      {"built exactly at midnight today", true, true, At(2024, 1, 1, 0, 0), At(2024, 1, 1, 9, 0),
       base + QStringLiteral("; compiled on: 01.01.2024")},
      {"built at an earlier midnight", true, true, At(2023, 12, 31, 0, 0), At(2024, 1, 1, 9, 0),
       base + QStringLiteral("; compiled on: 31.12.2023")},
      {"no translation", true, false, At(2020, 3, 14, 16, 5), At(2024, 1, 1, 9, 0), base},
      {"no version record", false, true, At(2020, 3, 14, 16, 5), At(2024, 1, 1, 9, 0), QStringLiteral(" ver.")},
  };
  for (const VersionCase& c : cases) {
    const TVerInfo info = c.hasRecord ? Record(c.hasTranslation) : TVerInfo();
    EXPECT_EQ(ProgramVersionText(info, c.linkTime, c.now), c.text) << c.what;
  }
}

TEST(VersionLabelText, BreaksBeforeCompileDateOrInFront) {
  EXPECT_EQ(gb::app::VersionLabelText(QStringLiteral(" ver.1.3.0.12; 32 bit; compiled on: 14.03.2020 16:05")),
            QStringLiteral(" ver.1.3.0.12; 32 bit;\n compiled on: 14.03.2020 16:05"));
  EXPECT_EQ(gb::app::VersionLabelText(QStringLiteral(" ver.1.3.0.12; 32 bit")),
            QStringLiteral("\n ver.1.3.0.12; 32 bit"));
  EXPECT_EQ(gb::app::VersionLabelText(QStringLiteral(" ver.")), QStringLiteral("\n ver."));
}

TEST(ProgramLinkTime, IsAPastMoment) {
  const QDateTime linked = gb::app::ProgramLinkTime();
  ASSERT_TRUE(linked.isValid());
  EXPECT_LE(linked, QDateTime::currentDateTime().addSecs(60));
  // The program's own text is this program's version.
  EXPECT_TRUE(ProgramVersionText().startsWith(QStringLiteral(" ver.%1.%2.%3.")
                                                  .arg(GB_VERSION_MAJOR)
                                                  .arg(GB_VERSION_MINOR)
                                                  .arg(GB_VERSION_PATCH)));
}

}  // namespace
