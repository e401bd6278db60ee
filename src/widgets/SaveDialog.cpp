#include "SaveDialog.h"

#include <QFileDialog>

namespace gb::widgets {

namespace {
ScriptedSaveDialog* scripted = nullptr;
}

QString AskSaveFileName(QWidget* parent, const QString& filter, bool confirmOverwrite) {
  if (scripted) return scripted->Next(filter);
  return QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr,
                                      confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
}

QString AskOpenFileName(QWidget* parent, const QString& filter) {
  if (scripted) return scripted->Next(filter);
  return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

ScriptedSaveDialog::ScriptedSaveDialog(QStringList answers) : answers_(std::move(answers)), previous_(scripted) {
  scripted = this;
}

ScriptedSaveDialog::~ScriptedSaveDialog() { scripted = previous_; }

QString ScriptedSaveDialog::Next(const QString& filter) {
  filters_ << filter;
  return answers_.isEmpty() ? QString() : answers_.takeFirst();
}

}  // namespace gb::widgets
