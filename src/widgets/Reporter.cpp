#include "Reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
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
  int Choose(const QString& caption, const QString& text, const QStringList& answers, QWidget* parent) override {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    std::vector<QAbstractButton*> buttons;
    for (const QString& answer : answers) buttons.push_back(box.addButton(answer, QMessageBox::AcceptRole));
    if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    if (!buttons.empty()) box.setEscapeButton(buttons.back());
    box.exec();
    const auto it = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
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

int Choose(const QString& text, const QStringList& answers, QWidget* parent) {
  return Reporter().Choose(QStringLiteral("Confirm"), text, answers, parent);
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

int CapturingReporter::Choose(const QString& caption, const QString& text, const QStringList& answers, QWidget*) {
  messages_.push_back({MessageKind::Question, caption, text});
  offered_.push_back(answers);
  if (choices_.empty()) return -1;
  const int choice = choices_.front();
  choices_.erase(choices_.begin());
  return choice;
}

QStringList CapturingReporter::Texts() const {
  QStringList texts;
  for (const auto& m : messages_) texts << m.text;
  return texts;
}

}  // namespace gb::widgets
