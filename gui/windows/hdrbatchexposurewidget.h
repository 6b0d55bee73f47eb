#pragma once
// One series of the batch window: a group box (checked: the series takes part
// in the run) with thumbnails of its pictures, the result thumbnail and the
// series' name as title. The widget owns its series, which it builds without
// registering it as the document (it is also built and deleted in the run's
// worker thread), and computes the merge, the preset preview and the
// full-size result through the model.

#include "gui/view/hdrexposurelabel.h"
#include "model/exposureseries.h"

#include <QGroupBox>
#include <QVarLengthArray>
#include <QVector>

class CExposureBatch;
class QAction;
class QHBoxLayout;

// A thumbnail that draws its pixmap itself, fitted into its frame.
class _HDRExposureLabel : public HDRExposureLabel
{
    Q_OBJECT

public:
    explicit _HDRExposureLabel(QWidget *parent = nullptr);
    ~_HDRExposureLabel() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class HDRBatchExposureWidget : public QGroupBox
{
    Q_OBJECT

public:
    static constexpr int THUMBNAIL_COUNT = 15;
    static constexpr int THUMBNAIL_WIDTH = 44;
    static constexpr int THUMBNAIL_HEIGHT = 34;
    static constexpr int RESULT_WIDTH = 84;
    static constexpr int RESULT_HEIGHT = 68;
    static constexpr int RESULT_SPACING = 81;

    // Window mode 0 batch processing (checkable), 1 the image-data browser.
    explicit HDRBatchExposureWidget(int mode);
    ~HDRBatchExposureWidget() override;

    // Appends the picture; true (and refreshed) when the series took it,
    // false when the caller keeps it.
    bool AddExposureBatch(CExposureBatch *picture);
    // Takes the picture of one of the first n thumbnails out of the series
    // (deleting it with bDelete); the picture when kept, else null.
    CExposure *RemoveExposureBatch(HDRExposureLabel *label, bool bDelete);
    void RefreshExposureSeries(bool bForce);
    float CalculateMatch(CExposureBatch *picture);
    // Merges with the HDR dock's operator, only when the series changed.
    void CalculateHDR();
    // The chosen preset on the merged picture, into the chains' output buffer.
    void CalculatePP();
    void CalculatePreview(bool bRecalcHDR);
    // In the run's worker thread: the series rebuilt at full size from the
    // remembered files, merged and post-processed; the chains' full-size
    // output buffer, or null when no file loads. Leaves preview mode on.
    unsigned short *CalculateResult();
    void RememberFilePaths();
    void DeleteExposureSeries();
    // The label itself when it is one of the first n thumbnails or the result.
    HDRExposureLabel *FindExposureLabel(HDRExposureLabel *label) const;
    void GenerateFileName();
    bool ExposureLabelIsChecked(int index) const;
    // The title a first picture's file name gives: base and extension joined by "_".
    static QString TitleFromFileName(const QString &fileName);

    // The context menu's actions in their menu order (separators as null);
    // what contextMenuEvent shows.
    QList<QAction *> ContextMenuActions() const;

    QVarLengthArray<HDRExposureLabel *, 256> m_aExposureLabels;
    _HDRExposureLabel *m_pResultLabel = nullptr;
    CExposureSeries *m_pExposureSeries = nullptr;
    QVector<SExposure> m_vFilePaths;
    QAction *m_pActionOpenAsProject = nullptr;
    QAction *m_pActionDeactivate = nullptr;
    QAction *m_pActionRemoveSeries = nullptr;
    QAction *m_pActionNewSeries = nullptr;
    QAction *m_pActionCut = nullptr;
    QAction *m_pActionPaste = nullptr;
    QAction *m_pActionRemoveImage = nullptr;
    bool m_bLoadingDone = false;
    HDRExposureLabel *m_pContextLabel = nullptr;
    int m_iWindowMode = 0;

signals:
    void openSeriesAsProject();
    void removeSeries();
    void createNewSeries(HDRExposureLabel *pExposureLabel);
    void cutExposure(HDRExposureLabel *pExposureLabel);
    void pasteExposure();
    void removeExposure(HDRExposureLabel *pExposureLabel);

public slots:
    void contextMenuClicked();
    void labelEntered();
    void labelLeft();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    _HDRExposureLabel *CreateLabel(int width, int height);
    QAction *CreateAction(const char *icon, const char *text);
    int PictureCount() const;
    // The thumbnail under the global position among the first n, or null.
    HDRExposureLabel *LabelAt(const QPoint &globalPos) const;
};
