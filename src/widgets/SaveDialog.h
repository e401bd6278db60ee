// The save dialog of the export commands.  Tests put the answer in advance
// (ScriptedSaveDialog) instead of a modal dialog.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace gb::widgets {

// Asks for a file name to save to; empty when the user cancelled.
// `filter` is in QFileDialog's form ("Text files (*.txt)").  Without
// `confirmOverwrite` an existing file is taken without a question (for
// writers that add to the file rather than replace it).
QString AskSaveFileName(QWidget* parent, const QString& filter, bool confirmOverwrite = true);
// Asks for an existing file to read; empty when the user cancelled.
QString AskOpenFileName(QWidget* parent, const QString& filter);

// While it exists, AskSaveFileName and AskOpenFileName return its answers
// in turn (empty once they are used up) and record the filters they were
// asked with.
class ScriptedSaveDialog {
 public:
  explicit ScriptedSaveDialog(QStringList answers);
  ~ScriptedSaveDialog();
  ScriptedSaveDialog(const ScriptedSaveDialog&) = delete;
  ScriptedSaveDialog& operator=(const ScriptedSaveDialog&) = delete;

  QString Next(const QString& filter);
  const QStringList& Filters() const { return filters_; }

 private:
  QStringList answers_;
  QStringList filters_;
  ScriptedSaveDialog* previous_;
};

}  // namespace gb::widgets
