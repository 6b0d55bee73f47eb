/*
 * Builds the dialog frames that all windows share. HDRInfoDialog owns a horizontal main layout
 * that subclasses fill. CreateInfoArea then appends a separator, a checkable help button and a
 * text browser. From then on, each show copies the information dock's HTML into the browser, sets
 * the button from the main window's show-info action and hides the dock. Each click emits
 * showInfo, which is passed on to the main window, and done() writes the button state back to that
 * action. The message box, input prompt and file dialog only set up their Qt base in the
 * constructor.
 */
#include "gui/base/hdrdialogs.h"

#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrtooltip.h"
#include "gui/base/mainwindowhost.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Flags shared by the message box and the input prompt.
constexpr Qt::WindowFlags FIXED_DIALOG_FLAGS = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint; // 0x103
// Number of blanks appended to the input label, so the label and the prompt become wider.
constexpr int INPUT_LABEL_PADDING = 50;

// False when there is no main window host or no action, so the help browser then starts hidden.
bool ShowInfoChecked()
{
    const QAction *action = g_pMainWindowHost ? g_pMainWindowHost->ShowInfoAction() : nullptr;
    return action && action->isChecked();
}

} // namespace

// ---- _QTextBrowser ----------------------------------------------------------

_QTextBrowser::_QTextBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
}

// Empty on purpose: the base handler is never called, so a right click opens no menu.
void _QTextBrowser::contextMenuEvent(QContextMenuEvent *)
{
}

// ---- HDRInfoDialog ----------------------------------------------------------

HDRInfoDialog::HDRInfoDialog(QWidget *parent)
    : QDialog(parent, WINDOW_FLAGS)
{
    // Window-modal: input to the parent window and its ancestors is blocked, while other top-level
    // windows stay usable.
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowOpacity(1.0);
    m_pMainLayout = new QHBoxLayout;
    m_pMainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // SetFixedSize makes the dialog take the layout's size hint, so showing or hiding the help
    // browser changes the dialog's size once adjustSize runs.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(m_pMainLayout);
}

void HDRInfoDialog::CreateInfoArea()
{
    // A second call returns here, so the help area is added at most once; the other methods also
    // test this pointer to see whether the area exists.
    if (m_pInfoButton)
        return;
    // A 2-pixel black bar divides the subclass content from the help column.
    auto *separator = new QWidget(this);
    separator->setFixedWidth(2);
    separator->setStyleSheet(QStringLiteral("border: 2px solid black;"));
    m_pMainLayout->addWidget(separator);

    m_pInfoLayout = new QVBoxLayout;
    m_pInfoLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pInfoButton = new QPushButton(QIcon::fromTheme(QStringLiteral("help")), QString(), this);
    m_pInfoButton->setFixedSize(INFO_BUTTON_SIZE, INFO_BUTTON_SIZE);
    m_pInfoButton->setCheckable(true);
    m_pInfoButton->setToolTip(HDRToolTipText(tr("Informationen")));
    connect(m_pInfoButton, &QPushButton::clicked, this, &HDRInfoDialog::infoButtonClicked);
    m_pInfoLayout->addWidget(m_pInfoButton);

    m_pInfoBrowser = new _QTextBrowser(this);
    m_pInfoBrowser->setFixedWidth(INFO_BROWSER_WIDTH);
    m_pInfoBrowser->setOpenExternalLinks(true);
    m_pInfoBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pInfoBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pInfoLayout->addWidget(m_pInfoBrowser);
    m_pMainLayout->addLayout(m_pInfoLayout);

    // Each click changes the main window's setting at once.
    connect(this, &HDRInfoDialog::showInfo, this, [](bool show) {
        if (g_pMainWindowHost)
            g_pMainWindowHost->showInfoClickedExternal(show);
    });
}

// Shows or hides the browser to match the button and reports the new state, then refits the dialog
// without centring it, so it stays where the user put it.
void HDRInfoDialog::infoButtonClicked()
{
    const bool checked = m_pInfoButton->isChecked();
    m_pInfoBrowser->setVisible(checked);
    emit showInfo(checked);
    Resize(false);
}

void HDRInfoDialog::showEvent(QShowEvent *event)
{
    // Without a help area, the dialog shows as a plain QDialog.
    if (!m_pInfoButton) {
        QDialog::showEvent(event);
        return;
    }
    const bool show = ShowInfoChecked();
    m_pInfoButton->setChecked(show);
    // The dock's HTML is copied at each show, so the browser holds the text current at that
    // moment; without a dock, the browser keeps whatever it had.
    if (g_pInfoDockWidget)
        m_pInfoBrowser->setHtml(g_pInfoDockWidget->TextBrowser()->toHtml());
    m_pInfoBrowser->setVisible(show);
    // The help area stands in for the dock while the dialog is open.
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->hide();
    // Centred over the main window before the base show, so the dialog first appears in its final
    // place.
    Resize(true);
    QDialog::showEvent(event);
}

void HDRInfoDialog::done(int r)
{
    // done() is reached by accept, reject and close, so the choice made here always becomes the
    // setting the next dialog starts from.
    if (m_pInfoButton && g_pMainWindowHost)
        g_pMainWindowHost->SetShowInfoActChecked(m_pInfoButton->isChecked());
    QDialog::done(r);
}

// Fits the size to the contents; with center, the frame (decorations included) is centred on the
// main window, e.g. a 400x300 frame on a main window centred at (800,450) gets a top-left near
// (600,300).
void HDRInfoDialog::Resize(bool center)
{
    adjustSize();
    if (!center)
        return;
    adjustSize();
    if (!g_pMainWindowHost)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(g_pMainWindowHost->MainWindowGeometry().center());
    move(frame.topLeft());
}

// ---- HDRMessageBox ----------------------------------------------------------

HDRMessageBox::HDRMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                             const QString &yesText, const QString &noText)
    : QMessageBox(icon, title, text, QMessageBox::NoButton, parent, FIXED_DIALOG_FLAGS)
{
    // Minimum button sizes, so that short captions still give buttons of a usable size.
    setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    // With an empty caption there is no yes button: m_pYesButton stays null and YesClicked returns
    // false.
    if (!yesText.isEmpty())
        m_pYesButton = addButton(yesText, QMessageBox::YesRole);
    m_pNoButton = addButton(noText, QMessageBox::NoRole);
    // No is the default button, so Enter answers no unless SetYesIsStandardButton is called.
    setDefaultButton(m_pNoButton);
}

bool HDRMessageBox::YesClicked() const
{
    // clickedButton() can be null (e.g. after Escape with no escape button); the null test keeps a
    // box without a yes button from reporting yes in that case.
    return m_pYesButton && clickedButton() == m_pYesButton;
}

void HDRMessageBox::SetYesIsStandardButton()
{
    if (m_pYesButton)
        setDefaultButton(m_pYesButton);
}

// ---- HDRInputDialog ---------------------------------------------------------

HDRInputDialog::HDRInputDialog(QWidget *parent, const QString &title, const QString &label, const QString &text,
                               const QString &okText, const QString &cancelText)
    : QInputDialog(parent, FIXED_DIALOG_FLAGS)
{
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(title);
    // A label "Name:" becomes 55 characters wide, which raises the prompt's minimum width.
    setLabelText(label + QString(INPUT_LABEL_PADDING, QLatin1Char(' ')));
    setTextValue(text);
    setOkButtonText(okText);
    setCancelButtonText(cancelText);
}

// ---- HDRFileDialog ----------------------------------------------------------

HDRFileDialog::HDRFileDialog(QWidget *parent, const QString &caption, const QString &directory,
                             const QString &filter, QFileDialog::FileMode mode, QFileDialog::Option option)
    : QFileDialog(parent, Qt::Dialog)
{
    setWindowTitle(caption);
    setDirectory(directory);
    setNameFilter(filter);
    setFileMode(mode);
    // Only the one option passed in is switched on; all other options keep the QFileDialog
    // defaults.
    setOption(option, true);
}
