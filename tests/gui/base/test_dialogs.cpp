/*
 * Checks the program's dialog classes. For the help-area tests, SetUp registers an information
 * dock and the test creates a CFakeMainWindow host. The dialog reads the host's show-info action
 * when shown and writes it when its info button is clicked or when it closes. The dock's
 * visibility then shows that the help area and the dock take turns. Message, input and file
 * dialogs are checked for their flags, buttons and texts, and for the answer given by a button
 * clicked from a timer while exec runs.
 */
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdricontheme.h"
#include "gui/base/hdrinfodockwidget.h"

#include "tests/gui/base/fakemainwindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A tool window with content and the help area, as the options window builds it.
class CHelpWindow : public HDRInfoDialog
{
public:
    explicit CHelpWindow(QWidget *parent)
        : HDRInfoDialog(parent)
    {
        auto *content = new QLabel(QStringLiteral("Einstellungen"), this);
        content->setFixedSize(400, 250);
        MainLayout()->addWidget(content);
        // Without this call the dialog has no help area, like the plain dialog in the second test,
        // and leaves the show-info setting alone.
        CreateInfoArea();
    }
};

// The main window's information dock, registered for the test.
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HDRIconTheme::Install();
        m_pInfo = std::make_unique<HDRInfoDockWidget>(QStringLiteral("Informationen"), nullptr);
        // Dialogs find the dock through this global; deleting the dock in TearDown clears it
        // again, as the docks tests check.
        g_pInfoDockWidget = m_pInfo.get();
        m_pInfo->UpdateText(QStringLiteral("<p>Hilfe zum Fenster</p>"));
    }
    void TearDown() override { m_pInfo.reset(); }

    std::unique_ptr<HDRInfoDockWidget> m_pInfo;
};

} // namespace

TEST_F(DialogTest, HelpAreaFollowsTheMainWindowsShowInfoSetting)
{
    // The constructor registers the host for as long as it lives; its geometry is the rectangle
    // the dialog centres on.
    CFakeMainWindow host(QRect(200, 150, 1400, 900));
    host.m_ShowInfoAct.setChecked(true);
    m_pInfo->show();
    CHelpWindow dialog(nullptr);
    // Every bit of the mask must be set; other flag bits may be set as well.
    EXPECT_EQ(dialog.windowFlags() & Qt::WindowFlags(0xA001103), Qt::WindowFlags(0xA001103));
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint))
        << "a close button only";
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog.InfoButton()->size(), QSize(34, 34));
    EXPECT_TRUE(dialog.InfoButton()->isCheckable());
    EXPECT_EQ(dialog.InfoButton()->toolTip(), QStringLiteral("<H3><p>Informationen</p></H3><p></p>"));
    EXPECT_EQ(dialog.InfoBrowser()->width(), 300);

    dialog.show();
    // Showing reads the host's checked action, so the info button starts checked and the browser
    // visible, and the dock, shown before, is hidden while the dialog shows help.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.InfoButton()->isChecked());
    EXPECT_TRUE(dialog.InfoBrowser()->isVisible());
    EXPECT_TRUE(dialog.InfoBrowser()->toPlainText().contains(QStringLiteral("Hilfe zum Fenster")));
    EXPECT_FALSE(m_pInfo->isVisible()) << "the help area stands in for the dock";
    const QPoint centre = dialog.frameGeometry().center();
    // The frame centre may lie at most 2 pixels away, counted as the sum of the x and y offsets.
    EXPECT_LE((centre - host.m_Geometry.center()).manhattanLength(), 2) << "centred over the main window";

    const QPoint before = dialog.pos();
    const int wide = dialog.width();
    // Unchecking goes through showInfoClickedExternal, which records false and unchecks the action
    // without calling the host's own handler, so the dock stays hidden.
    QTest::mouseClick(dialog.InfoButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.InfoBrowser()->isVisible());
    EXPECT_LT(dialog.width(), wide) << "the dialog fits its contents again";
    EXPECT_EQ(dialog.pos(), before) << "without moving";
    EXPECT_EQ(host.m_ExternalCalls, QList<bool>{false});
    EXPECT_FALSE(host.m_ShowInfoAct.isChecked());
    EXPECT_FALSE(m_pInfo->isVisible()) << "the dock stays as it is";

    QTest::mouseClick(dialog.InfoButton(), Qt::LeftButton);
    EXPECT_TRUE(host.m_ShowInfoAct.isChecked());
    // Closing with help checked calls SetShowInfoActChecked once; that runs showInfoClicked, which
    // shows the dock again because the action is enabled and checked.
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(host.m_iSetShowInfoCalls, 1);
    EXPECT_TRUE(m_pInfo->isVisible()) << "closed with help shown, the dock is back";

    // Shown again with the setting off.
    host.m_ShowInfoAct.setChecked(false);
    // The action was unchecked by hand, so showing reads false and the help area stays closed.
    dialog.show();
    EXPECT_FALSE(dialog.InfoButton()->isChecked());
    EXPECT_FALSE(dialog.InfoBrowser()->isVisible());
    dialog.done(QDialog::Rejected);
    // The dock ends hidden, matching the unchecked action.
    EXPECT_FALSE(m_pInfo->isVisible());
}

TEST_F(DialogTest, DialogsWorkWithoutMainWindowOrHelpArea)
{
    // No CFakeMainWindow exists yet, so the host pointer is null; showing and closing must work
    // without one.
    CHelpWindow withArea(nullptr);
    withArea.show();
    withArea.done(QDialog::Accepted);
    EXPECT_FALSE(withArea.isVisible());

    CFakeMainWindow host;
    // A dialog without CreateInfoArea never touches the host's action, as the zero call count
    // below shows.
    HDRInfoDialog plain(nullptr);
    plain.MainLayout()->addWidget(new QLabel(QStringLiteral("Über"), &plain));
    m_pInfo->show();
    plain.show();
    EXPECT_TRUE(m_pInfo->isVisible()) << "a dialog without help area leaves the dock alone";
    plain.done(QDialog::Accepted);
    EXPECT_EQ(host.m_iSetShowInfoCalls, 0);
}

TEST_F(DialogTest, MessageBoxButtonsAndAnswer)
{
    // An empty yes text means no yes button is made; the single button is the no button, and it is
    // also the default.
    HDRMessageBox onlyNo(nullptr, QMessageBox::Warning, QStringLiteral("Titel"), QStringLiteral("Text"), QString(),
                         QStringLiteral("OK"));
    EXPECT_EQ(onlyNo.windowFlags() & Qt::WindowFlags(0x103), Qt::WindowFlags(0x103));
    EXPECT_EQ(onlyNo.YesButton(), nullptr);
    EXPECT_EQ(onlyNo.buttons().size(), 1);
    EXPECT_EQ(onlyNo.defaultButton(), onlyNo.NoButton());
    EXPECT_EQ(onlyNo.styleSheet(), QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    // The click is queued with a zero timer, so it runs inside exec's event loop and ends it;
    // without the timer, exec would wait for a user.
    QTimer::singleShot(0, onlyNo.NoButton(), &QPushButton::click);
    onlyNo.exec();
    EXPECT_FALSE(onlyNo.YesClicked());

    HDRMessageBox question(nullptr, QMessageBox::Question, QStringLiteral("Speichern"),
                           QStringLiteral("Änderungen speichern?"), QStringLiteral("Ja"), QStringLiteral("Nein"));
    ASSERT_NE(question.YesButton(), nullptr);
    EXPECT_EQ(question.buttonRole(question.YesButton()), QMessageBox::YesRole);
    EXPECT_EQ(question.buttonRole(question.NoButton()), QMessageBox::NoRole);
    question.SetYesIsStandardButton();
    EXPECT_EQ(question.defaultButton(), question.YesButton());
    QTimer::singleShot(0, question.YesButton(), &QPushButton::click);
    question.exec();
    EXPECT_TRUE(question.YesClicked());
    // The same box runs exec again, and YesClicked reflects only the latest answer.
    QTimer::singleShot(0, question.NoButton(), &QPushButton::click);
    question.exec();
    EXPECT_FALSE(question.YesClicked());
}

TEST_F(DialogTest, InputAndFileDialogs)
{
    HDRInputDialog input(nullptr, QStringLiteral("Vorgabe"), QStringLiteral("Name:"), QStringLiteral("Mein Bild"),
                         QStringLiteral("OK"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(input.windowFlags() & Qt::WindowFlags(0x103), Qt::WindowFlags(0x103));
    EXPECT_EQ(input.inputMode(), QInputDialog::TextInput);
    EXPECT_EQ(input.windowTitle(), QStringLiteral("Vorgabe"));
    // The label is the given prompt followed by exactly 50 spaces.
    EXPECT_EQ(input.labelText(), QStringLiteral("Name:") + QString(50, QLatin1Char(' ')));
    EXPECT_EQ(input.textValue(), QStringLiteral("Mein Bild"));
    EXPECT_EQ(input.okButtonText(), QStringLiteral("OK"));
    EXPECT_EQ(input.cancelButtonText(), QStringLiteral("Abbrechen"));

    HDRFileDialog files(nullptr, QStringLiteral("Öffnen"), QString(), QStringLiteral("Bilder (*.png)"),
                        QFileDialog::ExistingFile, QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(files.windowType(), Qt::Dialog);
    EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
}
