// One series of the batch window: thumbnails, title, context menu, hover
// preview, and the merge, preview and full-size result of its own series.
#include "gui/windows/hdrbatchexposurewidget.h"

#include "gui/base/hdrstylesheet.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/windows/hdrbatchwindow.h"
#include "model/options.h"
#include "model/postprocessing.h"
#include "model/progressreport.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The progress-report category under which CalculateResult files all of its messages.
constexpr unsigned int BATCH_CATEGORY = 11;
// The thumbnails a refresh resets; the rest keep their constructed state.
constexpr int RESET_THUMBNAILS = 3;
// Of the three reset thumbnails, the first two stay visible while empty and the third is hidden,
// so an empty series still shows two frames.
constexpr int EMPTY_SHOWN_THUMBNAILS = 2;
constexpr int FILLED_LINE_WIDTH = 2;

// The STYLE_ codes are replaced through Styled before the sheet is set; the result thumbnail gets
// this sheet once, in the constructor.
const char *const RESULT_STYLE =
    "QLabel { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; background: "
    "#STYLE_BACKGROUND; } QLabel:hover { border-color: #STYLE_MAINCOLOR+1; background: #STYLE_MAINCOLOR-2; }";
// %1 to %3 are the red, green and blue of the background; RefreshExposureSeries fills all three
// with THUMBNAIL_GREY, giving rgb(46, 46, 46).
const char *const THUMBNAIL_STYLE =
    "QLabel { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; background: rgb(%1, %2, "
    "%3); } QLabel:hover { border-color: #STYLE_MAINCOLOR+1;  background: #STYLE_MAINCOLOR-2; } QLabel:disabled { "
    "border-color: #STYLE_BORDERCOLOR+3; }";
constexpr int THUMBNAIL_GREY = 46;

QString Styled(const QString &sheet)
{
    return CStyleSheetEngine::Global().ReplaceStyleSheetCodes(sheet);
}

// This global option is switched off by CalculateResult for its full-size pass and back on
// afterwards; it decides which of the series' sizes and buffers the merge and post-processing use.
bool PreviewMode()
{
    return COptions::getInstance()->m_bPreviewMode;
}

} // namespace

// ---- _HDRExposureLabel ------------------------------------------------------------------

_HDRExposureLabel::_HDRExposureLabel(QWidget *parent)
    : HDRExposureLabel(parent)
{
}

_HDRExposureLabel::~_HDRExposureLabel() = default;

// Calling QFrame's paint instead of QLabel's skips QLabel's own pixmap drawing, which would
// stretch it because CreateLabel sets scaled contents; only the fitted copy below is drawn.
void _HDRExposureLabel::paintEvent(QPaintEvent *event)
{
    // The frame and background come from the style sheet.
    QFrame::paintEvent(event);
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    // The pixmap is fitted inside the 1 px border on each side, keeping its aspect, and centred: a
    // 300x200 pixmap in a 44x34 thumbnail fits 42x32, scales to 42x28 and is drawn at (1, 3).
    const QPixmap scaled = picture.scaled(width() - 2, height() - 2, Qt::KeepAspectRatio, Qt::FastTransformation);
    QPainter painter(this);
    painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

// ---- Construction ----------------------------------------------------------------------

HDRBatchExposureWidget::HDRBatchExposureWidget(int mode)
    : QGroupBox(nullptr)
    , m_iWindowMode(mode)
{
    // Only the batch mode can be unchecked, which takes the series out of the run; in the browser
    // mode the box is not checkable.
    setCheckable(mode == 0);
    setChecked(true);
    setToolTip(HDRToolTipText(mode == 0 ? tr("gefundene Belichtungsreihe varnelo")
                                        : tr("gefundene Belichtungsreihe varnelo Browser")));

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 4);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    outer->addLayout(column);
    auto *thumbnails = new QHBoxLayout;
    thumbnails->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    thumbnails->setSpacing(-2);
    column->addLayout(thumbnails);
    // The thumbnails are created once, in order, so label i shows picture i of the series; every
    // lookup below relies on this index match.
    for (int i = 0; i < THUMBNAIL_COUNT; ++i) {
        _HDRExposureLabel *label = CreateLabel(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
        label->setLineWidth(0);
        thumbnails->addWidget(label);
        m_aExposureLabels.append(label);
    }
    outer->addSpacing(RESULT_SPACING);
    m_pResultLabel = CreateLabel(RESULT_WIDTH, RESULT_HEIGHT);
    m_pResultLabel->setStyleSheet(Styled(QString::fromLatin1(RESULT_STYLE)));
    outer->addWidget(m_pResultLabel);

    // QT_TR_NOOP only marks the texts; CreateAction translates them with tr.
    m_pActionOpenAsProject = CreateAction("BatchSeriesLoad", QT_TR_NOOP("Als Projekt öffnen"));
    m_pActionDeactivate = CreateAction("BatchSeriesDeactivate", QT_TR_NOOP("Bild deaktivieren"));
    m_pActionRemoveSeries = CreateAction("BatchSeriesDelete", QT_TR_NOOP("Bild entfernen"));
    m_pActionNewSeries = CreateAction("BatchSeriesNew", QT_TR_NOOP("Bild in neue Reihe verschieben"));
    m_pActionCut = CreateAction("BatchImageCut", QT_TR_NOOP("Bild ausschneiden"));
    m_pActionPaste = CreateAction("BatchImagePaste", QT_TR_NOOP("Bild einfügen"));
    m_pActionRemoveImage = CreateAction("BatchImageDelete", QT_TR_NOOP("Bild entfernen"));

    // The widget owns the series: the destructor deletes it, and DeleteExposureSeries and
    // CalculateResult replace it.
    m_pExposureSeries = new CExposureSeries(false);
}

HDRBatchExposureWidget::~HDRBatchExposureWidget()
{
    delete m_pExposureSeries;
}

// Direct connections run the hover slots at once inside the label's signal, where sender() is the
// label.
_HDRExposureLabel *HDRBatchExposureWidget::CreateLabel(int width, int height)
{
    auto *label = new _HDRExposureLabel(this);
    label->setScaledContents(true);
    label->SetFixedSize(width, height);
    label->m_bHighlightable = false;
    connect(label, &HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered, Qt::DirectConnection);
    connect(label, &HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft, Qt::DirectConnection);
    return label;
}

// A missing theme icon leaves the action without one; every action goes to contextMenuClicked,
// which tells them apart by sender().
QAction *HDRBatchExposureWidget::CreateAction(const char *icon, const char *text)
{
    auto *action = new QAction(QIcon::fromTheme(QLatin1String(icon), QIcon()), tr(text), this);
    connect(action, &QAction::triggered, this, &HDRBatchExposureWidget::contextMenuClicked);
    return action;
}

// Zero after DeleteExposureSeries, so the loops bounded by it touch no thumbnail then.
int HDRBatchExposureWidget::PictureCount() const
{
    return m_pExposureSeries ? m_pExposureSeries->GetCount() : 0;
}

// ---- Pictures ----------------------------------------------------------------------------

bool HDRBatchExposureWidget::AddExposureBatch(CExposureBatch *picture)
{
    if (!m_pExposureSeries || !picture)
        return false;
    // The series gives no result for a refused picture; only a changed count shows it was taken,
    // and only then is the widget refreshed.
    const int before = m_pExposureSeries->GetCount();
    m_pExposureSeries->AddExposure(picture);
    if (m_pExposureSeries->GetCount() == before)
        return false;
    RefreshExposureSeries(false);
    return true;
}

CExposure *HDRBatchExposureWidget::RemoveExposureBatch(HDRExposureLabel *label, bool bDelete)
{
    // Only thumbnails that show a picture are searched; any other label, such as the result label,
    // removes nothing and gives null.
    const int n = std::min(PictureCount(), static_cast<int>(m_aExposureLabels.size()));
    for (int i = 0; i < n; ++i) {
        if (m_aExposureLabels[i] != label)
            continue;
        CExposure *picture = m_pExposureSeries->m_vecExposures[i];
        m_pExposureSeries->Remove(picture, bDelete, true);
        RefreshExposureSeries(false);
        return bDelete ? nullptr : picture;
    }
    return nullptr;
}

void HDRBatchExposureWidget::RefreshExposureSeries(bool)
{
    // A series holds at most three pictures, so the thinning of refreshes for
    // long series never applies and the force flag changes nothing.
    for (int i = 0; i < RESET_THUMBNAILS; ++i) {
        // Resetting the first three clears stale thumbnails of a shrunk series: after one of two
        // pictures is removed, label 0 is refilled, label 1 stays empty but visible and label 2 is
        // hidden.
        HDRExposureLabel *label = m_aExposureLabels[i];
        label->setStyleSheet(QString());
        label->clear();
        label->setLineWidth(0);
        label->setVisible(i < EMPTY_SHOWN_THUMBNAILS);
    }
    const int n = std::min(PictureCount(), static_cast<int>(m_aExposureLabels.size()));
    // Picture j goes to label j, drawn at its preview size with the grey sheet and a 2 px line.
    for (int j = 0; j < n; ++j) {
        CExposure *picture = m_pExposureSeries->m_vecExposures[j];
        HDRExposureLabel *label = m_aExposureLabels[j];
        label->setStyleSheet(
            Styled(QString::fromLatin1(THUMBNAIL_STYLE).arg(THUMBNAIL_GREY).arg(THUMBNAIL_GREY).arg(THUMBNAIL_GREY)));
        label->setPixmap(picture->CreatePixmap(picture->m_iPreviewWidth, picture->m_iPreviewHeight));
        label->setLineWidth(FILLED_LINE_WIDTH);
        label->setVisible(true);
    }
    // An empty series leaves the result thumbnail with whatever it showed before.
    if (n == 0)
        return;
    // After the merge, the buffer of the current mode decides whether a result thumbnail is made;
    // without that buffer, or with a null pixmap, the old one stays.
    CalculateHDR();
    const uint16_t *merged = PreviewMode() ? m_pExposureSeries->m_pusPreviewBuffer : m_pExposureSeries->m_pusBuffer;
    if (merged) {
        const QPixmap result =
            m_pExposureSeries->CreatePixmap(m_pExposureSeries->m_iPreviewWidth, m_pExposureSeries->m_iPreviewHeight);
        if (!result.isNull())
            m_pResultLabel->setPixmap(result);
    }
    GenerateFileName();
}

// Zero when the series was deleted.
float HDRBatchExposureWidget::CalculateMatch(CExposureBatch *picture)
{
    return m_pExposureSeries ? m_pExposureSeries->CalcCongruence(picture) : 0.0f;
}

// Only the file paths are kept, which is what CalculateResult needs to rebuild the series after
// DeleteExposureSeries; without a series the list stays empty.
void HDRBatchExposureWidget::RememberFilePaths()
{
    m_vFilePaths.clear();
    if (!m_pExposureSeries)
        return;
    for (const CExposure *picture : std::as_const(m_pExposureSeries->m_vecExposures)) {
        SExposure record;
        record.m_strFilePath = picture->m_strFilePath;
        m_vFilePaths.append(record);
    }
}

// Nulling the pointer lets every method test for a deleted series; PictureCount then gives zero.
void HDRBatchExposureWidget::DeleteExposureSeries()
{
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
}

HDRExposureLabel *HDRBatchExposureWidget::FindExposureLabel(HDRExposureLabel *label) const
{
    if (!label)
        return nullptr;
    if (label == m_pResultLabel)
        return label;
    const int n = std::min(PictureCount(), static_cast<int>(m_aExposureLabels.size()));
    for (int i = 0; i < n; ++i)
        if (m_aExposureLabels[i] == label)
            return label;
    return nullptr;
}

// The last dot splits the name: "IMG_1.JPG" gives "IMG_1_JPG", a leading dot as in ".raw" gives
// "_raw", and "README" gives "README_README".
QString HDRBatchExposureWidget::TitleFromFileName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Without a dot the whole name is base and extension.
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? fileName : fileName.mid(dot + 1);
    return base + QLatin1Char('_') + extension;
}

void HDRBatchExposureWidget::GenerateFileName()
{
    if (!m_pExposureSeries || m_pExposureSeries->GetCount() == 0)
        return;
    setTitle(TitleFromFileName(CExposure::ExtractFileName(m_pExposureSeries->m_vecExposures[0]->m_strFilePath)));
}

bool HDRBatchExposureWidget::ExposureLabelIsChecked(int index) const
{
    // Out-of-range indexes count as unchecked instead of reading past the labels.
    if (index < 0 || index >= m_aExposureLabels.size())
        return false;
    return m_aExposureLabels[index]->m_bChecked;
}

// ---- Computing ----------------------------------------------------------------------------

void HDRBatchExposureWidget::CalculateHDR()
{
    if (!m_pExposureSeries)
        return;
    // Without the operator dock the series merges with the kernel name and parameters it already
    // holds.
    if (g_pHDROperatorDockWidget) {
        m_pExposureSeries->m_strHDRKernelName = g_pHDROperatorDockWidget->GetKernelName();
        // The dock writes its values into the parameter table starting at its first element.
        g_pHDROperatorDockWidget->GetParameterValues(&m_pExposureSeries->m_fHDRParameters[0][0]);
    }
    m_pExposureSeries->HDR(false, false);
}

void HDRBatchExposureWidget::CalculatePP()
{
    if (!m_pExposureSeries)
        return;
    // Both the size and the merged buffer follow the current mode; a missing buffer or an empty
    // size returns before anything is initialised.
    const bool preview = PreviewMode();
    CExposureSeries &series = *m_pExposureSeries;
    const QSize size = preview ? QSize(series.m_iPreviewWidth, series.m_iPreviewHeight)
                               : QSize(series.m_iWidth, series.m_iHeight);
    uint16_t *merged = preview ? series.m_pusPreviewBuffer : series.m_pusBuffer;
    if (!merged || size.isEmpty())
        return;
    // The source and target sizes passed are the same.
    CPostProcessing::InitBuffer(merged, size, size, preview);
    // Without a tile at the chosen index (no presets, nothing chosen) the
    // output holds the merged picture.
    const unsigned int index = HDRBatchWindow::s_uiCurrentPPPresetIdx;
    // The preset index is a static of the batch window, so every series widget post-processes with
    // the same chosen preset.
    HDRPresetsDockWidget *presets = g_pHDRPresetsDockWidget;
    if (!presets || index >= static_cast<unsigned int>(presets->m_vecPresetGroupBoxes.size()))
        return;
    CPostProcessing *chain = presets->GetPresetGroupBox(index)->m_pPostProcessing;
    if (!chain)
        return;
    // The preset's chain is pointed at this series before processing, since the same chain is used
    // for whichever series asks.
    chain->SetAccordingExposureSeries(m_pExposureSeries);
    chain->Process(static_cast<unsigned int>(size.width()), static_cast<unsigned int>(size.height()), preview);
}

void HDRBatchExposureWidget::CalculatePreview(bool bRecalcHDR)
{
    // Hidden widgets and empty or deleted series are skipped without touching the result
    // thumbnail.
    if (!m_pExposureSeries || m_pExposureSeries->GetCount() == 0 || isHidden())
        return;
    if (bRecalcHDR)
        CalculateHDR();
    CalculatePP();
    // The pixmap is made by CPostProcessing for the current mode, not from the series itself.
    const QPixmap result = CPostProcessing::CreatePixmap(false, PreviewMode());
    if (!result.isNull())
        m_pResultLabel->setPixmap(result);
}

unsigned short *HDRBatchExposureWidget::CalculateResult()
{
    // Switching preview mode off first makes CalculatePP below pick the full-size dimensions and
    // buffer.
    COptions::getInstance()->m_bPreviewMode = false;
    DeleteExposureSeries();
    // The old series is replaced by a fresh one; the kernel name and parameters are copied in
    // before the files are added.
    m_pExposureSeries = new CExposureSeries(false);
    if (g_pHDROperatorDockWidget) {
        m_pExposureSeries->m_strHDRKernelName = g_pHDROperatorDockWidget->GetKernelName();
        g_pHDROperatorDockWidget->GetParameterValues(&m_pExposureSeries->m_fHDRParameters[0][0]);
    }
    const QString name = title();
    CProgressReport::AddMessage(BATCH_CATEGORY, tr("Bildvorbereitung") + QStringLiteral(": ") + name, 0);
    // The remembered paths stay as they are for the next use.
    QVector<SExposure> records = m_vFilePaths;
    m_pExposureSeries->AddSeries(records);
    unsigned short *result = nullptr;
    // When no file loads, the failure is reported and null is returned without post-processing.
    if (m_pExposureSeries->GetCount() == 0) {
        CProgressReport::AddMessage(BATCH_CATEGORY, tr("Belichtungsreihe konnte nicht geladen werden."), 1);
    } else {
        CProgressReport::AddMessage(BATCH_CATEGORY, tr("Post Processing") + QStringLiteral(": ") + name, 0);
        CalculatePP();
        // The result is whatever CPostProcessing::GetBuffer gives after the full-size pass.
        result = CPostProcessing::GetBuffer();
    }
    // On whatever it was before: the batch works in preview mode.
    COptions::getInstance()->m_bPreviewMode = true;
    return result;
}

// ---- Context menu and hover preview ---------------------------------------------------------

QList<QAction *> HDRBatchExposureWidget::ContextMenuActions() const
{
    // Before loading is done, the batch mode offers only deactivation and the browser no menu at
    // all; afterwards both offer opening as a project, and the batch mode adds deactivation and
    // series removal after a separator.
    const bool batch = m_iWindowMode == 0;
    if (!m_bLoadingDone)
        return batch ? QList<QAction *>{m_pActionDeactivate} : QList<QAction *>{};
    if (!batch)
        return {m_pActionOpenAsProject, nullptr};
    return {m_pActionOpenAsProject, nullptr, m_pActionDeactivate, m_pActionRemoveSeries};
}

HDRExposureLabel *HDRBatchExposureWidget::LabelAt(const QPoint &globalPos) const
{
    // Only filled thumbnails are hit-tested, each with the position mapped into its own
    // coordinates.
    const int n = std::min(PictureCount(), static_cast<int>(m_aExposureLabels.size()));
    for (int i = 0; i < n; ++i) {
        HDRExposureLabel *label = m_aExposureLabels[i];
        if (label->rect().contains(label->mapFromGlobal(globalPos)))
            return label;
    }
    return nullptr;
}

void HDRBatchExposureWidget::contextMenuEvent(QContextMenuEvent *event)
{
    // Clearing the hover label and raising the flag makes labelEntered and labelLeft ignore the
    // pointer while the menu is open; exec blocks until it closes, and then the flag is lowered.
    HDRBatchWindow::s_pCurrentExposureLabel = nullptr;
    HDRBatchWindow::s_bContextMenuOpen = true;
    // A right click takes a deactivated series back into the run.
    setChecked(true);
    // The thumbnail under the click is kept for the picture signals; before loading is done it is
    // null.
    m_pContextLabel = m_bLoadingDone ? LabelAt(event->globalPos()) : nullptr;
    const QList<QAction *> actions = ContextMenuActions();
    if (!actions.isEmpty()) {
        QMenu menu(this);
        for (QAction *action : actions) {
            if (action)
                menu.addAction(action);
            else
                menu.addSeparator();
        }
        menu.exec(event->globalPos());
    }
    HDRBatchWindow::s_bContextMenuOpen = false;
    QGroupBox::contextMenuEvent(event);
}

void HDRBatchExposureWidget::contextMenuClicked()
{
    // Each action emits its own signal; the picture signals carry the thumbnail found when the
    // menu opened, which may be null.
    QObject *action = sender();
    if (action == m_pActionOpenAsProject)
        emit openSeriesAsProject();
    else if (action == m_pActionDeactivate)
        setChecked(false);
    else if (action == m_pActionRemoveSeries)
        emit removeSeries();
    else if (action == m_pActionNewSeries)
        emit createNewSeries(m_pContextLabel);
    else if (action == m_pActionCut)
        emit cutExposure(m_pContextLabel);
    else if (action == m_pActionPaste)
        emit pasteExposure();
    else if (action == m_pActionRemoveImage)
        emit removeExposure(m_pContextLabel);
}

void HDRBatchExposureWidget::labelEntered()
{
    if (!m_bLoadingDone || HDRBatchWindow::s_bContextMenuOpen)
        return;
    // Only filled thumbnails and the result label count; entering the label already previewed does
    // nothing.
    auto *label = FindExposureLabel(qobject_cast<HDRExposureLabel *>(sender()));
    if (!label || label == HDRBatchWindow::s_pCurrentExposureLabel)
        return;
    const QPixmap picture = label->pixmap();
    // The shared preview label takes the thumbnail's pixmap at its own size; an empty pixmap still
    // makes the label current.
    if (!picture.isNull() && HDRBatchWindow::s_pPreviewLabel) {
        HDRBatchWindow::s_pPreviewLabel->setPixmap(picture);
        HDRBatchWindow::s_pPreviewLabel->setFixedSize(picture.size());
    }
    HDRBatchWindow::s_pCurrentExposureLabel = label;
}

void HDRBatchExposureWidget::labelLeft()
{
    if (!m_bLoadingDone || HDRBatchWindow::s_bContextMenuOpen)
        return;
    // Only leaving the previewed label ends the preview, so a leave from another label does not
    // clear it.
    if (sender() != HDRBatchWindow::s_pCurrentExposureLabel)
        return;
    if (HDRBatchWindow::s_pPreviewLabel) {
        HDRBatchWindow::s_pPreviewLabel->clear();
        // The preview is shrunk to 1x1 instead of hidden.
        HDRBatchWindow::s_pPreviewLabel->setFixedSize(1, 1);
    }
    HDRBatchWindow::s_pCurrentExposureLabel = nullptr;
}
