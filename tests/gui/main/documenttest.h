#pragma once
// A shown main window with a temporary home, small picture files, and
// helpers that answer the modal boxes and the progress window's "continue"
// the document commands open, keeping what they showed.

#include "gui/base/hdrprogresswindow.h"
#include "model/exposureseries.h"
#include "model/importsettings.h"
#include "model/project.h"
#include "platform/log.h"
#include "tests/gui/main/mainwindowtest.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <mutex>

// Presses "continue" of every progress window that waits after an error and
// answers every modal dialog with the given function; keeps their texts.
class CDialogAnswerer
{
public:
    // The default answer presses the button with the text "Nein", else "Ok",
    // else rejects the dialog.
    explicit CDialogAnswerer(std::function<void(QWidget *)> answer = {})
        : m_Answer(std::move(answer))
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Poll(); });
        m_Timer.start();
    }

    static bool PressButton(QWidget *dialog, const QString &text)
    {
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text() == text && button->isVisible()) {
                button->click();
                return true;
            }
        return false;
    }

    QStringList m_ProgressLogs;
    QStringList m_DialogTexts;

private:
    void Poll()
    {
        if (HDRProgressThread *progress = HDRProgressThread::Current()) {
            HDRProgressWindow *window = progress->Window();
            // One press per window: the button stays up until its operation ends.
            QPushButton *button = window ? window->ContinueButton() : nullptr;
            if (button && button->isVisible() && button->isEnabled()) {
                m_ProgressLogs << window->MessageLog()->toPlainText();
                button->click();
                button->setEnabled(false);
            }
        }
        QWidget *modal = QApplication::activeModalWidget();
        // The progress window is answered above.
        if (!modal || modal == m_pLastModal || qobject_cast<HDRProgressWindow *>(modal))
            return;
        m_pLastModal = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            m_DialogTexts << box->text() + (box->informativeText().isEmpty() ? QString() : " " + box->informativeText());
        else
            m_DialogTexts << modal->windowTitle();
        // Answered later in the loop: the dialog must be running its exec first.
        QTimer::singleShot(0, modal, [this, modal] {
            m_pLastModal = nullptr;
            // A window that closes itself after a delay is seen again before it
            // goes; by now it may be gone, and must not be answered twice.
            if (!modal->isVisible())
                return;
            if (m_Answer) {
                m_Answer(modal);
                return;
            }
            if (!PressButton(modal, QStringLiteral("Nein")) && !PressButton(modal, QStringLiteral("Ok")))
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
        });
    }

    std::function<void(QWidget *)> m_Answer;
    QTimer m_Timer;
    QWidget *m_pLastModal = nullptr;
};

// Saves what the widget shows into the screenshot folder of the build tree.
inline void Screenshot(QWidget *widget, const char *name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    QApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
}

class DocumentTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        m_Logged.clear();
        PL_SetLogSink([this](const std::string &line) {
            const std::lock_guard<std::mutex> lock(m_LogMutex);
            m_Logged << QString::fromStdString(line);
        });
        MainWindowTest::SetUp();
        QDir().mkpath(m_Home.path() + QStringLiteral("/Varnelo Orvanta"));
        W().show();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        PL_SetLogSink(nullptr);
        IImportSettings::SetCurrent(nullptr);
        MP_UI_SetSaveTimeLineMode(0);
        MP_UI_SetAskForSaveProjectMode(1);
    }

    // A picture whose three channels differ in every pixel, saved by Qt.
    QString Png(const QString &name, int w = 48, int h = 32)
    {
        QImage image(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb(40 + x * 3, 90 + y * 4, 200 - x - y));
        const QString path = m_Dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString TextFile(const QString &name)
    {
        const QString path = m_Dir.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture here\n");
        return path;
    }
    bool Logged(const QString &line) const
    {
        const std::lock_guard<std::mutex> lock(m_LogMutex);
        return m_Logged.contains(line);
    }
    CExposureSeries *Series() { return W().m_pExposureSeries; }
    QString LoadedName() { return Series() ? Series()->GetFileName(0) : QString(); }

    testsupport::TempHome m_Home;
    QTemporaryDir m_Dir;
    mutable std::mutex m_LogMutex;
    QStringList m_Logged;
};
