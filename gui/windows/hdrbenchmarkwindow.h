#pragma once
// The benchmark window: for 50 seconds five timed phases send a 512 x 512
// panel of the built-in test picture through a fixed chain of kernels (run
// by CBenchmarkRun), showing each result at once with a speedometer of the
// frame rate; each phase's speed in megapixels per second and finally the
// score in Marks appear beside it. An untimed closing animation runs on
// until the window is closed.

#include "gui/base/hdrdialogs.h"
#include "model/benchmarkrun.h"

#include <QImage>
#include <QLabel>

class QPushButton;
class QTextBrowser;
class QTimer;

class benchmarkQLabel : public QLabel
{
    Q_OBJECT

public:
    explicit benchmarkQLabel(QWidget *parent);

    // Ten degrees per factor 1.35 of (1000 / tick time + 1), from -120.
    static float NeedleTarget(float renderTime);
    // Red at h = 0, yellow at 1, green at 2, h = 2 (120 + angle) / 240.
    static QColor NeedleColor(float angle);

    float m_fRenderTime = 1000.0f; // ms of the last tick's kernel time
    QImage m_imgTacho;
    float m_fNeedleTarget = -120.0f;
    float m_fNeedleAngle = -120.0f;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class HDRBenchmarkWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr int PANEL = CBenchmarkRun::PANEL;
    static constexpr int BROWSER_WIDTH = 400;
    static constexpr int BUTTON_WIDTH = 106;
    static constexpr int BUTTON_HEIGHT = 34;

    explicit HDRBenchmarkWindow(QWidget *parent);
    ~HDRBenchmarkWindow() override;

    void SetText();

    benchmarkQLabel *m_pViewLabel = nullptr;
    QTextBrowser *m_pTextBrowser = nullptr;
    QPushButton *m_pExitButton = nullptr;
    uint16_t *m_pWorkBuffer = nullptr;
    uint32_t *m_pViewBuffer = nullptr;
    double m_dStartTime = 0.0;
    double m_dElapsed = 0.0;
    QTimer *m_pTimer = nullptr;
    float m_fTimerInterval = 1.0f;
    QImage m_imgBenchmark;
    QString m_sText;
    CBenchmarkRun m_Run;

public slots:
    void exitClicked();
    void done(int r) override;
    void calcView();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillPanel();
    float runTimedKernels();
    void showPanel();
};
