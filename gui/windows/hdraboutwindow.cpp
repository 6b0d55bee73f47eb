/*
 * Builds two information windows on the HDRInfoDialog base. The About window shows three
 * fixed-height read-only HTML boxes (version with homepage, credits, license) and an OK button.
 * The welcome window shows a given HTML text, a checkbox stored as ShowAlways in welcome.ini under
 * an ini folder, and a close button. Small helpers in the anonymous namespace build the browsers,
 * boxes, right-aligned buttons and the content layout that both windows share.
 */
#include "gui/windows/hdraboutwindow.h"

#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "platform/productinfo.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Fixed pixel heights of the version, credits and license browsers.
constexpr int kVersionHeight = 80;
constexpr int kCreditsHeight = 120;
constexpr int kLicenseHeight = 80;

// A read-only browser without a context menu that opens links in the system's browser.
QTextBrowser *readOnlyBrowser(QWidget *parent, const QString &text)
{
    auto *browser = new _QTextBrowser(parent);
    browser->setReadOnly(true);
    // Links in the HTML open outside the program instead of navigating the browser.
    browser->setOpenExternalLinks(true);
    browser->setHtml(text);
    return browser;
}

// Returns the browser so that the caller can keep it; only the version browser is kept.
QTextBrowser *addBox(QVBoxLayout *layout, QWidget *parent, const QString &title, const QString &text, int height)
{
    auto *box = new QGroupBox(title, parent);
    box->setFixedWidth(HDRAboutWindow::BOX_WIDTH);
    auto *inner = new QVBoxLayout(box);
    QTextBrowser *browser = readOnlyBrowser(box, text);
    browser->setFixedHeight(height);
    inner->addWidget(browser);
    layout->addWidget(box);
    return browser;
}

QPushButton *addRightButton(QHBoxLayout *row, QWidget *parent, const QString &text, const QString &tooltip)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedSize(HDRAboutWindow::BUTTON_WIDTH, HDRAboutWindow::BUTTON_HEIGHT);
    button->setToolTip(HDRToolTipText(tooltip));
    row->addWidget(button, 0, Qt::AlignRight | Qt::AlignBottom);
    return button;
}

// The content sits in its own layout nested in the dialog's main layout, aligned to the top and
// centred.
QVBoxLayout *contentLayout(HDRInfoDialog *dialog)
{
    auto *layout = new QVBoxLayout();
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    dialog->MainLayout()->addLayout(layout);
    return layout;
}

} // namespace

// ---- about --------------------------------------------------------------------

QString HDRAboutWindow::VersionText(const QString &notice, const QString &homepage)
{
    // Example: major 3, minor 7, build 42 gives "V3.07.00042", with the minor padded to two digits
    // and the build to five.
    const QString version = QStringLiteral("V%1.%2.%3")
                                .arg(PL_PRODUCT_VERSION_MAJOR)
                                .arg(PL_PRODUCT_VERSION_MINOR, 2, 10, QLatin1Char('0'))
                                .arg(PL_PRODUCT_VERSION_BUILD, 5, 10, QLatin1Char('0'));
    QString text = QStringLiteral("<H4>%1 %2 - %3%4 - ")
                       .arg(QCoreApplication::translate("Program", "VERSION_NAME VARNELO"),
                            QCoreApplication::translate("Program", "VARNELO VERSION_NORMAL"), version, QString());
    text += notice;
    // The replacement ignores case, so the placeholder is found however the translated notice
    // spells it; with an empty homepage it is simply removed.
    return text.replace(QStringLiteral("CODE_HOMEPAGEURL"), homepage, Qt::CaseInsensitive);
}

HDRAboutWindow::HDRAboutWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("About"), QIcon()));
    setWindowTitle(tr("Über Varnelo"));
    QVBoxLayout *layout = contentLayout(this);
    // The main window builds this window after it has read its homepage address.
    const auto *main = qobject_cast<const HDRMainWindow *>(parent);
    // The cast yields null when the parent is not the main window, and the homepage then stays
    // empty.
    const QString homepage = main ? main->m_sHomepageURL : QString();
    m_pVersionBrowser =
        addBox(layout, this, tr("About Groupbox Version"), VersionText(tr("VARNELO About copyright text & links"), homepage),
               kVersionHeight);
    addBox(layout, this, tr("About Groupbox Credits"), tr("About credits Liste"), kCreditsHeight);
    addBox(layout, this, tr("About Groupbox License"), tr("About License Liste"), kLicenseHeight);
    auto *row = new QHBoxLayout();
    layout->addLayout(row);
    m_pOKButton = addRightButton(row, this, tr("OK"), tr("About verlassen"));
    connect(m_pOKButton, &QPushButton::clicked, this, &HDRAboutWindow::confirmClicked);
}

void HDRAboutWindow::confirmClicked()
{
    close();
}

void HDRAboutWindow::done(int r)
{
    QDialog::done(r);
}

void HDRAboutWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}

// ---- welcome --------------------------------------------------------------------

HDRWelcomeWindow::HDRWelcomeWindow(const QString &text, const QString &iniPath, bool showCheckBox,
                                   QWidget *parent)
    : HDRInfoDialog(parent)
{
    // The theme has no "ProgrammSymbol": the window takes the program symbol the other windows show.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSymbol"),
                                   QIcon::fromTheme(QStringLiteral("ProgrammSmybol"), QIcon())));
    setWindowTitle(tr("Willkommen"));
    // The ini path must be set before ShowAlwaysFromSettings below, which builds the file name
    // from it.
    SetIniPath(iniPath);
    m_bShowCheckBox = showCheckBox;
    QVBoxLayout *layout = contentLayout(this);
    // The text is kept so that AppendText can add to it and set the whole HTML again.
    m_sText = text;
    m_pTextBrowser = readOnlyBrowser(this, m_sText);
    m_pTextBrowser->setFixedSize(BROWSER_WIDTH, BROWSER_HEIGHT);
    layout->addWidget(m_pTextBrowser);

    auto *row = new QHBoxLayout();
    layout->addLayout(row);
    m_pShowAlwaysCheck = new QCheckBox(tr("Fenster immer anzeigen"), this);
    m_pShowAlwaysCheck->setToolTip(HDRToolTipText(tr("tooltip Checkbox immer anzeigen")));
    ShowAlwaysFromSettings();
    connect(m_pShowAlwaysCheck, &QCheckBox::clicked, this, &HDRWelcomeWindow::showAlwaysClicked);
    // A hidden checkbox still carries the value read from the settings.
    m_pShowAlwaysCheck->setVisible(m_bShowCheckBox);
    row->addWidget(m_pShowAlwaysCheck);
    m_pCloseButton = addRightButton(row, this, tr("Schließen"), tr("Welcome verlassen"));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRWelcomeWindow::confirmClicked);
}

void HDRWelcomeWindow::SetIniPath(const QString &iniPath)
{
    m_sIniPath = iniPath;
}

void HDRWelcomeWindow::AppendText(const QString &s)
{
    m_sText += s;
    m_pTextBrowser->setHtml(m_sText);
}

void HDRWelcomeWindow::Reset()
{
    // Forces the window back to being shown and writes that to the file at once.
    m_pShowAlwaysCheck->setChecked(true);
    ShowAlwaysToSettings();
}

void HDRWelcomeWindow::ShowAlwaysFromSettings()
{
    // The ini path is joined to the file name with no separator, so it must already end with one.
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(m_sIniPath + QStringLiteral("welcome.ini"));
    // A missing file or key counts as show always; nothing is written in that case.
    if (!settings || !settings->contains(QStringLiteral("ShowAlways"))) {
        m_pShowAlwaysCheck->setChecked(true);
        return;
    }
    const bool show = settings->value(QStringLiteral("ShowAlways")).toBool();
    // The value read is also printed to standard output.
    std::printf("WelcomeShowAlways %d\n", show ? 1 : 0);
    m_pShowAlwaysCheck->setChecked(show);
}

void HDRWelcomeWindow::ShowAlwaysToSettings()
{
    const std::unique_ptr<CSettingsFile> settings =
        PL_WriteSettingsFileWithRoom(m_sIniPath + QStringLiteral("welcome.ini"));
    // Stores the checkbox's current state; each click of the checkbox comes here through
    // showAlwaysClicked.
    settings->setValue(QStringLiteral("ShowAlways"), m_pShowAlwaysCheck->isChecked());
}

void HDRWelcomeWindow::showAlwaysClicked()
{
    ShowAlwaysToSettings();
}

void HDRWelcomeWindow::confirmClicked()
{
    close();
}

void HDRWelcomeWindow::done(int r)
{
    QDialog::done(r);
}

void HDRWelcomeWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}
