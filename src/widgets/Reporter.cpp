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
  bool Ask(const QString& caption, const QString& text, QWidget* parent) override {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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

bool Confirm(const QString& text, QWidget* parent) {
  return Reporter().Ask(QStringLiteral("Confirm"), text, parent);
}

CapturingReporter::CapturingReporter() : previous_(current) { current = this; }

CapturingReporter::~CapturingReporter() { current = previous_; }

void CapturingReporter::Show(MessageKind kind, const QString& caption, const QString& text, QWidget*) {
  messages_.push_back({kind, caption, text});
}

bool CapturingReporter::Ask(const QString& caption, const QString& text, QWidget*) {
  messages_.push_back({MessageKind::Question, caption, text});
  return answer_;
}

QStringList CapturingReporter::Texts() const {
  QStringList texts;
  for (const auto& m : messages_) texts << m.text;
  return texts;
}

}  // namespace gb::widgets
