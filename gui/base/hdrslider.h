#pragma once
// The numeric control of every window: a caption row (low-end caption, name
// with value box and unit, high-end caption) above a thin slider. The value
// is an integer in slider units; callers also exchange it as a relative
// value, truncated (…F) or rounded (…Float). Two presses on the handle within
// 200 ms return it to its centre value. A radius slider follows the engine's
// calculation quality with its maximum and reports its pixel radius.

#include <QAbstractSlider>
#include <QSlider>
#include <QSpinBox>

class QLabel;
class QSpacerItem;

// The visible slider: throttles held arrow keys to one step per 100 ms, and a
// click on the groove jumps to the clicked value on release.
class _QSlider : public QSlider
{
public:
    explicit _QSlider(QWidget *parent);
    // Held arrow keys step once per interval (milliseconds).
    void SetKeyRepeatInterval(double ms) { m_dKeyRepeatInterval = ms; }
    double KeyRepeatInterval() const { return m_dKeyRepeatInterval; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double m_dKeyRepeatInterval = 100.0; // ms
    double m_dLastKeyTime = 0.0;
};

// The value box: the wheel changes it only while it has the focus, so that
// scrolling over a panel of sliders scrolls the panel.
class _QSpinBox : public QSpinBox
{
public:
    explicit _QSpinBox(QWidget *parent);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

class HDRSlider : public QAbstractSlider
{
    Q_OBJECT

public:
    // Single step 5 asks for the automatic step that follows the range.
    static constexpr int AUTOMATIC_STEP = 5;

    HDRSlider(QWidget *parent, const QString &leftCaption, const QString &rightCaption, int minimum, int maximum);
    HDRSlider(QWidget *parent, const QString &leftCaption, const QString &rightCaption);
    HDRSlider(QWidget *parent, const QString &name, const QString &leftCaption, const QString &rightCaption,
              bool centred);
    HDRSlider(QWidget *parent, const QString &name, const QString &leftCaption, const QString &rightCaption,
              const QString &unit, int minimum, int maximum, bool centred);
    HDRSlider(QWidget *parent, const QString &name, const QString &leftCaption, const QString &rightCaption,
              const QString &unit, int minimum, int maximum, int singleStep, unsigned int gratingStep,
              bool liveUpdate, const QString &gradientStops, bool centred);

    // Setting a value in code announces nothing.
    void SetValueInt(int value);
    int GetValueInt() const;
    // minimum + trunc(x * (range + 1)), x clamped to 0..1.
    void SetValueF(float x);
    float GetValueF() const;
    // minimum + round(x * range), kept in the range.
    void SetValueFloat(float x);
    float GetValueFloat() const;
    // As SetValueF, and the value counts as announced.
    void SetResetToValueF(float x);

    void SetCenterValueInt(int value);
    int GetCenterValueInt() const;
    // minimum + trunc(x * range), x clamped to 0..1.
    void SetCenterValueF(float x);
    float GetCenterValueF() const;
    void SetCenterValueFloat(float x);
    float GetCenterValueFloat() const;
    // Back to the centre; the next report is announced.
    void SetToCenterValue();

    void SetName(const QString &name);
    // The value box's width; wider when the range's longest value needs it.
    void SetValueWidth(int width);
    void SetValueVisible(bool visible);
    void SetMidAreaVisible(bool visible);
    void SetEnabled(bool enabled);
    // Hides the digits of a disabled slider's value box.
    void SetValueFontStyle();
    // A horizontal gradient groove from the given stops.
    void SetStyleSheet(const QString &stops);
    // A user's step: reported as valueUpdated() and controlFinished().
    void TriggerAction(QAbstractSlider::SliderAction action);

    // A radius slider's maximum follows the engine's calculation quality.
    void SetRadiusMode(bool on) { m_bRadiusMode = on; }
    bool IsRadiusMode() const { return m_bRadiusMode; }

    // Two presses on the handle within 200 ms return it to the centre value.
    bool m_bDoublePressReset = true;

    _QSlider *InnerSlider() const { return m_pSlider; }
    _QSpinBox *ValueBox() const { return m_pSpinBox; }
    QLabel *NameLabel() const { return m_pNameLabel; }
    QLabel *UnitLabel() const { return m_pUnitLabel; }
    bool IsLiveUpdate() const { return m_bLiveUpdate; }
    unsigned int GratingStep() const { return m_uGratingStep; }

    // Milliseconds of the wall clock, as the press and key throttles see them;
    // tests replace the clock (nullptr restores the engine's).
    static double CurrentTime();
    static void SetClock(double (*clock)());

signals:
    void valueUpdated();
    void controlUpdated();
    void controlFinished();

public slots:
    void spinboxUpdated();
    void sliderUpdated();
    void sliderClicked();
    void updateSpinBoxValue(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The value lives in the inner slider and the value box; a wheel that
    // neither took goes on to the panel around the slider.
    void wheelEvent(QWheelEvent *event) override;

private:
    void Construct(const QString &name, const QString &leftCaption, const QString &rightCaption, const QString &unit,
                   int minimum, int maximum, int singleStep, unsigned int gratingStep, const QString &gradientStops,
                   bool midAreaVisible, bool centred);
    void CreateMidArea(QLayout *row);
    void CreateMidAreaCentered(QLayout *row);
    void CreateValueBox();
    void EmitValueUpdated();
    void FollowCalculationQuality();
    int RelativeToUnits(float x, int extra) const;
    int RelativeToUnitsRounded(float x) const;
    float UnitsToRelative(int units) const;
    float UnitsToRelativeClamped(int units) const;

    _QSpinBox *m_pSpinBox = nullptr;
    _QSlider *m_pSlider = nullptr;
    double m_dLastPressTime = 0.0;
    int m_iCenterValue = 0;
    unsigned int m_uGratingStep = 1;
    bool m_bLiveUpdate = false;
    QLabel *m_pNameLabel = nullptr;
    QLabel *m_pUnitLabel = nullptr;
    QString m_sName;
    QString m_sUnit;
    QSpacerItem *m_pSpacer1 = nullptr;
    QSpacerItem *m_pSpacer2 = nullptr;
    int m_iInitialMinimum = 0;
    int m_iInitialMaximum = 0;
    int m_iLastReportedValue = NOT_REPORTED;
    bool m_bRadiusMode = false;

    static constexpr int NOT_REPORTED = 2147483647;
};
