// Every message box of the program goes through one reporter, so that tests
// can capture the messages instead of blocking on a modal box.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace gb::widgets {

enum class MessageKind {
  Warning,      // caption "Warning", exclamation icon, OK
  Error,        // caption = application title, stop icon, OK
  Information,  // caption as given, information icon, OK
  Question,     // caption "Confirm", question icon, Yes and No (No is the default)
};

class IReporter {
 public:
  virtual ~IReporter() = default;
  virtual void Show(MessageKind kind, const QString& caption, const QString& text, QWidget* parent) = 0;
  // A yes/no question; true for Yes.
  virtual bool Ask(const QString& caption, const QString& text, QWidget* parent) = 0;
  // A question with its own answers (button texts, the first is the
  // default); the index of the answer, -1 when the box was closed.
  virtual int Choose(const QString& caption, const QString& text, const QStringList& answers, QWidget* parent) = 0;
};

// The reporter in use: message boxes unless a test installed another.
IReporter& Reporter();
// Installs `reporter` (not owned); nullptr goes back to message boxes.
void SetReporter(IReporter* reporter);

// The usual forms.
void ShowWarning(const QString& text, QWidget* parent = nullptr);
void ShowError(const QString& text, QWidget* parent = nullptr);
// Asks before something that cannot be undone; true when the user said Yes.
bool Confirm(const QString& text, QWidget* parent = nullptr);
// Asks with the answers given (caption "Confirm"); the index of the answer,
// -1 when the box was closed without one.
int Choose(const QString& text, const QStringList& answers, QWidget* parent = nullptr);

// Collects messages instead of showing them while it exists.
class CapturingReporter : public IReporter {
 public:
  struct Message {
    MessageKind kind;
    QString caption;
    QString text;
  };
  CapturingReporter();
  ~CapturingReporter() override;
  CapturingReporter(const CapturingReporter&) = delete;
  CapturingReporter& operator=(const CapturingReporter&) = delete;

  void Show(MessageKind kind, const QString& caption, const QString& text, QWidget* parent) override;
  // Questions are recorded as messages of kind Question and get this answer.
  bool Ask(const QString& caption, const QString& text, QWidget* parent) override;
  // Recorded like Ask; gives the answers set by SetChoices in turn, then -1.
  int Choose(const QString& caption, const QString& text, const QStringList& answers, QWidget* parent) override;
  void SetAnswer(bool yes) { answer_ = yes; }
  void SetChoices(std::vector<int> choices) { choices_ = std::move(choices); }
  // The answers offered by each Choose, in order.
  const std::vector<QStringList>& Offered() const { return offered_; }
  const std::vector<Message>& Messages() const { return messages_; }
  QStringList Texts() const;
  void Clear() { messages_.clear(); }

 private:
  std::vector<Message> messages_;
  bool answer_ = true;
  std::vector<int> choices_;
  std::vector<QStringList> offered_;
  IReporter* previous_;
};

}  // namespace gb::widgets
