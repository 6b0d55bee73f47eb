/*
 * Shows a modal grid of texture thumbnails for a slider's integer range and returns the slot the
 * user clicks. Show reads the range and current value from the slider, sizes fifteen candidate
 * layouts to half the primary screen and picks the smallest that holds every slot; the showEvent
 * then fills the buttons through SetThumbnails. The 50 buttons are built once and reused; filled
 * cells get their slot as id in a non-exclusive button group, so idPressed hands the slot to
 * OnTextureSelected, which stores it and accepts.
 */
#include "gui/view/hdrtextureselector.h"

#include "engine/MP_calc.h"
#include "engine/imaging/previews.h"
#include "gui/base/AK_GlobalGui.h"
#include "gui/base/hdrslider.h"
#include "gui/main/hdrpixmapcreator.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Columns and rows of the layouts, smallest first.
const int GRID_SHAPES[CTextureSelector::GRIDS][2] = {{4, 1}, {6, 1}, {4, 2}, {5, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 3},
                                                      {6, 4}, {7, 4}, {8, 4}, {9, 4}, {8, 5}, {9, 5}, {10, 5}};
// Pixels on each side of a thumbnail, so every button is the thumbnail plus 10 in each direction.
constexpr int FRAME = 5;

QRect defaultScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the empty rectangle gives a zero available size, which makes every
    // layout unusable.
    return screen ? screen->geometry() : QRect();
}

} // namespace

void SGridData::Reset()
{
    m_iColumns = 0;
    m_iRows = 0;
    m_iSize = 0;
    m_iFrame = 0;
}

// Example: 960 x 540 available, 4 columns, 1 row, frame 5 gives 960/4-10 = 230 and 540/1-10 = 530,
// so square thumbnails of 230.
void SGridData::Set(int columns, int rows, int frame, const QSize &available)
{
    Reset();
    // Clamped so a layout never needs more buttons than the fixed button array holds.
    const int c = std::min(columns, CTextureSelector::MAX_COLUMNS);
    const int r = std::min(rows, CTextureSelector::MAX_ROWS);
    if (c <= 0 || r <= 0)
        return;
    const int tw = std::max(available.width() / c - 2 * frame, 0);
    const int th = std::max(available.height() / r - 2 * frame, 0);
    if (tw == 0 || th == 0)
        return;
    m_iColumns = c;
    m_iRows = r;
    m_iSize = std::min(tw, th);
    m_iFrame = frame;
}

CTextureSelector::CTextureSelector(QWidget *parent)
    : QDialog(parent)
{
    setWindowIcon(QIcon::fromTheme("ProgrammSmybol"));
    setWindowTitle(tr("Texture Selector"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setWindowOpacity(1.0);
    auto *layout = new QVBoxLayout(this);
    _gui::AdjustLayout(layout);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    CreateGrid(layout);
}

void CTextureSelector::CreateGrid(QVBoxLayout *layout)
{
    auto *grid = new QGridLayout();
    _gui::AdjustLayout(grid);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addLayout(grid);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(false);
    connect(m_pButtonGroup, &QButtonGroup::idPressed, this, &CTextureSelector::OnTextureSelected);
    for (int row = 0; row < MAX_ROWS; ++row)
        for (int column = 0; column < MAX_COLUMNS; ++column) {
            auto *button = new QPushButton(this);
            m_apButtons[row][column] = button;
            m_pButtonGroup->addButton(button);
            grid->addWidget(button, row, column);
        }
}

void CTextureSelector::SetupGrids()
{
    for (int i = 0; i < GRIDS; ++i)
        m_aGrids[i].Set(GRID_SHAPES[i][0], GRID_SHAPES[i][1], FRAME, QSize(m_iAvailableWidth, m_iAvailableHeight));
}

// Layouts with no thumbnails are skipped; a count of 20 passes 18 at index 6 and stops at index 7
// (7 x 3 = 21).
unsigned CTextureSelector::GetGridIdx(int count) const
{
    for (unsigned i = 0; i < static_cast<unsigned>(GRIDS); ++i)
        if (m_aGrids[i].MaxThumbnails() >= count && m_aGrids[i].MaxThumbnails() > 0)
            return i;
    return GRIDS - 1;
}

const SGridData &CTextureSelector::GetGridData() const
{
    // Clamped because the index may come from a Show whose parameters were not valid.
    return m_aGrids[std::min(m_uiGridIdx, static_cast<unsigned>(GRIDS - 1))];
}

bool CTextureSelector::ParameterValid() const
{
    return m_iMin >= 0 && m_iMax >= 0 && m_iCount > 0 && m_iCurrentValue >= 0 && m_uiGridIdx < GRIDS;
}

int CTextureSelector::Show(const HDRSlider *slider)
{
    if (!slider)
        return -1;
    const QRect screen = defaultScreen();
    // The grid may use half of the primary screen in each direction.
    m_iAvailableWidth = static_cast<int>(0.5 * screen.width());
    m_iAvailableHeight = static_cast<int>(0.5 * screen.height());
    SetupGrids();
    m_iMin = slider->InnerSlider()->minimum();
    m_iMax = slider->InnerSlider()->maximum();
    // Example: a range of 0 to 29 gives 30 slots, which first fit 8 x 4 = 32 at index 10.
    m_iCount = m_iMax - m_iMin + 1;
    m_iCurrentValue = slider->GetValueInt();
    m_uiGridIdx = GetGridIdx(m_iCount);
    // exec blocks until a thumbnail is clicked or the window is closed; in the second case the
    // slider's value is returned unchanged.
    if (ParameterValid())
        exec();
    return m_iCurrentValue;
}

void CTextureSelector::OnTextureSelected(int id)
{
    // Cells without a texture carry negative ids and are disabled.
    if (id < 0)
        return;
    m_iCurrentValue = id;
    accept();
}

void CTextureSelector::showEvent(QShowEvent *event)
{
    SetThumbnails();
    QDialog::showEvent(event);
}

// Every cell goes back to hidden, empty, disabled and id -1, so no cell from the previous range
// answers a click.
void CTextureSelector::RemoveThumbnails()
{
    for (auto &row : m_apButtons)
        for (QPushButton *button : row) {
            button->hide();
            button->setIcon(QIcon());
            button->setEnabled(false);
            // A button group keeps an id only by adding the button again.
            m_pButtonGroup->removeButton(button);
            m_pButtonGroup->addButton(button, -1);
        }
    adjustSize();
}

void CTextureSelector::SetThumbnails()
{
    if (!ParameterValid())
        return;
    RemoveThumbnails();
    const SGridData &grid = GetGridData();
    const int s = grid.GetThumbnailSize().width();
    // One buffer of s * s 32-bit pixels serves every thumbnail in turn; the QImage below wraps it
    // without copying, and the icon is made from it in the same pass before the next slot writes
    // over it.
    unsigned int *buffer = s > 0 ? m_Thumbnail.Create(static_cast<unsigned int>(s * s)) : nullptr;
    // The cell at row r, column c shows slot m_iMin + r * columns + c.
    int slot = m_iMin;
    for (int row = 0; row < grid.GetNumY(); ++row)
        for (int column = 0; column < grid.GetNumX(); ++column, ++slot) {
            QPushButton *button = m_apButtons[row][column];
            button->setFixedSize(grid.GetFrameSize());
            button->setIconSize(grid.GetThumbnailSize());
            button->show();
            // Cells past the range or whose preview does not return 1 stay visible but disabled
            // with id -1.
            if (!buffer || slot > m_iMax || MP_UI_previewTextureView(s, s, buffer, slot) != 1)
                continue;
            QImage image(reinterpret_cast<uchar *>(buffer), s, s, 4 * s, QImage::Format_ARGB32);
            // The current slot gets two red outlines and a dark grey one inside them.
            if (slot == m_iCurrentValue) {
                QPainter painter(&image);
                painter.setPen(Qt::red);
                painter.drawRect(0, 0, s - 1, s - 1);
                painter.drawRect(1, 1, s - 3, s - 3);
                painter.setPen(QColor(0x2E, 0x2E, 0x2E));
                painter.drawRect(2, 2, s - 5, s - 5);
            }
            const HDRPixmapCreator creator(&image);
            button->setIcon(QIcon(creator.pixmap));
            button->setEnabled(true);
            m_pButtonGroup->setId(button, slot);
        }
    adjustSize();
    const QRect screen = defaultScreen();
    // Example: on a 1920 x 1080 screen at the origin the centre is (959, 539), so a 500-pixel-wide
    // window moves to x = 959 - 249 = 710.
    const QPoint centre((screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2);
    move(centre - QPoint((width() - 1) / 2, (height() - 1) / 2));
}
