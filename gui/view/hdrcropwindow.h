#pragma once
// The crop and caption window offered before a result is saved: the picture
// on screen with the part outside the selection greyed, a caption with its
// size, position (bottom or top) and an optional translucent box, previewed
// inside the selection. Built once by the main window and shown modally by
// its callers; the choices stay from one showing to the next until Reset().
// It is also the program's caption painter: the result writer burns the
// caption into a saved crop with the same layout as the preview.

#include "gui/base/AK_Global.h"
#include "model/cropdata.h"
#include "model/resultwriter.h"

#include <QDialog>

class CCropLabel;
class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CCropWindow : public QDialog, public ICaptionPainter
{
    Q_OBJECT

public:
    // Width/height ratios offered to OnAspectChanged; -1 is free.
    static constexpr int ASPECT_PRESETS = 7;

    explicit CCropWindow(QWidget *parent);

    // Runs the window modally. result holds cancelled unless the user saved;
    // then the selection (only when it differs from the whole picture) and
    // the caption settings.
    void Show(SCropResult &result);
    // Default settings, the whole picture selected, the controls to match.
    void Reset();
    const SCropData &GetCropData() const { return m_CropData; }
    // The caption on the painter's whole device, laid out as the preview
    // lays it out, without the box; nothing on a device without area.
    void DrawText(QPainter &painter, const SCropData &data) const override;
    // Renders the picture on screen into the view.
    void Update();

    // The largest view: 60 % of the screen plus the label's margins.
    QSize MaxViewSize() const { return QSize(m_iMaxViewWidth, m_iMaxViewHeight); }
    CCropLabel *CropLabel() const { return m_pCropLabel; }
    QLineEdit *CaptionEdit() const { return m_pCaptionEdit; }
    QPushButton *BackgroundButton() const { return m_pBackgroundButton; }
    QPushButton *PositionButton(int id) const { return m_apPositionButtons[id]; }
    QPushButton *SizeButton(int id) const { return m_apSizeButtons[id]; }
    QPushButton *ResetButton() const { return m_pResetButton; }
    QPushButton *SaveButton() const { return m_pSaveButton; }
    QPushButton *CancelButton() const { return m_pCancelButton; }

public slots:
    void OnUpdate();
    void OnAspectChanged(int iButtonId);
    void OnBackgroundChanged(bool bChecked);
    void OnSubTitleChanged(QString strSubTitle);
    void OnSizeChanged(int iSizeId);
    void OnPositionChanged(int iPositionId);
    void OnResetClicked();
    void OnSaveClicked();
    void OnCancelClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CreateImageRow(QVBoxLayout *layout);
    void CreateCaptionRow(QVBoxLayout *layout);
    void CreateButtonRow(QVBoxLayout *layout);
    QPushButton *CaptionButton(const char *icon, const char *tooltip);

    int m_iMaxViewWidth = 0;
    int m_iMaxViewHeight = 0;
    SCropData m_CropData;
    _hlp::CGrowingBuffer<unsigned int> m_ViewBuffer;
    CCropLabel *m_pCropLabel = nullptr;
    QLineEdit *m_pCaptionEdit = nullptr;
    QPushButton *m_pBackgroundButton = nullptr;
    QPushButton *m_apPositionButtons[2] = {};
    QPushButton *m_apSizeButtons[3] = {};
    QPushButton *m_pResetButton = nullptr;
    QPushButton *m_pSaveButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;
    QButtonGroup *m_pPositionGroup = nullptr;
    QButtonGroup *m_pSizeGroup = nullptr;
};
