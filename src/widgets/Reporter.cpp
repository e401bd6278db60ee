#include "Reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace gb::widgets {

namespace {

class MessageBoxReporter : public IReporter {
 public:
  void Show(MessageKind kind, const QString& caption, const QString& text, QWidget* parent) override {
    const QMessageBox::Icon icon = kind == MessageKind::Warning ? QMessageBox::Warning
                                   : kind == MessageKind::Error ? QMessageBox::Critical
                                                                : QMessageBox::Information;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
  }
};

MessageBoxReporter& DefaultReporter() {
  static MessageBoxReporter reporter;
  return reporter;
}

IReporter* current = nullptr;

}  // namespace

IReporter& Reporter() { return current ? *current : DefaultReporter(); }

void SetReporter(IReporter* reporter) { current = reporter; }

void ShowWarning(const QString& text, QWidget* parent) {
  Reporter().Show(MessageKind::Warning, QStringLiteral("Warning"), text, parent);
}

void ShowError(const QString& text, QWidget* parent) {
  Reporter().Show(MessageKind::Error, QApplication::applicationName(), text, parent);
}

CapturingReporter::CapturingReporter() : previous_(current) { current = this; }

CapturingReporter::~CapturingReporter() { current = previous_; }

void CapturingReporter::Show(MessageKind kind, const QString& caption, const QString& text, QWidget*) {
  messages_.push_back({kind, caption, text});
}

QStringList CapturingReporter::Texts() const {
  QStringList texts;
  for (const auto& m : messages_) texts << m.text;
  return texts;
}

}  // namespace gb::widgets
