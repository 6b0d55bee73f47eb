/*
 * Checks a collapsible section. Closing hides the widgets registered to hide while the others
 * stay, swaps the header arrow, shrinks the main layout's bottom margin and clears the margins of
 * inserted layouts. Opening undoes all of this. Clicks on the caption, the arrow or the header
 * toggle the section. Each test installs the icon theme and resets the global style-sheet engine
 * first, so the arrow images and the caption colour are the same whatever ran before.
 */
#include "gui/base/hdrcollapsible.h"
#include "gui/base/hdricontheme.h"
#include "gui/base/hdrstylesheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Renders a theme icon at 16 x 16 as an image, so the arrow label's pixmap can be compared pixel
// by pixel. An icon the theme lacks gives a null image.
QImage Arrow(const char *name)
{
    return QIcon::fromTheme(QString::fromLatin1(name)).pixmap(16, 16).toImage();
}

class CollapsibleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HDRIconTheme::Install();
        CStyleSheetEngine::Global().Reset();
    }
};

} // namespace

TEST_F(CollapsibleTest, OpensAndClosesWithItsRegisteredWidgetsAndLayouts)
{
    HDRCollapsible section(nullptr);
    section.SetHeader(QStringLiteral("Farbe"));
    // More widgets than the lists hold inline.
    std::vector<QLabel *> hidden;
    for (int i = 0; i < 300; ++i) {
        hidden.push_back(new QLabel(QString::number(i)));
        // The third argument decides whether the widget hides on collapse: the label added below
        // with false stays visible when closed.
        section.AddWidget(hidden.back(), true, true);
    }
    auto *kept = new QLabel(QStringLiteral("bleibt"));
    section.AddWidget(kept, true, false);
    auto *inner = new QHBoxLayout;
    inner->setContentsMargins(5, 6, 7, 8);
    // The layout's own margins of 5, 6, 7, 8 are cleared on collapse and given back on opening.
    section.InsertLayout(inner, true);
    section.show();

    EXPECT_TRUE(section.IsOpened());
    // Opened, the bottom margin is 11; closed, it drops to 2 while left, top and right stay.
    EXPECT_EQ(section.MainLayout()->contentsMargins(), QMargins(11, 2, 11, 11));
    EXPECT_EQ(section.CaptionLabel()->text(), QStringLiteral("Farbe"));
    ASSERT_FALSE(Arrow("CollapsableArrowUp").isNull()) << "the icon theme holds the arrows";
    EXPECT_EQ(section.ArrowLabel()->pixmap().toImage(), Arrow("CollapsableArrowUp"));
    // The caption's hover colour comes from the active scheme.
    EXPECT_TRUE(section.CaptionLabel()->styleSheet().contains(QStringLiteral("color: #91918b;")));

    QSignalSpy collapsed(&section, &HDRCollapsible::collapse);
    // The argument is the state to reach, not a toggle: false closes and true opens.
    section.Collapse(false);
    EXPECT_EQ(collapsed.count(), 1);
    EXPECT_FALSE(section.IsOpened());
    for (QLabel *label : hidden)
        ASSERT_FALSE(label->isVisible());
    EXPECT_TRUE(kept->isVisible());
    EXPECT_EQ(section.MainLayout()->contentsMargins(), QMargins(11, 2, 11, 2));
    EXPECT_EQ(inner->contentsMargins(), QMargins());
    EXPECT_EQ(section.ArrowLabel()->pixmap().toImage(), Arrow("CollapsableArrowDown"));

    section.Collapse(true);
    for (QLabel *label : hidden)
        ASSERT_TRUE(label->isVisible());
    EXPECT_EQ(inner->contentsMargins(), QMargins(5, 6, 7, 8));
    EXPECT_EQ(section.MainLayout()->contentsMargins(), QMargins(11, 2, 11, 11));
    section.Collapse(true);
    EXPECT_EQ(collapsed.count(), 3) << "the same state runs again and signals again";
}

TEST_F(CollapsibleTest, ClickOnTheHeaderToggles)
{
    HDRCollapsible section(nullptr);
    auto *content = new QLabel(QStringLiteral("Inhalt"));
    section.AddWidget(content, true, true);
    section.show();
    // Each of the caption, the arrow and the header toggles on its own click, so the three clicks
    // give closed, open, closed.
    QTest::mouseClick(section.CaptionLabel(), Qt::LeftButton);
    EXPECT_FALSE(section.IsOpened());
    EXPECT_FALSE(content->isVisible());
    QTest::mouseClick(section.ArrowLabel(), Qt::LeftButton);
    EXPECT_TRUE(section.IsOpened());
    QTest::mouseClick(section.Header(), Qt::LeftButton);
    EXPECT_FALSE(section.IsOpened());

    // A registered widget its owner has deleted is skipped.
    delete content;
    section.Collapse(true);
    EXPECT_TRUE(section.IsOpened());
}
