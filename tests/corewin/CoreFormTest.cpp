#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include "CoreWindowFixture.h"
#include "widgets/SaveDialog.h"
#include "corewin/DataOverviewPage.h"

using gb::corewin::TCoreForm;

TEST_F(CoreWindow, PagesFilterTheLists) {
  const QStringList allTypes{"E 20/10/6", "NoLe", "Q 100", "R 10/6/4", "RM 8", "T 100", "X 40"};
  GoToPage(TCoreForm::AlValue);
  EXPECT_EQ(ComboItems("dblkcbbCore"), allTypes);
  GoToPage(TCoreForm::Impedance);  // toroids only: R…, not RM…
  EXPECT_EQ(ComboItems("dblkcbbCore"), QStringList{"R 10/6/4"});
  EXPECT_TRUE(form_->findChild<QWidget*>("edtTurns")->isVisibleTo(form_.get()));
  GoToPage(TCoreForm::AlValue);
  EXPECT_EQ(ComboItems("dblkcbbCore"), allTypes);
  EXPECT_FALSE(form_->findChild<QWidget*>("edtTurns")->isVisibleTo(form_.get()));
  GoToPage(TCoreForm::PTrans);  // thermal resistance given
  EXPECT_EQ(ComboItems("dblkcbbCore"), (QStringList{"E 20/10/6", "E 20/10/6", "Q 100", "RM 8", "T 100", "X 40"}));
  EXPECT_EQ(ComboItems("dblkcbbMaterial"), (QStringList{"DUP", "KX1"}));  // dT > 0
}

TEST_F(CoreWindow, AmplitudePermeabilityPageDropsMaterialsWithoutCurves) {
  catalogue_.Exec("UPDATE Material SET mua = 0 WHERE Name = 'NoCurve'");
  dm_->adsMaterialList()->Refresh();
  GoToPage(TCoreForm::AlValue);
  PickMaterial("NoCurve");
  GoToPage(TCoreForm::Bias);
  EXPECT_EQ(ComboItems("dblkcbbMaterial"), (QStringList{"DUP", "KX1"}));
  EXPECT_EQ(dm_->adsMaterialList()->AsText("Name"), QStringLiteral("DUP"));  // the first row
  EXPECT_EQ(form_->findChild<QComboBox*>("dblkcbbMaterial")->currentText(), QStringLiteral("DUP"));
  EXPECT_TRUE(form_->findChild<QWidget*>("rgTemperature")->isVisibleTo(form_.get()));
  // Never silently: the page says what it shows instead of the choice.
  EXPECT_EQ(messages_.Texts(), QStringList{"NoCurve has no data for \"DC-BIAS\": the page shows DUP.\n"
                                           "Your choice comes back on the pages that can use it."});
  GoToPage(TCoreForm::AlValue);  // the user's choice comes back where it is offered
  EXPECT_EQ(dm_->adsMaterialList()->AsText("Name"), QStringLiteral("NoCurve"));
  EXPECT_EQ(form_->findChild<QComboBox*>("dblkcbbMaterial")->currentText(), QStringLiteral("NoCurve"));
  // A pick on a page is the new choice.
  GoToPage(TCoreForm::Bias);
  PickMaterial("KX1");
  GoToPage(TCoreForm::AlValue);
  EXPECT_EQ(dm_->adsMaterialList()->AsText("Name"), QStringLiteral("KX1"));
}

// The core type chosen survives a page that lists only some types
// ("Impedance Z": ring cores), said when it is replaced there.
TEST_F(CoreWindow, CoreTypeComesBackAfterAPageThatDoesNotListIt) {
  GoToPage(TCoreForm::AlValue);
  PickCore("E 20/10/6");
  messages_.Clear();
  GoToPage(TCoreForm::Impedance);
  ASSERT_FALSE(messages_.Texts().isEmpty());
  EXPECT_TRUE(messages_.Texts().front().startsWith("\"Impedance Z\" does not offer the core E 20/10/6: it shows "))
      << messages_.Texts().join('|').toStdString();
  GoToPage(TCoreForm::AlValue);
  EXPECT_EQ(dm_->adsCoreHeadList()->AsText("Kerntyp"), QStringLiteral("E 20/10/6"));
}

TEST_F(CoreWindow, VariantCheckBoxes) {
  GoToPage(TCoreForm::AlValue);
  auto* lowProfile = form_->findChild<QCheckBox*>("cbLowProfile");
  auto* withHole = form_->findChild<QCheckBox*>("cbWithHole");

  PickCore("E 20/10/6");  // has a low-profile variant that is not the standard one
  EXPECT_TRUE(lowProfile->isEnabled());
  EXPECT_FALSE(lowProfile->isChecked());
  EXPECT_FALSE(withHole->isEnabled());
  EXPECT_EQ(Current(dm_->adsCoreList(), "N"), 1);
  lowProfile->click();
  EXPECT_EQ(Current(dm_->adsCoreList(), "N"), 2);
  EXPECT_EQ(dm_->adsCoreList()->Filter(), QStringLiteral("Kerntyp = 'E 20/10/6' and Lp = true and Loch = false"));

  PickCore("RM 8");  // a variant with a centre hole, no low profile
  EXPECT_FALSE(lowProfile->isEnabled());
  EXPECT_TRUE(withHole->isEnabled());
  withHole->click();
  EXPECT_EQ(dm_->adsCoreList()->Filter(), QStringLiteral("Kerntyp = 'RM 8' and Lp = false and Loch = true"));
  EXPECT_EQ(Current(dm_->adsCoreList(), "N"), 6);

  // The standard variant being the low-profile one checks the box at once.
  catalogue_.Exec("UPDATE Kernform SET Anzeige = CASE N WHEN 2 THEN 1 WHEN 1 THEN 0 ELSE Anzeige END");
  dm_->adsCoreHeadList()->Refresh();
  dm_->adsCoreList()->Refresh();
  GoToPage(TCoreForm::AlValue);
  PickCore("E 20/10/6");
  EXPECT_TRUE(lowProfile->isChecked());
  EXPECT_EQ(Current(dm_->adsCoreList(), "N"), 2);

  // Both boxes clear: page 3 filters on the thermal resistance, other pages on display.
  PickCore("RM 8");
  GoToPage(TCoreForm::PTrans);
  EXPECT_EQ(dm_->adsCoreList()->Filter(), QStringLiteral("Kerntyp = 'RM 8' and RthAnzeige = true"));
  GoToPage(TCoreForm::AlValue);
  EXPECT_EQ(dm_->adsCoreList()->Filter(), QStringLiteral("Kerntyp = 'RM 8' and anzeige = true"));
}

TEST_F(CoreWindow, CalculateCommandsNeedAeAndLe) {
  GoToPage(TCoreForm::AlValue);
  PickCore("NoLe");
  int calculate = 0;
  for (QAction* a : form_->Actions()) {
    if (a->property("category").toString() == "Calculate") {
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
      ++calculate;
    } else {
      EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();  // the "Core's data" commands
    }
  }
  EXPECT_EQ(calculate, 9);
  EXPECT_FALSE(form_->findChild<QWidget*>("btnCalculateAl")->isEnabled());
  PickCore("T 100");
  EXPECT_TRUE(form_->Action("acCalculateAl")->isEnabled());
  EXPECT_TRUE(form_->findChild<QWidget*>("btnCalculateAl")->isEnabled());
}

// A window shows one page at a time and makes each when it is first shown:
// its commands and buttons work all the same.
TEST_F(CoreWindow, PagesAreMadeWhenFirstShownAndWorkAsIfAlwaysThere) {
  for (int page = 0; page < form_->pgMain()->count(); ++page) EXPECT_FALSE(form_->IsPageMade(page)) << page;
  // A core without Ae and le, picked before the DC-bias page is made: its
  // buttons start disabled, as the commands are.
  GoToPage(TCoreForm::AlValue);
  PickCore("NoLe");
  GoToPage(TCoreForm::Bias);
  for (int page = 0; page < form_->pgMain()->count(); ++page)
    EXPECT_EQ(form_->IsPageMade(page), page == TCoreForm::AlValue || page == TCoreForm::Bias) << page;
  EXPECT_FALSE(form_->findChild<QWidget*>("btnCalculateAl")->isEnabled());
  EXPECT_FALSE(form_->findChild<QPushButton*>("btnDCBias")->isEnabled());
  PickCore("T 100");
  EXPECT_TRUE(form_->findChild<QPushButton*>("btnDCBias")->isEnabled());

  // A command of a page not made yet makes the page, which carries it out.
  PickCore("X 40");
  form_->Action("acCopyCoreData")->trigger();
  EXPECT_TRUE(form_->IsPageMade(TCoreForm::DataOverview));
  EXPECT_EQ(form_->DataOverviewPage()->UserData()->rowCount(), 1);
}

// The P trans page takes its presets (temperature rises, Rth) from the
// selection of the moment it is made, as from every later pick.
TEST_F(CoreWindow, APageMadeAfterAPickHasThePresetsOfThePick) {
  GoToPage(TCoreForm::AlValue);
  PickCore("T 100");
  PickMaterial("KX1");
  ASSERT_FALSE(form_->IsPageMade(TCoreForm::PTrans));
  form_->PtransPage();
  const auto presets = [this] {
    return QStringList{form_->findChild<QLineEdit*>("dbedtTmax")->text(),
                       form_->findChild<QLineEdit*>("nePTCu")->text(), form_->findChild<QLineEdit*>("nePRth")->text()};
  };
  const QStringList made = presets();
  EXPECT_FALSE(made[0].isEmpty());
  PickMaterial("DUP");
  PickMaterial("KX1");
  EXPECT_EQ(presets(), made);
}

TEST_F(CoreWindow, DefaultDataShowTheCoreTypeRow) {
  GoToPage(TCoreForm::DataOverview);
  PickCore("E 20/10/6");
  form_->findChild<QCheckBox*>("cbLowProfile")->click();  // variant le = 40; the type row says 46
  EXPECT_EQ(form_->findChild<QLineEdit*>("le")->text(), QStringLiteral("46"));
  EXPECT_EQ(form_->findChild<QLineEdit*>("Ae")->text(), QStringLiteral("32"));
}

TEST_F(CoreWindow, MaterialFieldsWithZeroAreHidden) {
  GoToPage(TCoreForm::DataOverview);
  PickMaterial("NoCurve");  // hb = 0, af = 0
  EXPECT_TRUE(form_->findChild<QLineEdit*>("hb")->isHidden());
  EXPECT_TRUE(form_->findChild<QLineEdit*>("af")->isHidden());
  EXPECT_FALSE(form_->findChild<QLineEdit*>("mui")->isHidden());
  PickMaterial("KX1");
  EXPECT_EQ(form_->findChild<QLineEdit*>("hb")->text(), QStringLiteral("1.2"));
  EXPECT_FALSE(form_->findChild<QLineEdit*>("hb")->isHidden());
}

TEST_F(CoreWindow, UserCoresAreCreatedListedAndDeleted) {
  GoToPage(TCoreForm::DataOverview);
  PickCore("X 40");
  auto* page = form_->DataOverviewPage();
  page->CoreCount()->setValue(3);
  form_->Action("acCopyCoreData")->trigger();
  QSqlTableModel* grid = page->UserData();
  ASSERT_EQ(grid->rowCount(), 1);
  const auto value = [&](int row, const char* field) {
    return grid->data(grid->index(row, grid->record().indexOf(field)));
  };
  EXPECT_EQ(value(0, "Kerntyp").toString(), QStringLiteral("Core 1"));
  EXPECT_DOUBLE_EQ(value(0, "Ae").toDouble(), 120);
  EXPECT_DOUBLE_EQ(value(0, "Amin").toDouble(), 105);
  EXPECT_DOUBLE_EQ(value(0, "Ve").toDouble(), 6000);
  EXPECT_DOUBLE_EQ(value(0, "le").toDouble(), 50);
  EXPECT_EQ(value(0, "CORE_SOURCE_ID").toInt(), 2);
  EXPECT_TRUE(ComboItems("dblkcbbCore").contains("Core 1"));  // listed at once

  page->CoreCount()->setValue(1);
  form_->Action("acCopyCoreData")->trigger();
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(value(1, "Kerntyp").toString(), QStringLiteral("Core 2"));

  page->Grid()->setCurrentIndex(page->GridIndex(0, "Kerntyp"));
  page->DeleteUserCore();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_FALSE(ComboItems("dblkcbbCore").contains("Core 1"));
  // Only the question before deleting.
  ASSERT_EQ(messages_.Messages().size(), 1u) << messages_.Texts().join('|').toStdString();
  EXPECT_EQ(messages_.Messages()[0].kind, gb::widgets::MessageKind::Question);
}

TEST_F(CoreWindow, GridInsertMakesAUserCore) {
  auto* page = form_->DataOverviewPage();
  page->InsertUserCore();
  QSqlTableModel* grid = page->UserData();
  grid->setData(grid->index(0, grid->record().indexOf("Ae")), 55.5);
  ASSERT_TRUE(page->PostUserData()) << messages_.Texts().join('|').toStdString();
  const auto row = dm_->Query("SELECT N, Kerntyp, CORE_SOURCE_ID, Ae FROM Kernform WHERE CORE_SOURCE_ID = 2");
  ASSERT_EQ(row.RowCount(), 1);
  EXPECT_EQ(row.Number(0, "N"), 21);  // the next key
  EXPECT_EQ(row.Number(0, "Ae"), 55.5);
  EXPECT_EQ(grid->rowCount(), 1);  // still listed after the refresh
}

TEST_F(CoreWindow, FormatOfTheGridIsTwoDecimals) {
  form_->DataOverviewPage()->CoreCount()->setValue(1);
  PickCore("R 10/6/4");  // Ae 7.8
  form_->Action("acCopyCoreData")->trigger();
  QTableView* view = form_->DataOverviewPage()->Grid();
  const QModelIndex ae = form_->DataOverviewPage()->GridIndex(0, "Ae");
  const auto* delegate = static_cast<QStyledItemDelegate*>(view->itemDelegate());
  EXPECT_EQ(delegate->displayText(ae.data(), QLocale::c()), QStringLiteral("7.80"));
  // No thousands separators on any desktop.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(delegate->displayText(QVariant(12345.678), QLocale()), QStringLiteral("12345.68"));
  EXPECT_EQ(delegate->displayText(QVariant(12345), QLocale()), QStringLiteral("12345"));
  QLocale::setDefault(saved);
}

// The user-core grid goes into its own sheet of an .xls workbook, read back
// with an independent reader; a second export replaces that sheet only.
TEST_F(CoreWindow, UserCoreGridExportsToItsSheet) {
  GoToPage(TCoreForm::DataOverview);
  PickCore("X 40");
  form_->DataOverviewPage()->CoreCount()->setValue(3);
  form_->Action("acCopyCoreData")->trigger();
  QTemporaryDir dir;
  const QString path = dir.path() + "/cores.xls";
  {
    gb::widgets::ScriptedSaveDialog dialog({dir.path() + "/cores", path});
    form_->Action("acExportUserCoreData")->trigger();
    EXPECT_EQ(dialog.Filters(), QStringList{"Microsoft Office Excel (*.xls)"});
    form_->DataOverviewPage()->CoreCount()->setValue(1);
    form_->Action("acCopyCoreData")->trigger();
    form_->Action("acExportUserCoreData")->trigger();  // the same file again: asks, then replaces its sheet
  }
  ASSERT_EQ(messages_.Messages().size(), 1u) << messages_.Texts().join('|').toStdString();
  EXPECT_EQ(messages_.Messages()[0].kind, gb::widgets::MessageKind::Question);
  EXPECT_EQ(messages_.Texts()[0], QStringLiteral("The workbook \"cores.xls\" already has a sheet \"GBX - User core "
                                                 "data\".\nReplace that sheet? The other sheets are kept as they are."));
  QProcess reader;
  reader.start("/usr/bin/python3", {GB_READ_WORKBOOK_PY, "xlrd", path});
  ASSERT_TRUE(reader.waitForFinished(60000));
  const QJsonArray sheets = QJsonDocument::fromJson(reader.readAllStandardOutput()).object()["sheets"].toArray();
  ASSERT_EQ(sheets.size(), 1) << reader.readAllStandardError().toStdString();
  const QJsonObject sheet = sheets[0].toObject();
  EXPECT_EQ(sheet["name"].toString(), QStringLiteral("GBX - User core data"));
  const QJsonArray rows = sheet["rows"].toArray();
  ASSERT_EQ(rows.size(), 3);  // header + two cores
  EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("Core's name"));
  EXPECT_EQ(rows[0].toArray()[6].toString(), QStringLiteral("K1"));  // no header text in the grid
  EXPECT_EQ(rows[1].toArray()[0].toString(), QStringLiteral("Core 1"));
  EXPECT_DOUBLE_EQ(rows[1].toArray()[1].toDouble(), 120);
  EXPECT_EQ(rows[2].toArray()[0].toString(), QStringLiteral("Core 2"));
}

// An edit works on the stored number, not on the two decimals the grid shows.
TEST_F(CoreWindow, GridEditKeepsTheStoredPrecision) {
  form_->show();
  PickCore("X 40");  // K2 −0.7, CDF 1.3
  form_->Action("acCopyCoreData")->trigger();
  auto* page = form_->DataOverviewPage();
  QSqlTableModel* grid = page->UserData();
  QTableView* view = page->Grid();
  ASSERT_EQ(grid->rowCount(), 1);
  const auto cell = [&](const char* field) { return grid->index(0, grid->record().indexOf(field)); };
  grid->setData(cell("K2"), -0.7542);
  grid->setData(cell("CDF"), 0.01328);
  ASSERT_TRUE(page->PostUserData());

  const struct {
    const char* field;
    const char* typed;  // nullptr: open the editor and leave it unchanged
    double stored;
    bool warned;
  } cases[] = {
      {"K2", nullptr, -0.7542, false},
      {"CDF", nullptr, 0.01328, false},
      {"K2", "-0,7551", -0.7551, false},  // a decimal comma reads as everywhere
      {"CDF", "abc", 0.01328, true},      // no number: refused, the value stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + (c.typed ? c.typed : "(unchanged)"));
    messages_.Clear();
    const QModelIndex index = page->GridIndex(0, c.field);
    view->setCurrentIndex(index);
    view->edit(index);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index) ? view->indexWidget(index)
                                                                     : QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    if (c.typed) editor->setText(QString::fromUtf8(c.typed));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(page->PostUserData());
    EXPECT_DOUBLE_EQ(cell(c.field).data().toDouble(), c.stored);
    EXPECT_EQ(!messages_.Messages().empty(), c.warned) << messages_.Texts().join('|').toStdString();
  }
}

TEST_F(CoreWindow, DeletingAUserCoreAsksFirstNamingIt) {
  PickCore("X 40");
  form_->Action("acCopyCoreData")->trigger();
  auto* page = form_->DataOverviewPage();
  QSqlTableModel* grid = page->UserData();
  page->Grid()->setCurrentIndex(page->GridIndex(0, "Kerntyp"));
  messages_.SetAnswer(false);
  page->DeleteUserCore();
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].kind, gb::widgets::MessageKind::Question);
  EXPECT_EQ(messages_.Messages()[0].text, QStringLiteral("Delete the user core \"Core 1\"?"));
  EXPECT_EQ(grid->rowCount(), 1);  // No keeps it
  messages_.SetAnswer(true);
  page->DeleteUserCore();
  EXPECT_EQ(grid->rowCount(), 0);
}
