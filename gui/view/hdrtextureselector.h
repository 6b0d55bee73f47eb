#pragma once
// The picker of the artistic operators' textures: a modal grid of
// thumbnails, one per texture slot of a slider's range, the slider's own
// texture framed in red. A click closes the window and hands the slot back.
// Built once by the main window and shown by every texture button.

#include "gui/base/AK_Global.h"

#include <QDialog>
#include <QSize>

class HDRSlider;
class QButtonGroup;
class QPushButton;
class QVBoxLayout;

// One grid layout: columns (at most 10) and rows (at most 5) of square
// thumbnails with a frame around each. All 0 is a layout that cannot be used.
struct SGridData
{
    SGridData() { Reset(); }
    void Reset();
    // The layout of columns x rows sharing the available size; unusable when
    // a thumbnail would have no pixels.
    void Set(int columns, int rows, int frame, const QSize &available);
    int GetNumX() const { return m_iColumns; }
    int GetNumY() const { return m_iRows; }
    int MaxThumbnails() const { return m_iColumns * m_iRows; }
    QSize GetThumbnailSize() const { return QSize(m_iSize, m_iSize); }
    QSize GetFrameSize() const { return QSize(m_iSize + 2 * m_iFrame, m_iSize + 2 * m_iFrame); }
    QSize GetGridSize() const
    {
        return QSize(m_iColumns * GetFrameSize().width(), m_iRows * GetFrameSize().height());
    }

    int m_iColumns;
    int m_iRows;
    int m_iSize;
    int m_iFrame;
};

class CTextureSelector : public QDialog
{
    Q_OBJECT

public:
    static constexpr int GRIDS = 15;
    static constexpr int MAX_COLUMNS = 10;
    static constexpr int MAX_ROWS = 5;

    explicit CTextureSelector(QWidget *parent);

    // Opens the window for the slider's range and returns the chosen slot;
    // the slider's own value when the window closes without a choice or the
    // range cannot be shown (a range below 0 or empty, a value below 0).
    int Show(const HDRSlider *slider);

    // ---- State of the last Show, for the page and for tests ----
    unsigned GridIndex() const { return m_uiGridIdx; }
    int CurrentValue() const { return m_iCurrentValue; }
    int Minimum() const { return m_iMin; }
    int Maximum() const { return m_iMax; }
    const SGridData &GetGridData() const;
    QPushButton *Button(int row, int column) const { return m_apButtons[row][column]; }
    // The lowest layout holding count thumbnails; 14 when none does.
    unsigned GetGridIdx(int count) const;


public slots:
    void OnTextureSelected(int id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetupGrids();
    bool ParameterValid() const;
    void CreateGrid(QVBoxLayout *layout);
    void RemoveThumbnails();
    void SetThumbnails();

    unsigned m_uiGridIdx = 0;
    int m_iAvailableWidth = 0;
    int m_iAvailableHeight = 0;
    int m_iCurrentValue = -1;
    int m_iMin = -1;
    int m_iMax = -1;
    int m_iCount = 0;
    _hlp::CGrowingBuffer<unsigned int> m_Thumbnail;
    SGridData m_aGrids[GRIDS];
    QPushButton *m_apButtons[MAX_ROWS][MAX_COLUMNS] = {};
    QButtonGroup *m_pButtonGroup = nullptr;
};
