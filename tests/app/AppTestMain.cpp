#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "widgets/Reporter.h"
#include "app/TGaussbenchApplication.h"

namespace {

// Qt's offscreen screen is 800 x 600, smaller than the main window's design
// size; the tests get a 1920 x 1080 desktop, so a window size read from the
// settings is limited by the screen only where a test means it to be.
QByteArray OffscreenWithLargeScreen(const QString& configFile) {
  QFile file(configFile);
  if (!file.open(QIODevice::WriteOnly)) return "offscreen";
  file.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
  "screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": 1920, "height": 1080,
  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  return "offscreen:configfile=" + QFile::encodeName(configFile);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir configDir;
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && configDir.isValid())
    qputenv("QT_QPA_PLATFORM", OffscreenWithLargeScreen(configDir.filePath(QStringLiteral("screen.json"))));
  gb::app::TGaussbenchApplication app(argc, argv);
  // No test may ever wait on a modal message box: messages a test does not
  // capture itself end up here.
  gb::widgets::CapturingReporter unexpectedMessages;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
