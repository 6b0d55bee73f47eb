#pragma once
// Helpers shared by the post-processing dock's assistant panels.

#include "gui/base/hdrslider.h"

#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QString>

#include <algorithm>
#include <cmath>

namespace dockpanels {

inline QString WrapTooltip(const QString &text)
{
    return "<H3><p>" + text + "</p></H3><p></p>";
}

// A relative value kept in 0..1; a value that is not a number gives fallback.
inline float Relative(float value, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
}

// A panel's group box, at most 290 wide, hidden as the dock keeps them.
inline QGroupBox *PanelBox(QWidget *parent, const QString &title, const QString &tooltip)
{
    auto *box = new QGroupBox(title, parent);
    box->setMaximumWidth(290);
    if (!tooltip.isEmpty())
        box->setToolTip(WrapTooltip(tooltip));
    box->hide();
    return box;
}

// A push button with an icon of the theme (none for a null name).
inline QPushButton *IconButton(QWidget *parent, const char *icon, const QString &tooltip, int width, int height,
                               bool checkable = false)
{
    auto *button = new QPushButton(parent);
    if (icon)
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setToolTip(WrapTooltip(tooltip));
    if (width > 0)
        button->setFixedSize(width, height);
    else
        button->setFixedHeight(height);
    button->setCheckable(checkable);
    return button;
}

// The panels' sliders step held arrow keys every 400 ms.
inline void SlowKeys(HDRSlider *slider)
{
    slider->InnerSlider()->SetKeyRepeatInterval(400.0);
}

// "stop:0 <dark>, stop:lo-0.001 <dark>, stop:lo <light>[, stop:hi <light>],
// stop:hi+0.001 <dark>, stop:1 <dark>": a light band between lo and hi on a
// dark groove, each stop printed with six decimals.
inline QString BandGroove(float lo, float hi, const char *light, bool withHighStop)
{
    QString text = QStringLiteral("stop:0 #5f5f5f");
    text += QString::asprintf(", stop:%f #5f5f5f", lo - 0.001f);
    text += QString::asprintf(", stop:%f #%s", lo, light);
    if (withHighStop)
        text += QString::asprintf(", stop:%f #%s", hi, light);
    text += QString::asprintf(", stop:%f #5f5f5f", hi + 0.001f);
    text += QStringLiteral(", stop:1 #5f5f5f");
    return text;
}

} // namespace dockpanels
