#pragma once
// The preset combine dialog: a new user preset made of preset A's operators
// followed by preset B's, with previews of both and of the combination.
// While it is open, "_tempA.ini", "_tempB.ini" and the reserved result file
// exist in the user data folder; closing without a name deletes all three. A
// result too large for a preset file is not written and cannot be confirmed.

#include "gui/base/hdrdialogs.h"

class HDRPresetGroupBox;
class HDRPresetsDockWidget;
class QComboBox;
class QPushButton;
class QTabWidget;

class HDRPresetCombineWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    HDRPresetCombineWindow(QWidget *parent, HDRPresetsDockWidget *presets);
    ~HDRPresetCombineWindow() override = default;

    static QString TempPathA();
    static QString TempPathB();

    HDRPresetsDockWidget *m_pPresetsDock = nullptr;
    QPushButton *m_pCombineButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;
    QTabWidget *m_pTabWidget = nullptr;
    QComboBox *m_pComboA = nullptr;
    QComboBox *m_pComboB = nullptr;
    HDRPresetGroupBox *m_pTileA = nullptr;
    HDRPresetGroupBox *m_pTileB = nullptr;
    HDRPresetGroupBox *m_pResultTile = nullptr;
    QString m_sNewPresetPath;
    bool m_bConfirmed = false;
    // The result of the current choice when its file would pass the preset
    // file limit (it is then not written): its name and size; size 0 otherwise.
    QString m_sTooLargeName;
    qint64 m_iTooLargeSize = 0;

public slots:
    void confirmClicked();
    void cancelClicked();
    void tabChanged(int index);
    void presetSelected(int index);
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
};
