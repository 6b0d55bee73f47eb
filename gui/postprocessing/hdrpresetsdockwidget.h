#pragma once
// The presets dock ("Voreinstellungen"): one tile per preset file with its
// thumbnail, rendered one per tick of the preview timer.

#include "gui/base/hdrdockwidget.h"
#include "gui/base/hdrglobalpointer.h"

#include <QTimer>

class CPostProcessing;
class HDRPresetGroupBox;

class HDRPresetsDockWidget;
// The presets dock while it exists, else null.
extern HDRPresetsDockWidget *g_pHDRPresetsDockWidget;

class HDRPresetsDockWidget : public HDRDockWidget
{
    Q_OBJECT

public:
    static constexpr int PREVIEW_TIMER_MS = 20;

    HDRPresetsDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Restarts the tile previews and renders the current preset into the main view.
    void CreateAllPreviews(bool mainView);
    void resetLabelHighlights();
    HDRPresetGroupBox *GetSelectedPresetGroupBox() const;

    void GetInfoText(QString &text) override;

    // Renders one tile thumbnail per tick.
    QTimer m_PreviewTimer;

signals:
    void combineClicked();
    void updatePostProcessing(CPostProcessing *chain, HDRPresetGroupBox *tile);
    void updatePostProcessing(CPostProcessing *chain, HDRPresetGroupBox *tile, bool forced);

private:
    CGlobalPointer<HDRPresetsDockWidget> m_GlobalPointer{g_pHDRPresetsDockWidget, this};
};

// Pauses the presets dock's preview timer for its lifetime. Pauses nest
// through one process-wide count: the first stops the timer, the last to end
// starts it again.
class HDRPresetTimerStopHelper
{
public:
    HDRPresetTimerStopHelper();
    ~HDRPresetTimerStopHelper();
    HDRPresetTimerStopHelper(const HDRPresetTimerStopHelper &) = delete;
    HDRPresetTimerStopHelper &operator=(const HDRPresetTimerStopHelper &) = delete;

    static unsigned int m_uiRefCnt;
};
