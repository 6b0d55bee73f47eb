// The texture selector: the layout chosen for a slider's range, one
// thumbnail per slot with a texture, the slider's own slot framed, and the
// slot handed back by a click.

#include "gui/view/hdrtextureselector.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrslider.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Textures of 12 x 8 with green g in the given slots; the rest empty.
void makeTextures(std::initializer_list<int> textureSlots, uint16_t green)
{
    for (int slot : textureSlots) {
        MP_UI_AllocTextureData(slot, 12, 8, 6, 0);
        uint16_t *p = MP_UI_GetTexturePointer(slot);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 12 * 8; ++i) {
            p[3 * i] = 0;
            p[3 * i + 1] = green;
            p[3 * i + 2] = 0;
        }
    }
}

class TextureSelector : public ::testing::Test
{
protected:
    // Only the textures a test makes: no slot is left from an earlier test,
    // and no loader fills an empty one from the texture files.
    void SetUp() override
    {
        MP_UI_SetTextureLoader(nullptr);
        MP_UI_FreeTexturesData();
    }
    void TearDown() override { MP_UI_FreeTexturesData(); }

    // Opens the selector for a slider over minimum..maximum at value; while
    // it runs, look() sees it and answers it.
    int show(int minimum, int maximum, int value, const std::function<void(CTextureSelector &)> &look)
    {
        HDRSlider slider(nullptr, "a", "b", minimum, maximum);
        slider.SetValueInt(value);
        m_bLooked = false;
        // Goes with this call, so an answer never outlives it.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            m_bLooked = true;
            look(m_Selector);
            if (m_Selector.isVisible())
                m_Selector.reject();
        });
        answer.start(0);
        return m_Selector.Show(&slider);
    }
    static QImage icon(const QPushButton *button)
    {
        return button->icon().pixmap(button->iconSize()).toImage();
    }

    CTextureSelector m_Selector{nullptr};
    bool m_bLooked = false;
};

} // namespace

TEST(GridData, LayoutsShareTheAvailableSize)
{
    struct Case
    {
        int columns, rows, width, height;
        int expectColumns, expectRows, expectSize;
    };
    const Case cases[] = {
        {10, 5, 400, 300, 10, 5, 30},  // 400 / 10 - 10 against 300 / 5 - 10
        {4, 1, 400, 300, 4, 1, 90},
        {12, 7, 400, 300, 10, 5, 30},  // at most 10 x 5
        {0, 3, 400, 300, 0, 0, 0},     // no columns
        {10, 5, 100, 300, 0, 0, 0},    // no pixels left for a thumbnail
        {4, 2, -40, 300, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows << " in " << c.width << " x " << c.height);
        SGridData grid;
        grid.Set(c.columns, c.rows, 5, QSize(c.width, c.height));
        EXPECT_EQ(grid.GetNumX(), c.expectColumns);
        EXPECT_EQ(grid.GetNumY(), c.expectRows);
        EXPECT_EQ(grid.GetThumbnailSize(), QSize(c.expectSize, c.expectSize));
        EXPECT_EQ(grid.MaxThumbnails(), c.expectColumns * c.expectRows);
    }
    SGridData grid;
    grid.Set(4, 1, 5, QSize(400, 300));
    EXPECT_EQ(grid.GetFrameSize(), QSize(100, 100));
    EXPECT_EQ(grid.GetGridSize(), QSize(400, 100));
    grid.Reset();
    EXPECT_EQ(grid.MaxThumbnails(), 0);
}

// A range that starts below 0 does not open the window and gives the
// slider's value back; the layouts are then those of the screen.
TEST_F(TextureSelector, InvalidRangeDoesNotOpen)
{
    EXPECT_EQ(show(-5, 5, 3, [](CTextureSelector &) {}), 3);
    EXPECT_FALSE(m_bLooked);
    struct Case
    {
        int count;
        unsigned index;
    };
    const Case cases[] = {{1, 0}, {4, 0}, {6, 1}, {7, 2}, {11, 4}, {45, 13}, {50, 14}, {51, 14}, {400, 14}};
    for (const Case &c : cases)
        EXPECT_EQ(m_Selector.GetGridIdx(c.count), c.index) << c.count;
}

// Seven slots: 4 x 2 with an empty eighth cell; slots without a texture are
// disabled; the slider's slot has a two-pixel red frame and a dark line
// inside; a click hands the slot back.
TEST_F(TextureSelector, SevenSlotsAndAClick)
{
    makeTextures({100, 102, 103, 106}, 0x8000);
    const int chosen = show(100, 106, 102, [&](CTextureSelector &s) {
        EXPECT_EQ(s.GridIndex(), 2u);
        const int size = s.GetGridData().GetThumbnailSize().width();
        ASSERT_GT(size, 8);
        const bool enabled[2][4] = {{true, false, true, true}, {false, false, true, false}};
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 10; ++column) {
                SCOPED_TRACE(testing::Message() << row << ", " << column);
                QPushButton *button = s.Button(row, column);
                const bool inGrid = row < 2 && column < 4;
                EXPECT_EQ(button->isVisible(), inGrid);
                if (!inGrid)
                    continue;
                EXPECT_EQ(button->isEnabled(), enabled[row][column]);
                EXPECT_EQ(button->icon().isNull(), !enabled[row][column]);
                EXPECT_EQ(button->size(), QSize(size + 10, size + 10));
            }
        const QImage framed = icon(s.Button(0, 2));
        ASSERT_EQ(framed.size(), QSize(size, size));
        for (int d : {0, 1})
            EXPECT_EQ(framed.pixel(d, size / 2), 0xFFFF0000u) << d;
        EXPECT_EQ(framed.pixel(size - 1, size - 1), 0xFFFF0000u);
        EXPECT_EQ(framed.pixel(2, size / 2), 0xFF2E2E2Eu);
        EXPECT_EQ(framed.pixel(size / 2, size / 2), 0xFF808080u);
        const QImage plain = icon(s.Button(0, 3));
        EXPECT_EQ(plain.pixel(0, size / 2), 0xFF808080u);
        QTest::mousePress(s.Button(0, 3), Qt::LeftButton);
    });
    EXPECT_TRUE(m_bLooked);
    EXPECT_EQ(chosen, 103);
}

// Closing without a choice keeps the slider's value; six slots take one row
// of six.
TEST_F(TextureSelector, ClosingKeepsTheValue)
{
    makeTextures({10, 11}, 0x4000);
    const int chosen = show(10, 15, 11, [](CTextureSelector &s) {
        EXPECT_EQ(s.GridIndex(), 1u);
        EXPECT_EQ(s.GetGridData().GetNumX(), 6);
        EXPECT_TRUE(s.Button(0, 5)->isVisible());
        EXPECT_FALSE(s.Button(0, 5)->isEnabled());
        EXPECT_FALSE(s.Button(1, 0)->isVisible());
        // Disabled cells take no click.
        QTest::mousePress(s.Button(0, 5), Qt::LeftButton);
    });
    EXPECT_TRUE(m_bLooked);
    EXPECT_EQ(chosen, 11);
}

// More than fifty slots show the first fifty in 10 x 5.
TEST_F(TextureSelector, LargeRangesShowTheFirstFifty)
{
    makeTextures({300, 349, 350}, 0x2000);
    const int chosen = show(300, 360, 350, [](CTextureSelector &s) {
        EXPECT_EQ(s.GridIndex(), 14u);
        EXPECT_TRUE(s.Button(0, 0)->isEnabled());
        EXPECT_TRUE(s.Button(4, 9)->isEnabled()); // slot 349
        QTest::mousePress(s.Button(4, 9), Qt::LeftButton);
    });
    EXPECT_EQ(chosen, 349);
}
