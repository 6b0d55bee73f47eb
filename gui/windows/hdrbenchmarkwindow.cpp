/*
 * Drives the benchmark dialog. A timer, started on each showing, calls calcView, which copies a
 * panel-sized slice of the test picture into a 16-bit work buffer at the run's scroll offset. It
 * then times the kernel chain that CBenchmarkRun applies to that buffer, shows the result through
 * the preview converter, and passes the measured time back to the run's scroll and tallies. Every
 * tick rebuilds the text browser from those tallies. On each repaint, the gauge label eases its
 * needle toward an angle derived from the last kernel time. The engine's kernel settings are
 * swapped in only for the span of one tick.
 */
#include "gui/windows/hdrbenchmarkwindow.h"

#include "engine/MP_calc.h"
#include "engine/imaging/previews.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/windows/hdrviewerseams.h"
#include "platform/productinfo.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {

// Kernel sample rate and exponent forced on the engine for each tick by CTickSettings.
constexpr float kSampleRate = 0.8f;
constexpr float kKernelExponent = 3.5f;
// Pixel inset of the speedometer image inside the gauge label; the needle pivots at the image
// centre plus this inset.
constexpr int kGaugeOffset = 4;
// Fraction of the remaining gap to the target angle that the needle covers on each repaint, so the
// easing advances per paint rather than per unit of time.
constexpr float kNeedleFollow = 0.075f;
// Untranslated keys, one per phase in phase order and marked for extraction; SetText translates
// entry i - 1 for phase i when it displays it.
const char *const kPhaseNames[CBenchmarkRun::PHASES] = {
    QT_TRANSLATE_NOOP("Benchmark", "Strukturbeleuchtung"), QT_TRANSLATE_NOOP("Benchmark", "Geometrie"),
    QT_TRANSLATE_NOOP("Benchmark", "Details extrahieren"), QT_TRANSLATE_NOOP("Benchmark", "Farbtöne"),
    QT_TRANSLATE_NOOP("Benchmark", "Skizze")};

QString translated(const char *context, const char *key)
{
    return QCoreApplication::translate(context, key);
}

QString programHeading()
{
    // Minor is padded to two digits and build to five, so major 3, minor 7 and build 123 give
    // "V3.07.00123".
    const QString version = QStringLiteral("V%1.%2.%3")
                                .arg(PL_PRODUCT_VERSION_MAJOR)
                                .arg(PL_PRODUCT_VERSION_MINOR, 2, 10, QLatin1Char('0'))
                                .arg(PL_PRODUCT_VERSION_BUILD, 5, 10, QLatin1Char('0'));
    return translated("Program", "VERSION_NAME VARNELO") + QLatin1Char(' ') +
           translated("Program", "VARNELO VERSION_NORMAL") + QStringLiteral(" - ") + version;
}

// The engine's kernel settings of a tick, put back when it ends; the timing
// output is left switched on, as every tick always has.
class CTickSettings
{
public:
    // Saves the engine's current sample rate and exponent before overriding them. The destructor
    // restores them when the owning scope ends, which in calcView is after the gauge update.
    CTickSettings()
        : m_fSampleRate(MP_UI_GetKernelSampleRate()), m_fExponent(MP_UI_GetKernelExponent())
    {
        MP_UI_SetKernelSampleRate(kSampleRate);
        MP_UI_SetKernelExponent(kKernelExponent);
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    // Switches the kernel output flag back to 1 and puts the saved values back, in reverse of the
    // constructor's order.
    ~CTickSettings()
    {
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_SetKernelSampleRate(m_fSampleRate);
        MP_UI_SetKernelExponent(m_fExponent);
    }
    CTickSettings(const CTickSettings &) = delete;
    CTickSettings &operator=(const CTickSettings &) = delete;

private:
    float m_fSampleRate;
    float m_fExponent;
};

} // namespace

// ---- the gauge ---------------------------------------------------------------

benchmarkQLabel::benchmarkQLabel(QWidget *parent)
    : QLabel(parent), m_imgTacho(QStringLiteral(":/images/Tacho.png"))
{
}

float benchmarkQLabel::NeedleTarget(float renderTime)
{
    // Worked example: a 10 ms tick gives 1000 / 10 + 1 = 101, whose base-1.35 logarithm is about
    // 15.4, so the target is about 154 - 120 = 34 degrees. A 1000 ms tick gives a base of 2 and a
    // target of about -97 degrees.
    return 10.0f * MP_logb(1000.0f / renderTime + 1.0f, 1.35f) - 120.0f;
}

QColor benchmarkQLabel::NeedleColor(float angle)
{
    // h is capped just below 2 so that the green branch never gets a negative red value. An angle
    // of -120 gives h = 0 (pure red), 0 gives h = 1 (yellow), and +120 or more gives almost pure
    // green.
    const float h = std::min(2.0f * (120.0f + angle) / 240.0f, 1.9999f);
    // Written as a negated comparison so that a NaN angle also falls into the red case, along with
    // negative h.
    if (!(h >= 0.0f))
        return QColor(255, 0, 0, 255);
    if (h < 1.0f)
        return QColor(255, static_cast<int>(255.0f * h), 0, 255);
    return QColor(static_cast<int>(255.0f * (2.0f - h)), 255, 0, 255);
}

void benchmarkQLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap shown = pixmap();
    if (!shown.isNull()) {
        // The label's pixmap replaces whatever was there before, including alpha. The switch back
        // to SourceOver below lets the speedometer image and needle blend over it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(rect(), shown);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawImage(kGaugeOffset, kGaugeOffset, m_imgTacho);
    // The needle moves only when a paint happens, so it settles after a number of repaints, not
    // after a fixed time.
    m_fNeedleTarget = NeedleTarget(m_fRenderTime);
    m_fNeedleAngle += (m_fNeedleTarget - m_fNeedleAngle) * kNeedleFollow;
    painter.setPen(QPen(QColor(16, 16, 16), 1.0, Qt::SolidLine));
    painter.setBrush(QBrush(NeedleColor(m_fNeedleAngle)));
    // Moves the origin to the centre of the speedometer image, so the rotation below turns the
    // needle about its pivot. At angle 0 the tip at (0, -26) points straight up.
    painter.translate(kGaugeOffset + m_imgTacho.width() / 2, kGaugeOffset + m_imgTacho.height() / 2);
    painter.rotate(m_fNeedleAngle);
    const QPolygonF needle({QPointF(0, -26), QPointF(-5, 10), QPointF(0, 5), QPointF(5, 10)});
    painter.drawPolygon(needle, Qt::OddEvenFill);
}

// ---- the window --------------------------------------------------------------

HDRBenchmarkWindow::HDRBenchmarkWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Benchmark Window Title"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSmybol"), QIcon()));
    auto *layout = new QVBoxLayout();
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    MainLayout()->addLayout(layout);

    auto *top = new QHBoxLayout();
    layout->addLayout(top);
    m_pViewLabel = new benchmarkQLabel(this);
    // The panel label and the text browser share the height PANEL, so the two sit as equal-height
    // columns.
    m_pViewLabel->setFixedSize(PANEL, PANEL);
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setMouseTracking(false);
    top->addWidget(m_pViewLabel);
    m_pTextBrowser = new _QTextBrowser(this);
    m_pTextBrowser->setFixedSize(BROWSER_WIDTH, PANEL);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setOpenExternalLinks(true);
    top->addWidget(m_pTextBrowser);

    auto *bottom = new QHBoxLayout();
    layout->addLayout(bottom);
    m_pExitButton = new QPushButton(tr("Benchmark Exit"), this);
    m_pExitButton->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    m_pExitButton->setToolTip(HDRToolTipText(tr("tooltip BenchnarkWindow verlassen")));
    bottom->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRBenchmarkWindow::exitClicked);

    // Three 16-bit channels per pixel, filled by fillPanel and read by the kernels and the preview
    // converter. malloc may return null; calcView checks both buffers before using them.
    m_pWorkBuffer = static_cast<uint16_t *>(std::malloc(static_cast<size_t>(PANEL) * PANEL * 3 * sizeof(uint16_t)));
    // One 32-bit ARGB value per pixel, written by the preview converter and wrapped as a QImage in
    // showPanel.
    m_pViewBuffer = static_cast<uint32_t *>(std::malloc(static_cast<size_t>(PANEL) * PANEL * sizeof(uint32_t)));
    // Converted to RGB32 so that fillPanel can read each scanline directly as an array of QRgb.
    m_imgBenchmark = QImage(QStringLiteral(":/images/Benchmark1.png")).convertToFormat(QImage::Format_RGB32);
    m_sText.clear();
    // Only a first value; showEvent resets the start time on every showing.
    m_dStartTime = HDRViewerSeams::Now();
}

HDRBenchmarkWindow::~HDRBenchmarkWindow()
{
    std::free(m_pWorkBuffer);
    m_pWorkBuffer = nullptr;
    std::free(m_pViewBuffer);
    m_pViewBuffer = nullptr;
}

// The panel at the current scroll position, each 8-bit channel as its high byte.
void HDRBenchmarkWindow::fillPanel()
{
    // The scroll position is truncated to whole pixels. Rows below the picture, and columns left
    // or right of it, are filled with black.
    const int left = static_cast<int>(m_Run.Scroll());
    for (int y = 0; y < PANEL; ++y) {
        uint16_t *row = m_pWorkBuffer + static_cast<size_t>(y) * PANEL * 3;
        const bool inside = y < m_imgBenchmark.height();
        const auto *line = inside ? reinterpret_cast<const QRgb *>(m_imgBenchmark.constScanLine(y)) : nullptr;
        for (int x = 0; x < PANEL; ++x) {
            const int sx = left + x;
            const QRgb c = line && sx >= 0 && sx < m_imgBenchmark.width() ? line[sx] : 0;
            // Shifting by 8 maps 0..255 onto 0..65280, so 255 becomes 0xFF00 rather than full
            // 16-bit white.
            row[x * 3] = static_cast<uint16_t>(qRed(c) << 8);
            row[x * 3 + 1] = static_cast<uint16_t>(qGreen(c) << 8);
            row[x * 3 + 2] = static_cast<uint16_t>(qBlue(c) << 8);
        }
    }
}

// Only the record set-up and the kernel runs are timed.
float HDRBenchmarkWindow::runTimedKernels()
{
    const double t1 = HDRViewerSeams::Now();
    m_Run.RunKernels(m_dElapsed, m_pWorkBuffer);
    // The result is in the units HDRViewerSeams::Now returns. It feeds the gauge, the scroll and
    // the tallies.
    return static_cast<float>(HDRViewerSeams::Now() - t1);
}

void HDRBenchmarkWindow::showPanel()
{
    MP_UI_previewColorSimple(m_pWorkBuffer, m_pViewBuffer, PANEL, PANEL, PANEL, PANEL, PANEL, 0, 0, PANEL, PANEL);
    // The QImage borrows m_pViewBuffer without copying it, with a stride of four bytes per pixel.
    // The pixmap must therefore be built here, before the next tick overwrites the buffer.
    QImage image(reinterpret_cast<uchar *>(m_pViewBuffer), PANEL, PANEL, PANEL * 4, QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    m_pViewLabel->setPixmap(creator.pixmap);
}

void HDRBenchmarkWindow::calcView()
{
    // Constructed before anything else so that fillPanel, the kernels and the preview all run
    // under the benchmark's kernel settings.
    const CTickSettings settings;
    const bool buffers = m_pWorkBuffer && m_pViewBuffer;
    if (buffers)
        fillPanel();
    // Elapsed time is taken before the kernels run, so they, MoveScroll and Tally all see the same
    // phase time.
    m_dElapsed = HDRViewerSeams::Now() - m_dStartTime;
    // Without its buffers a tick runs nothing and counts nothing; text and gauge still update.
    float dt = 0.0f;
    if (buffers) {
        dt = runTimedKernels();
        showPanel();
        m_Run.MoveScroll(m_dElapsed, dt);
        m_Run.Tally(m_dElapsed, dt);
    }
    SetText();
    // When the buffers are missing, dt stays 0 and the gauge is given a zero render time.
    m_pViewLabel->m_fRenderTime = dt;
    m_pViewLabel->update();
}

void HDRBenchmarkWindow::SetText()
{
    const double e = m_dElapsed;
    QString t = QStringLiteral("<center><font size=\"4\"><u>") + programHeading() + QStringLiteral("</u><br/><br/>");
    t += QStringLiteral("</font><font size=\"6\">") + translated("Benchmark", "Benchmark") +
         QStringLiteral("<br/><br/></font><font size=\"4\">");
    for (int i = 1; i <= CBenchmarkRun::PHASES; ++i) {
        // Phases are numbered from 1 here. A phase stays hidden until its tally has counted at
        // least one tick.
        const CBenchmarkRun::STally &tally = m_Run.PhaseTally(i);
        if (!(tally.m_fTicks > 0.0f))
            continue;
        // The phase whose time window [PHASE_MS * (i - 1), PHASE_MS * i) contains the elapsed time
        // is highlighted in red.
        const bool running = e >= CBenchmarkRun::PHASE_MS * (i - 1) && e < CBenchmarkRun::PHASE_MS * i;
        t += QStringLiteral("<b>") + translated("Benchmark", kPhaseNames[i - 1]) + QStringLiteral("</b><br/>");
        if (running)
            t += QStringLiteral("<font color=\"#7f1f00\">");
        t += QString::asprintf("%6.2f ", static_cast<double>(CBenchmarkRun::Rate(tally))) +
             translated("Statistic", "Megapixel/Sekunde") + QStringLiteral("<br/>");
        if (running)
            t += QStringLiteral("</font>");
        t += QStringLiteral("<br/>");
    }
    t += QStringLiteral("</font>");
    // The final Marks line appears only once elapsed time passes the end of the last phase. Ticks
    // after that still update the text.
    if (e > CBenchmarkRun::PHASES * CBenchmarkRun::PHASE_MS) {
        t += QStringLiteral("<br/><font size=\"5\"><b>") + translated("Benchmark", "Ihr Ergebnis") +
             QStringLiteral("</b><br/>") + QString::asprintf("%6.0f ", static_cast<double>(m_Run.Marks())) +
             QLatin1Char(' ') + translated("Program", "VERSION_NAME VARNELO") + QLatin1Char('-') +
             translated("Benchmark", "Marks") + QStringLiteral("<br/>");
    }
    t += QStringLiteral("</font></center>");
    m_sText = t;
    m_pTextBrowser->setHtml(m_sText);
}

void HDRBenchmarkWindow::showEvent(QShowEvent *event)
{
    // Each showing restarts the clock and clears the run, so reopening the window begins a fresh
    // benchmark.
    m_dStartTime = HDRViewerSeams::Now();
    m_dElapsed = 0.0;
    m_Run.Reset();
    // One tick runs at once, so the panel and text are filled before the first timer timeout.
    calcView();
    SetText();
    m_fTimerInterval = 1.0f;
    // Deleting the previous timer keeps repeated showings from stacking timers that would each
    // call calcView.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRBenchmarkWindow::calcView);
    // Truncates to 1 ms, so ticks come as fast as the event loop and the kernels allow.
    m_pTimer->start(static_cast<int>(m_fTimerInterval));
    QDialog::showEvent(event);
}

void HDRBenchmarkWindow::exitClicked()
{
    // Parks the needle at rest, so the gauge starts from -120 degrees when the window is shown
    // again.
    m_pViewLabel->m_fNeedleTarget = -120.0f;
    m_pViewLabel->m_fNeedleAngle = -120.0f;
    close();
}

void HDRBenchmarkWindow::done(int r)
{
    // Stops the ticks once the dialog finishes, so calcView no longer runs while the window is
    // hidden.
    delete m_pTimer;
    m_pTimer = nullptr;
    QDialog::done(r);
}
