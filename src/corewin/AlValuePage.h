// Page "Al value": AL, air gap, µe and inductance of the selected core in
// three independent groups.  The page reads its boxes, calls the AL
// calculation and shows what comes back.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace gb::widgets {
class TNumEdit;
}

namespace gb::corewin {

class TCoreForm;

class TAlValuePage : public QWidget {
  Q_OBJECT

 public:
  TAlValuePage(TCoreForm& form, QWidget* parent);

  void acCalculateAlExecute();
  // Switch a group's input between its two items (the last result becomes the input).
  void SetInputItem(int group, int item);
  int InputItem(int group) const;

  bool NoteIsRed() const { return noteRed_; }
  // A new core or material: results computed for another selection are
  // emptied (the page computes on its command only).
  void SelectionChanged();

 private:
  struct Group {
    QRadioButton* items[2] = {nullptr, nullptr};
    gb::widgets::TNumEdit* input = nullptr;
    gb::widgets::TNumEdit* result = nullptr;
    gb::widgets::TNumEdit* mue = nullptr;
    QLabel* inputLabel = nullptr;
    QLabel* resultLabel = nullptr;
    QString labels[2][2];  // [item][input, result]
  };
  QWidget* BuildGroup(Group& g, const QString& name, const QString& caption, const QString& radioName,
                      const QStringList& items, const QStringList& names);
  void SetNote(bool red);
  void ClearResults();
  QString SelectionKey() const;

  TCoreForm& form_;
  Group groups_[3];
  gb::widgets::TNumEdit* neLN_ = nullptr;
  QPlainTextEdit* mmoNote_ = nullptr;
  bool noteRed_ = false;
  QString resultsFor_;  // the selection the shown results belong to ("" = none shown)
  QString kFactorWarnedFor_;  // the selection and fringe input the K-factor refusal was said for
};

}  // namespace gb::corewin
