/*
 * Shows the progress of long operations in a separate stay-on-top window. HDRProgressThread builds
 * that window in the constructing thread and connects its signals to it with queued connections.
 * It then installs the engine and model report sinks and pushes itself onto a stack of live
 * instances, whose last entry is s_pInstance. The static AddMessage, OpenCategory and SetTitle
 * lock the stack, update the current instance's categories and emit signals that the window
 * handles in its own thread. The worker thread only waits: it shows the window once the delay has
 * passed, then stays until Quit sets m_bDone and, after an error, until the user presses continue.
 */
#include "gui/base/hdrprogresswindow.h"

#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"

#include "engine/kernelthreads.h"

#include "model/progressreport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

// Read and written only while s_InstanceMutex is held.
HDRProgressThread *HDRProgressThread::s_pInstance = nullptr;

namespace {

// Guards the stack of live instances and, through it, every instance's
// category list and list lock: reports arrive from several threads at once.
// Standard primitives throughout, so the thread checker sees every hand-over.
std::mutex s_InstanceMutex;
// Live instances in construction order; the current one is the last.
std::vector<HDRProgressThread *> s_InstanceStack;

constexpr int ICON_BUTTON_SIZE = 34;
constexpr int WAIT_ICON_SIZE = 32;
constexpr int LOG_HEIGHT = 200;
constexpr int BAR_WIDTH = 400;
// How often the worker checks again while it waits for done or for continue.
constexpr int WORKER_POLL_MS = 250;
// How often Quit checks for the continue click while it processes events.
constexpr int QUIT_POLL_MS = 50;
// With no delay, the window gets one extra repaint after this many milliseconds.
constexpr int DELAY_ZERO_REPAINT_MS = 500;

// Codes such as #STYLE_BACKGROUND are replaced by the style engine in StyleSheet before use.
const char *const WINDOW_SHEET = "QWidget { background-color: #STYLE_BACKGROUND; }";

const char *const LOG_SHEET =
    "QTextEdit { border: 1px solid #STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+2) } QScrollBar:vertical { border: 1px solid "
    "#STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+3, "
    "stop:1 #STYLE_BACKGROUND+2); width: 11px; margin: 22px 0 22px 0; } QScrollBar::handle:vertical { border: 1px "
    "solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: "
    "1, y2: 0, stop: 0 #STYLE_MAINCOLOR-2, stop: 0.5 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR-1); min-height: "
    "20px; } QScrollBar::handle:vertical:hover { border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #STYLE_MAINCOLOR, "
    "stop: 0.5 #STYLE_MAINCOLOR+2, stop: 1 #STYLE_MAINCOLOR+1); min-height: 20px; } QScrollBar::add-line:vertical "
    "{ border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: "
    "0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+6, stop:1 #STYLE_BACKGROUND+3); height: 20px; "
    "subcontrol-position: bottom; subcontrol-origin: margin; } QScrollBar::sub-line:vertical { border: 1px solid "
    "#STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+6); height: 20px; subcontrol-position: top; "
    "subcontrol-origin: margin; } QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { border: 1px "
    "solid #STYLE_BORDERCOLOR+1; width: 3px; height: 3px; background: white; } QScrollBar::add-page:vertical, "
    "QScrollBar::sub-page:vertical { background: none; }";

const char *const BAR_SHEET =
    "QProgressBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND, stop: 0.50 "
    "#STYLE_BACKGROUND+1, stop: 1.0 #STYLE_BACKGROUND); border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS; color: #STYLE_PROBARTEXTCOL; font: bold 11px; text-align: center; } QProgressBar::chunk { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-1, stop: 0.50 "
    "#STYLE_MAINCOLOR+3, stop: 1.0 #STYLE_MAINCOLOR-2);  border-radius: STYLE_BORDERRADIUS-2; margin:  2px;  color: "
    "#STYLE_PROBARTEXTCOL; }";

const char *const BUTTON_SHEET =
    "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: "
    "1 #STYLE_BACKGROUND+2); border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:disabled { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #STYLE_BACKGROUND+4, stop: 1 #STYLE_BACKGROUND+5); border: 1px solid #STYLE_BORDERCOLOR; "
    "border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR-4; } QPushButton:hover { background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px "
    "solid #STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } "
    "QPushButton:hover:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR+1, stop: 1 #STYLE_MAINCOLOR+3); border: 1px solid #STYLE_MAINCOLOR+3; border-radius: "
    "STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } QPushButton:checked { background-color: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px "
    "solid #STYLE_MAINCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } QPushButton:pressed "
    "{ background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 "
    "#STYLE_MAINCOLOR-1); border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; }";

// Swaps the style codes for the values of the global style engine.
QString StyleSheet(const char *text)
{
    return CStyleSheetEngine::Global().ReplaceStyleSheetCodes(QString::fromLatin1(text));
}

// The buttons start hidden; EnableCancelButton and EnableContinueButton show them.
QPushButton *MakeIconButton(const char *iconName, const QString &toolTip)
{
    auto *button = new QPushButton(QIcon::fromTheme(QString::fromLatin1(iconName)), QString());
    button->setFixedSize(ICON_BUTTON_SIZE, ICON_BUTTON_SIZE);
    button->setToolTip(HDRToolTipText(toolTip));
    button->hide();
    return button;
}

// The engine's progress reports (C_AddMessage) arrive here.
void EngineProgressSink(int category, float progress)
{
    // No text is sent, so the window adds no log line and only the category's progress can change.
    HDRProgressThread::AddMessage(static_cast<unsigned>(category), progress);
}

// The model's progress calls arrive here.
class CModelProgressReporter : public IProgressReporter
{
public:
    // Each method forwards to the static of the same name, which uses whichever instance is
    // current, so reports go to the innermost open operation.
    void OpenCategory(unsigned int category, bool lock) override { HDRProgressThread::OpenCategory(category, lock); }
    void SetTitle(const QString &title) override { HDRProgressThread::SetTitle(title); }
    void AddMessage(unsigned int category, const QString &text, unsigned int level) override
    {
        HDRProgressThread::AddMessage(category, text, level);
    }
    void AddMessage(unsigned int category, const QString &text, unsigned int level, float progress) override
    {
        HDRProgressThread::AddMessage(category, text, level, progress);
    }
    void AddMessage(unsigned int category, float progress) override
    {
        HDRProgressThread::AddMessage(category, progress);
    }
};

// One reporter for the whole process; Init hands its address to CProgressReport each time an
// instance starts.
CModelProgressReporter s_ModelProgressReporter;

// Level 1 is yellow and 2 is red; any other level, 0 included, is green.
QColor LevelColor(uint32_t level)
{
    switch (level) {
    case 1:
        return QColor(255, 255, 128);
    case 2:
        return QColor(255, 128, 128);
    default:
        return QColor(128, 255, 128);
    }
}

} // namespace

// ---- HDRProgressWindow -----------------------------------------------------

HDRProgressWindow::HDRProgressWindow(const QString &title)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint)
{
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSmybol")));
    // Application-modal: input to every other window is blocked while this one is shown.
    setWindowModality(Qt::ApplicationModal);
    SetWindowTitle(title);
    setStyleSheet(StyleSheet(WINDOW_SHEET));
    // BuildLayout creates the widgets that ApplyStyleSheets styles, so it must run first.
    BuildLayout();
    ApplyStyleSheets();
    CenterToScreen();
}

void HDRProgressWindow::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);

    auto *logRow = new QHBoxLayout;
    logRow->setContentsMargins(0, 0, 0, 0);
    m_pMessageLog = new QTextEdit;
    m_pMessageLog->setReadOnly(true);
    m_pMessageLog->setFixedHeight(LOG_HEIGHT);
    // The log starts hidden; it appears through EnableCancelButton with showLog, or on an error.
    m_pMessageLog->hide();
    logRow->addWidget(m_pMessageLog);

    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(0, 0, 0, 0);
    m_pProgressBar = new QProgressBar;
    m_pProgressBar->setFixedWidth(BAR_WIDTH);
    m_pProgressBar->setTextVisible(true);
    // The bar shows percent, while the overall progress is 0..1; receiveMessage multiplies it by
    // 100.
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    barRow->addWidget(m_pProgressBar);

    m_pWaitingIcon = new QLabel;
    m_pWaitingIcon->setPixmap(QIcon::fromTheme(QStringLiteral("ProgressWait")).pixmap(WAIT_ICON_SIZE, WAIT_ICON_SIZE));
    m_pWaitingIcon->setAlignment(Qt::AlignCenter);
    m_pWaitingIcon->setScaledContents(false);
    m_pWaitingIcon->setFixedSize(ICON_BUTTON_SIZE, ICON_BUTTON_SIZE);
    barRow->addWidget(m_pWaitingIcon);

    m_pContinueButton = MakeIconButton("ProgressContinue", tr("Fortfahren"));
    barRow->addWidget(m_pContinueButton);

    m_pCancelButton = MakeIconButton("ProgressStop", tr("Abbrechen"));
    // Stays disabled until EnableCancelButton.
    m_pCancelButton->setEnabled(false);
    barRow->addWidget(m_pCancelButton);

    layout->addLayout(logRow);
    layout->addLayout(barRow);
}

void HDRProgressWindow::ApplyStyleSheets()
{
    m_pMessageLog->setStyleSheet(StyleSheet(LOG_SHEET));
    m_pProgressBar->setStyleSheet(StyleSheet(BAR_SHEET));
    const QString buttons = StyleSheet(BUTTON_SHEET);
    m_pContinueButton->setStyleSheet(buttons);
    m_pCancelButton->setStyleSheet(buttons);
}

void HDRProgressWindow::SetWindowTitle(const QString &title)
{
    m_sBaseTitle = title;
    setWindowTitle(title);
}

void HDRProgressWindow::updateWindowTitle(QString WindowTitle)
{
    // Appends to the base title kept by SetWindowTitle, so repeated calls replace the suffix
    // instead of piling it up, e.g. "Save" and "a.exr" give "Save a.exr".
    setWindowTitle(m_sBaseTitle + QStringLiteral(" ") + WindowTitle);
}

void HDRProgressWindow::receiveMessage(SMessage sMessage, f32 fOverallProgress)
{
    // Progress-only reports have empty text and add no log line.
    if (!sMessage.m_sText.isEmpty()) {
        m_pMessageLog->setTextColor(LevelColor(sMessage.m_uLevel));
        m_pMessageLog->append(sMessage.m_sText);
    }
    // The overall value is already clamped to 0..1, and 0 leaves the bar unchanged; e.g. 0.456
    // becomes 45 because the cast truncates.
    if (fOverallProgress > 0.0f)
        m_pProgressBar->setValue(static_cast<int>(fOverallProgress * 100.0f));
    // The highest level seen so far decides in Quit whether the user must confirm before the
    // window goes.
    if (sMessage.m_uLevel > m_uHighestLevel)
        m_uHighestLevel = sMessage.m_uLevel;
}

// Returns the button so the caller can connect its own cancel handling; the window is refitted
// because the log may just have appeared.
QPushButton *HDRProgressWindow::EnableCancelButton(bool showLog)
{
    m_pWaitingIcon->hide();
    m_pContinueButton->hide();
    m_pCancelButton->setEnabled(true);
    m_pCancelButton->show();
    if (showLog)
        m_pMessageLog->show();
    CenterToScreen();
    return m_pCancelButton;
}

void HDRProgressWindow::EnableContinueButton()
{
    m_pWaitingIcon->hide();
    m_pContinueButton->show();
    // Sent as a level-2 report on category 0 through the current instance; if category 0 is
    // unknown and the list is locked, no line appears.
    HDRProgressThread::AddMessage(0, tr("Es ist ein Fehler aufgetreten, Protokoll oder fortfahren"), 2);
    m_pMessageLog->show();
    CenterToScreen();
}

void HDRProgressWindow::CenterToScreen()
{
    // The size is fixed, but a row that became visible (the log) needs room:
    // release the size, fit it to the contents and fix it again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(size());
    // With no primary screen, the window keeps its position.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

QLabel *HDRProgressWindow::CreateLabel(const QString &iconName)
{
    auto *label = new QLabel;
    // A 48x48 boxed icon label that starts disabled, so it is drawn greyed until it is enabled.
    label->setPixmap(QIcon::fromTheme(iconName).pixmap(48, 48));
    label->setFixedSize(48, 48);
    label->setScaledContents(true);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    return label;
}

void HDRProgressWindow::closeEvent(QCloseEvent *event)
{
    // Closes only when its operation ends.
    event->ignore();
}

void HDRProgressWindow::showEvent(QShowEvent *)
{
}

// ---- HDRProgressThread -----------------------------------------------------

HDRProgressThread::HDRProgressThread(unsigned nCategories, unsigned delayMs)
{
    // Same as the other constructor, with a default window title.
    Init(nCategories, tr("Fortschritt"), delayMs);
}

HDRProgressThread::HDRProgressThread(unsigned nCategories, const QString &title, unsigned delayMs)
{
    Init(nCategories, title, delayMs);
}

void HDRProgressThread::Init(unsigned nCategories, const QString &title, unsigned delayMs)
{
    m_uCategoryCount = nCategories;
    m_uDelayMs = delayMs;
    m_bListLocked = false;
    m_bDone = false;
    m_bWaiting = false;

    // The worker thread never touches the window directly; it reaches it only through queued
    // signals.
    m_pWindow = new HDRProgressWindow(title);

    // Queued connections: emits from the worker or from reporting threads run these slots in the
    // window's thread.
    connect(this, &HDRProgressThread::showWindow, m_pWindow, &QWidget::show, Qt::QueuedConnection);
    connect(this, &HDRProgressThread::repaintWindow, m_pWindow, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    connect(this, &HDRProgressThread::sendMessage, m_pWindow, &HDRProgressWindow::receiveMessage, Qt::QueuedConnection);
    connect(this, &HDRProgressThread::updateWindowTitle, m_pWindow, &HDRProgressWindow::updateWindowTitle,
            Qt::QueuedConnection);
    // The click reaches continueClicked through the event loop; during Quit's wait, its
    // processEvents calls deliver it.
    connect(m_pWindow->ContinueButton(), &QPushButton::clicked, this, &HDRProgressThread::continueClicked,
            Qt::QueuedConnection);
    // Registration lets SMessage and f32 be copied into the arguments of queued signals.
    qRegisterMetaType<SMessage>("SMessage");
    qRegisterMetaType<f32>("f32");
    // Both report paths go to this file's forwarders, which follow s_pInstance, so a nested
    // instance needs no new sink.
    C_SetMessageSink(&EngineProgressSink);
    CProgressReport::SetReporter(&s_ModelProgressReporter);

    // Published only now: a worker's report finds the instance built and its
    // window connected, never half made.
    {
        std::lock_guard<std::mutex> locker(s_InstanceMutex);
        s_InstanceStack.push_back(this);
        s_pInstance = this;
    }

    // With no delay, the window is shown at once: the queued show is delivered by processEvents
    // here instead of waiting for the worker.
    if (delayMs == 0) {
        emit showWindow();
        QTimer::singleShot(DELAY_ZERO_REPAINT_MS, m_pWindow, qOverload<>(&QWidget::update));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Started last, after publishing, so the worker reads the delay and flags as set above.
    start(QThread::InheritPriority);
}

HDRProgressThread::~HDRProgressThread()
{
    // Quit comes first and joins the worker before the instance leaves the stack and its window is
    // deleted.
    Quit();
    {
        // Only this instance leaves; an outer operation gets its reports back.
        std::lock_guard<std::mutex> locker(s_InstanceMutex);
        s_InstanceStack.erase(std::remove(s_InstanceStack.begin(), s_InstanceStack.end(), this),
                              s_InstanceStack.end());
        // The previous live instance becomes current again, e.g. a stack of [outer, inner] becomes
        // [outer].
        s_pInstance = s_InstanceStack.empty() ? nullptr : s_InstanceStack.back();
    }
    delete m_pWindow;
    m_pWindow = nullptr;
}

void HDRProgressThread::Quit()
{
    // A second call (after ForcedQuit, or from events processed while this one
    // waits for "continue") has nothing left to do.
    if (m_bQuitStarted)
        return;
    m_bQuitStarted = true;

    bool bError = false;
    {
        std::unique_lock<std::mutex> locker(m_Mutex);
        m_bDone = true;
        // A message of level 2 or higher counts as an error; m_bWaiting then keeps the worker, and
        // Quit, waiting for continue.
        bError = m_pWindow->HighestLevel() > 1;
        if (bError)
            m_bWaiting = true;
        // Wakes the worker from whichever wait it is in.
        m_WaitCondition.notify_all();
    }
    // Outside the mutex: the closing error line processes events, and a queued
    // continueClicked must not find the mutex taken.
    if (bError)
        m_pWindow->EnableContinueButton();

    // Let the user read the log and press "continue" (its queued click clears
    // the waiting flag); the worker then leaves its last loop.
    while (bError && isRunning()) {
        {
            std::unique_lock<std::mutex> locker(m_Mutex);
            if (m_bWaiting)
                m_WaitCondition.wait_for(locker, std::chrono::milliseconds(QUIT_POLL_MS));
            // bError now follows m_bWaiting, so the loop ends once continue was clicked or the
            // worker has stopped.
            bError = m_bWaiting;
        }
        // All events, user input included, so that the continue button can actually be clicked.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Joins the worker; without an error it is already leaving, since m_bDone is set.
    wait();
    // The worker's last steps, all under its lock, are ordered before wait()
    // returns only inside Qt; taking the lock once more shows that order to
    // the thread checker.
    std::lock_guard<std::mutex> joined(m_Mutex);
}

// Holds m_Mutex except while waiting. It shows the window after the delay, then waits until done
// and, if an error was flagged, until continue.
void HDRProgressThread::run()
{
    std::unique_lock<std::mutex> locker(m_Mutex);
    // Quit came before the worker ran and without an error, so the window is never shown from
    // here.
    if (m_bDone && !m_bWaiting)
        return;
    // The delay is an unsigned count: the callers' -1 waits about 49.7 days,
    // that is, until Quit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_uDelayMs);
    // The loop absorbs spurious wake-ups; Quit ends it early through m_bDone.
    while (!m_bDone && std::chrono::steady_clock::now() < deadline)
        m_WaitCondition.wait_until(locker, deadline);
    // An operation that ended within the delay never shows the window, unless it ended with an
    // error.
    if (m_bDone && !m_bWaiting)
        return;
    emit showWindow();
    while (!m_bDone)
        m_WaitCondition.wait_for(locker, std::chrono::milliseconds(WORKER_POLL_MS));
    // After an error, the worker stays until continueClicked clears m_bWaiting; Quit learns of
    // this through isRunning.
    while (m_bWaiting)
        m_WaitCondition.wait_for(locker, std::chrono::milliseconds(WORKER_POLL_MS));
}

void HDRProgressThread::continueClicked()
{
    std::unique_lock<std::mutex> locker(m_Mutex);
    // Clears the flag that both the worker and Quit wait on, and wakes them.
    m_bWaiting = false;
    m_WaitCondition.notify_all();
}

HDRProgressThread *HDRProgressThread::Current()
{
    std::lock_guard<std::mutex> locker(s_InstanceMutex);
    return s_pInstance;
}

void HDRProgressThread::AddCategory(unsigned id)
{
    // A duplicate id is ignored, so each id is listed once; callers hold s_InstanceMutex.
    if (!GetCategory(id))
        m_Categories.push_back({id, 0.0f});
}

// Linear search over the opened categories; the caller holds s_InstanceMutex.
HDRProgressThread::SCategory *HDRProgressThread::GetCategory(unsigned id)
{
    for (SCategory &category : m_Categories) {
        if (category.m_uId == id)
            return &category;
    }
    return nullptr;
}

f32 HDRProgressThread::OverallProgress() const
{
    // Sum over the opened categories divided by the declared count, e.g. 4 declared with 1.0, 0.5
    // and 0 opened gives 1.5/4 = 0.375; categories not yet opened count as 0, and the clamp caps
    // the result at 1 when more are opened than declared.
    f32 fSum = 0.0f;
    for (const SCategory &category : m_Categories)
        fSum += category.m_fProgress;
    // No declared category counts as one rather than dividing by zero.
    const f32 fOverall = fSum / static_cast<f32>(std::max<uint32_t>(m_uCategoryCount, 1));
    return std::clamp(fOverall, 0.0f, 1.0f);
}

void HDRProgressThread::OpenCategory(unsigned id, bool lock)
{
    std::lock_guard<std::mutex> locker(s_InstanceMutex);
    HDRProgressThread *instance = s_pInstance;
    // Once a call with lock set to true has passed, the list is closed: later opens are ignored
    // here and messages for unknown ids are dropped in AddMessage.
    if (!instance || instance->m_bListLocked)
        return;
    instance->AddCategory(id);
    // With lock false, the list stays open and a later call may still lock it.
    instance->m_bListLocked = lock;
}

void HDRProgressThread::AddMessage(const SMessage &message)
{
    {
        std::lock_guard<std::mutex> locker(s_InstanceMutex);
        HDRProgressThread *instance = s_pInstance;
        if (!instance)
            return;
        SCategory *category = instance->GetCategory(message.m_uCategory);
        if (category) {
            // Progress only grows; -1, lower values and NaN leave it alone.
            if (message.m_fProgress >= 0.0f && message.m_fProgress >= category->m_fProgress)
                category->m_fProgress = message.m_fProgress;
        } else if (instance->m_bListLocked) {
            // An unknown category is dropped only when the list is locked; while the list is open
            // its message still shows, but its progress counts nowhere.
            return;
        }
        // Emitted while the stack mutex is held, so the instance cannot leave the stack meanwhile,
        // and the overall value matches the category state at this moment.
        emit instance->sendMessage(message, instance->OverallProgress());
        emit instance->repaintWindow();
    }
    // In the GUI thread this delivers the queued show, message and repaint, so
    // the window lives while the GUI thread computes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HDRProgressThread::AddMessage(unsigned category, const QString &text, unsigned level, float progress)
{
    SMessage message;
    message.m_uCategory = category;
    message.m_sText = text;
    message.m_uLevel = level;
    message.m_fProgress = progress;
    AddMessage(message);
}

void HDRProgressThread::AddMessage(unsigned category, const QString &text, unsigned level)
{
    // A progress of -1 is ignored by the category update, so only text and level arrive.
    AddMessage(category, text, level, -1.0f);
}

void HDRProgressThread::AddMessage(unsigned category, float progress)
{
    // Empty text adds no log line; only the bar may move.
    AddMessage(category, QString(), 0, progress);
}

void HDRProgressThread::SetTitle(const QString &text)
{
    std::lock_guard<std::mutex> locker(s_InstanceMutex);
    if (!s_pInstance)
        return;
    // The queued title reaches the window, which appends it to its base title.
    emit s_pInstance->updateWindowTitle(text);
    emit s_pInstance->repaintWindow();
}

void HDRProgressThread::ForcedQuit()
{
    // Current releases the stack mutex before Quit runs. The instance stays on the stack until it
    // is destroyed, so later reports still reach its window.
    HDRProgressThread *instance = Current();
    if (instance)
        instance->Quit();
}
