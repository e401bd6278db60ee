#include <gtest/gtest.h>

#include "widgets/Reporter.h"
#include "app/TGaussbenchApplication.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  gb::app::TGaussbenchApplication app(argc, argv);
  // No test may ever wait on a modal message box: messages a test does not
  // capture itself end up here.
  gb::widgets::CapturingReporter unexpectedMessages;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
