#pragma once
// Progress service: every long operation creates an HDRProgressThread for its
// own duration; code anywhere below it (the engine included, through
// C_AddMessage) reports through the static functions, which address the
// current instance and do nothing while there is none. A worker thread shows
// the progress window after a delay; after an error the end of the operation
// waits until the user presses "continue".

#include <QMetaType>
#include <QString>
#include <QThread>
#include <QWidget>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QTextEdit;

typedef float f32;

// One report, copied by value through queued signals.
struct SMessage
{
    uint32_t m_uCategory = 0; // id of the reporting operation
    QString m_sText;          // empty: the report carries only progress
    uint32_t m_uLevel = 0;    // 0 information, 1 warning, 2 error
    f32 m_fProgress = -1.0f;  // fraction 0..1 of the category's work; -1 none
};
Q_DECLARE_METATYPE(SMessage)

class HDRProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HDRProgressWindow(const QString &title);

    void SetWindowTitle(const QString &title);
    // Shows the cancel button (and the log when showLog is set) in place of the
    // waiting icon; the caller connects the returned button's clicked().
    QPushButton *EnableCancelButton(bool showLog);
    // Shows the continue button and the log after an error.
    void EnableContinueButton();
    void CenterToScreen();
    QLabel *CreateLabel(const QString &iconName);

    uint32_t HighestLevel() const { return m_uHighestLevel; }
    QTextEdit *MessageLog() const { return m_pMessageLog; }
    QProgressBar *ProgressBar() const { return m_pProgressBar; }
    QLabel *WaitingIcon() const { return m_pWaitingIcon; }
    QPushButton *ContinueButton() const { return m_pContinueButton; }
    QPushButton *CancelButton() const { return m_pCancelButton; }

public slots:
    void receiveMessage(SMessage sMessage, f32 fOverallProgress);
    void updateWindowTitle(QString WindowTitle);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildLayout();
    void ApplyStyleSheets();

    QTextEdit *m_pMessageLog = nullptr;
    QProgressBar *m_pProgressBar = nullptr;
    QLabel *m_pWaitingIcon = nullptr;
    QPushButton *m_pContinueButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;
    uint32_t m_uHighestLevel = 0;
    QString m_sBaseTitle;
};

class HDRProgressThread : public QThread
{
    Q_OBJECT

public:
    struct SCategory
    {
        uint32_t m_uId = 0;
        f32 m_fProgress = 0.0f; // only grows
    };

    HDRProgressThread(unsigned nCategories, unsigned delayMs);
    HDRProgressThread(unsigned nCategories, const QString &title, unsigned delayMs);
    ~HDRProgressThread() override;

    // Ends the reporting; after an error it first waits for "continue". Returns
    // when the worker thread has finished.
    void Quit();

    // The window of this operation (the batch window enables its cancel button).
    HDRProgressWindow *Window() const { return m_pWindow; }

    // The current instance: the latest constructed one still alive, or null.
    static HDRProgressThread *Current();

    // Reporting, from any thread; each does nothing without a current instance.
    static void OpenCategory(unsigned id, bool lock);
    static void AddMessage(const SMessage &message);
    static void AddMessage(unsigned category, const QString &text, unsigned level, float progress);
    static void AddMessage(unsigned category, const QString &text, unsigned level);
    static void AddMessage(unsigned category, float progress);
    static void SetTitle(const QString &text);
    static void ForcedQuit();

signals:
    void showWindow();
    void repaintWindow();
    void sendMessage(SMessage sMessage, f32 fOverallProgress);
    void updateWindowTitle(QString text);

public slots:
    void continueClicked();

protected:
    void run() override;

private:
    void Init(unsigned nCategories, const QString &title, unsigned delayMs);
    void AddCategory(unsigned id);
    SCategory *GetCategory(unsigned id);
    f32 OverallProgress() const;

    std::vector<SCategory> m_Categories;
    uint32_t m_uCategoryCount = 0;
    bool m_bListLocked = false;
    std::mutex m_Mutex;
    bool m_bDone = false;
    bool m_bWaiting = false;
    uint32_t m_uDelayMs = 0;
    std::condition_variable m_WaitCondition;
    HDRProgressWindow *m_pWindow = nullptr;
    bool m_bQuitStarted = false;

    static HDRProgressThread *s_pInstance;
};
