#pragma once
// The batch window: processes a folder of pictures unattended, and browses
// picture data (window mode 1).

#include "gui/base/hdrdialogs.h"
#include "model/exposureseries.h"

#include <QString>
#include <QVector>

class HDROperatorDockWidget;
class HDRPresetsDockWidget;

class HDRBatchWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    // It reads the two docks when it processes.
    HDRBatchWindow(QWidget *parent, HDROperatorDockWidget *operators, HDRPresetsDockWidget *presets);

    // 1 the image-data browser, 0 batch processing.
    void setWindowMode(int mode) { m_iWindowMode = mode; }
    int WindowMode() const { return m_iWindowMode; }
    // The source folder the next showing takes.
    void setDragDropFolder(const QString &folder) { m_sDragDropFolder = folder; }
    QString DragDropFolder() const { return m_sDragDropFolder; }
    // The loading records of the series the user chose to open as a project
    // ("Als Projekt öffnen"), handed over once: empty when none was chosen.
    QVector<SExposure> TakeSeriesToOpen();
    void SetSeriesToOpen(const QVector<SExposure> &records) { m_vecSeriesToOpen = records; }

private:
    int m_iWindowMode = 0;
    QString m_sDragDropFolder;
    QVector<SExposure> m_vecSeriesToOpen;
    HDROperatorDockWidget *m_pOperatorDock = nullptr;
    HDRPresetsDockWidget *m_pPresetsDock = nullptr;
};
