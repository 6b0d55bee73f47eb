#pragma once
// One preset of the presets dock: a group box titled with the preset's
// category and name, a thumbnail of the preset on the current picture and a
// column of small buttons (copy, reset, save, rename, delete; up and down
// exist but stay hidden). The tile owns the preset's chain, bound to its file.

#include <QGroupBox>

class CPostProcessing;
class HDRExposureLabel;
class QPushButton;

class HDRPresetGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    static constexpr int THUMBNAIL_WIDTH = 230;
    static constexpr int THUMBNAIL_HEIGHT = 160;

    explicit HDRPresetGroupBox(QWidget *parent);
    ~HDRPresetGroupBox() override;

    // Binds the tile to the preset file: reads it, sets the title, the user
    // preset flag ("_vu_" anywhere in the path) and the buttons.
    void SetSettingsPath(const QString &path);
    // Renders the preset on the current series' preview picture into the
    // thumbnail; without a series the thumbnail stays as it is.
    void UpdatePostProcessingInternal();
    // Shows the chains' preview output picture as thumbnail.
    void UpdateLabelPixmap();
    void ClearLabel();
    void SetLabelHighlight(bool on);
    bool IsLabelHighlighted() const;
    void HideAllButtons();
    void SetReloadButtonEnabledState(bool enabled);
    void UpdateMoveButtons(bool up, bool down);

    // Whether preset's file stays within the preset file limit. When it would
    // not, a warning names the limit, and the caller writes nothing: a larger
    // file would read back empty at the next start.
    static bool FitsOrWarn(QWidget *parent, const CPostProcessing &preset);
    // That warning, for a preset named name whose file would take size bytes,
    // and its text.
    static void WarnTooLarge(QWidget *parent, const QString &name, qint64 size);
    static QString TooLargeText(const QString &name, qint64 size);
    // The warning of a preset write that failed: the file at path keeps what
    // it held. title names the command.
    static void WarnNotWritten(QWidget *parent, const QString &title, const QString &path);

    HDRExposureLabel *m_pLabel = nullptr;
    QPushButton *m_pRenameButton = nullptr;
    QPushButton *m_pReloadButton = nullptr;
    QPushButton *m_pSaveButton = nullptr;
    QPushButton *m_pCopyButton = nullptr;
    QPushButton *m_pDeleteButton = nullptr;
    QPushButton *m_pUpButton = nullptr;
    QPushButton *m_pDownButton = nullptr;
    CPostProcessing *m_pPostProcessing = nullptr;
    bool m_bUserPreset = false;
    bool m_bCurrent = false;
    bool m_bPreviewDone = false;
    bool m_bVisible = true;

signals:
    void labelClicked(HDRPresetGroupBox *pPresetGroupBox);
    void copyPresetClicked(HDRPresetGroupBox *pPresetGroupBox, QString DisplayName);
    void deletePresetClicked(HDRPresetGroupBox *pPresetGroupBox);
    void movePresetUpClicked(HDRPresetGroupBox *pPresetGroupBox);
    void movePresetDownClicked(HDRPresetGroupBox *pPresetGroupBox);

public slots:
    void labelClicked();
    void renameClicked();
    void reloadButtonClicked();
    void reloadClicked(bool bForceUpdate, bool askforreload);
    void saveClicked();
    void copyClicked();
    void deleteClicked();
    void moveUpClicked();
    void moveDownClicked();

private:
    QPushButton *AddButton(const char *icon, const char *tooltip, void (HDRPresetGroupBox::*slot)());
    // A yes/no question about this preset, true on yes; the box is gone when
    // it returns (the answer may delete the tile).
    bool AskYes(const QString &title, const QString &question);
    // A name asked for with proposal filled in; false on cancel.
    bool AskName(const QString &title, const QString &label, const QString &proposal, QString &name);
};
