#pragma once
// The control of every operator parameter that is neither a slider nor a
// blend mode: a position, a line, three points, a six-point curve, a colour
// or the 32 geometry sets. It holds the parameter's 256 floats as 128 points
// (x, y) and shows them on a box that the engine draws over the current
// picture, the colour disc or the fractal picture. The user moves points
// with the mouse, types coordinates or colour components, picks a curve
// preset or takes a colour from the central preview with the pipette.

#include "gui/base/globalstate.h"
#include "gui/postprocessing/hdrpositionpickerlabel.h"

#include <QWidget>

class CPostProcessing;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;

class HDRPositionPicker : public QWidget, public IGlobalStateReceiver
{
    Q_OBJECT

public:
    enum EMode { ePosition = 0, eLine = 1, eThreePoints = 2, eSpline = 3, eColor = 4, eGeometry = 5 };
    enum ESplineMode { eSplGradation = 0, eSplEffect = 1 };

    static constexpr int VALUES = 256;
    static constexpr int POINTS = 128;
    static constexpr int GEOMETRY_SETS = 32;
    static constexpr int SPLINE_PRESETS = 10;
    // The box's width, and its height before the picture is known.
    static constexpr int BOX_SIZE = 262;

    // Curve presets by spline mode, preset, point and x/y; points 6..127 are
    // (0, 0). Entry k (1..10) of a spline mode's combo box loads preset k - 1.
    static const float s_ppppfSplineDefaults[2][SPLINE_PRESETS][POINTS][2];

    HDRPositionPicker(EMode mode, const QString &title, QWidget *parent);
    ~HDRPositionPicker() override;

    EMode Mode() const { return m_eMode; }

    void SetPostProcessing(CPostProcessing *chain) { m_pPostProcessing = chain; }
    CPostProcessing *PostProcessing() const { return m_pPostProcessing; }
    // How a position is drawn: 0 point, 1 light source, 2 point on the
    // fractal picture, 3 horizon line.
    void SetPositionType(unsigned type) { m_uiPositionType = type; }
    unsigned PositionType() const { return m_uiPositionType; }

    // Point i of the defaults; indices from 128 on are ignored.
    void SetDefaultValue(float x, float y, unsigned i);
    // Colour mode only: the default colour and its disc point.
    void SetDefaultValue(int r, int g, int b);
    void SetDefaultValue(float r, float g, float b);

    // Stores point i without the minimum-distance rule, redraw or signal; in
    // the colour mode the point is the disc point and sets the colour.
    // Indices from 128 on are ignored.
    void SetPos(float x, float y, unsigned i);
    // Colour mode only: the colour and the disc point nearest to it (no
    // redraw, no signal). Components are kept to 0..255.
    void SetColor(int r, int g, int b);
    void SetColor(float r, float g, float b);
    // Spline mode: shows the combo box of the mode, loads preset - 1 through
    // it and makes the values the defaults (every mode stores the pair and
    // copies the values into the defaults).
    void SetSplineMode(ESplineMode mode, unsigned preset);
    ESplineMode SplineMode() const { return m_eSplineMode; }
    unsigned SplinePreset() const { return m_uiSplinePreset; }
    // Spline mode: the current combo box shows the first preset within 0.05
    // of the values in every point, or entry 0; signals blocked.
    void RefreshComboBox();
    void ResetToDefaultValues();
    void GetValues(float *dst) const;
    void GetDefaultValues(float *dst) const;
    const float *Values() const { return m_afValues; }
    void GetGeometry(float *p0, float *p1, float *p2, float *p3, float *p4, float *p5, float *p6, float *p7,
                     unsigned set) const;
    // Sets outside 0..31 are ignored.
    void SetGeometry(float g0, float g1, float g2, float g3, float g4, float g5, float g6, float g7, unsigned set);
    void ForceValueUpdate() { emit valueUpdated(); }
    // Spin-box ranges and box height from the current picture's size.
    void UpdateExposureSeries();
    // Redraws the box.
    void UpdateDisplay();

    int ActivePoint() const { return m_iActivePoint; }
    HDRPositionPickerLabel *Box() const { return m_pBox; }
    QSpinBox *SpinBox(int i) const { return m_apSpinBox[i]; }
    QLabel *CoordinateLabel(int i) const { return m_apLabel[i]; }
    QComboBox *GradationComboBox() const { return m_pGradationBox; }
    QComboBox *EffectComboBox() const { return m_pEffectBox; }
    QPushButton *PipetteButton() const { return m_pPipetteButton; }
    QStackedWidget *ControlStack() const { return m_pControlStack; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void eventActivate() override;
    void eventDeactivate() override;

signals:
    void valueUpdated();

public slots:
    void spinboxEditingFinished();
    void comboBoxIndexChanged(int index);
    void mouseMove(f32 fx, f32 fy);
    void mouseDrag(f32 fx, f32 fy);
    void mousePress(f32 fx, f32 fy);
    void mouseRelease(f32 fx, f32 fy);
    void pipetteButtonClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetMode(EMode mode);
    // The user's path: the minimum-distance rule, store, redraw.
    void setPos(float x, float y, unsigned i);
    void setColor(int r, int g, int b);
    void ClampMinDist(float &x, float &y, unsigned i) const;
    void PosToColor(float x, float y, int &r, int &g, int &b) const;
    void ColorToPos(int r, int g, int b, float &x, float &y) const;
    static void SetSpinBoxValue(QSpinBox *box, int value);
    // Stores the colour (0..255 a channel) in the values and shows it in the
    // boxes without a signal.
    void StoreColor(int r, int g, int b);
    // The points the mouse can grab in this mode.
    int GrabbablePoints() const;

    EMode m_eMode = static_cast<EMode>(-1);
    float m_afValues[VALUES];
    float m_afDefaults[VALUES];
    ESplineMode m_eSplineMode = eSplGradation;
    unsigned m_uiSplinePreset = 1;
    unsigned m_uiPositionType = 0;
    int m_iActivePoint = -1;
    CPostProcessing *m_pPostProcessing = nullptr;

    QLabel *m_pTitle = nullptr;
    QStackedWidget *m_pControlStack = nullptr;
    QPushButton *m_pPipetteButton = nullptr;
    QLabel *m_apLabel[3] = {};
    QSpinBox *m_apSpinBox[3] = {};
    struct SCurveBoxRoom
    {
        QSize m_Hint;
        QSize m_MinimumHint;
    };
    static QComboBox *NewCurveBox(const char *const (&texts)[11]);
    const SCurveBoxRoom &CurveBoxRoom();
    QComboBox *m_pGradationBox = nullptr;
    QComboBox *m_pEffectBox = nullptr;
    HDRPositionPickerLabel *m_pBox = nullptr;
    QWidget *m_pFirstPage = nullptr;

    // Swallow the release that follows a pipette pick.
    bool m_bReleaseFlag = false;
    // The pipette button was under the mouse when the pipette ended.
    bool m_bButtonFlag = false;
};
