// The presets dock in the real main window, as a user meets it: a picture is
// opened, a factory preset tile is clicked, the result is saved as a 16-bit
// TIFF and equals the model's own run of that preset. Every control of the
// presets, post-processing and HDR docks shows its whole text in German and
// English, and building the window shows no stray window. The tests leave
// screenshots of the start screen, the post-processing view and the docks in
// both languages in the build tree.

#include "tests/gui/main/documenttest.h"

#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/view/hdrimagepreview.h"
#include "model/options.h"
#include "model/postprocessing.h"
#include "tests/model/catalogueoperator.h"

#include <FreeImage.h>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

namespace {

using PresetsInWindow = DocumentTest;

// FreeImage keeps scanlines bottom-up, so output row y is read from scanline height-1-y, and the
// values come out as R, G, B, row by row from the top. If loading fails, the vector is empty and
// width and height are left untouched. If the image type is not FIT_RGB16, the vector is empty but
// width and height are still set.
std::vector<uint16_t> ReadRgb16(const QString &path, int *width, int *height)
{
    std::vector<uint16_t> pixels;
    FIBITMAP *bitmap = FreeImage_Load(FIF_TIFF, path.toLocal8Bit().constData(), 0);
    if (!bitmap)
        return pixels;
    *width = static_cast<int>(FreeImage_GetWidth(bitmap));
    *height = static_cast<int>(FreeImage_GetHeight(bitmap));
    if (FreeImage_GetImageType(bitmap) == FIT_RGB16)
        for (int y = 0; y < *height; ++y) {
            const auto *row = reinterpret_cast<const FIRGB16 *>(FreeImage_GetScanLine(bitmap, *height - 1 - y));
            for (int x = 0; x < *width; ++x)
                pixels.insert(pixels.end(), {row[x].red, row[x].green, row[x].blue});
        }
    // The bitmap is unloaded whether or not its pixels were copied.
    FreeImage_Unload(bitmap);
    return pixels;
}

// The crop window offered before the save goes on without a crop or caption.
void SaveUncropped(QWidget *modal)
{
    // If the modal has no "Speichern" button and is a QDialog, it is rejected so the save does not
    // hang.
    if (!CDialogAnswerer::PressButton(modal, QStringLiteral("Speichern")))
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
}

// The result as "Ergebnisbild speichern..." writes it to a 16-bit TIFF.
std::vector<uint16_t> SaveResult(HDRMainWindow &window, const QString &path, int *width, int *height)
{
    // Every save-file request returns the given path. The seam is reset right after the trigger so
    // later code gets the real dialog again.
    HDRDialogSeams::s_SaveFileName = [&path](QWidget *, const QString &, const QString &, const QString &,
                                             QString *) { return path; };
    window.saveResultImageAct->trigger();
    HDRDialogSeams::s_SaveFileName = nullptr;
    return ReadRgb16(path, width, height);
}

// The model's own full-size run of a preset file on the series' picture.
const uint16_t *ModelRun(const QString &presetPath, CExposureSeries *series)
{
    // A fresh chain is read from the file, so the run does not share state with the window's copy.
    // EXPECT is used instead of ASSERT because gtest's ASSERT needs a void function. The returned
    // pointer is the same class-wide buffer that the window renders into.
    CPostProcessing chain;
    chain.SetSettingsPath(presetPath);
    EXPECT_TRUE(chain.FromSettings());
    chain.SetAccordingExposureSeries(series);
    const QSize size(series->CurrentWidth(), series->CurrentHeight());
    // The current buffer is passed in with the same size as both sizes, so this is a full-size
    // run.
    CPostProcessing::InitBuffer(series->CurrentBuffer(), size, size, false);
    chain.Process(static_cast<unsigned>(series->m_iWidth), static_cast<unsigned>(series->m_iHeight), false);
    EXPECT_EQ(CPostProcessing::GetBufferSize(), size);
    return CPostProcessing::GetBuffer();
}

} // namespace

TEST_F(PresetsInWindow, AClickedFactoryPresetIsShownAndSavedAsTheModelComputesIt)
{
    // SaveUncropped answers the crop window that appears during the save.
    CDialogAnswerer answerer(SaveUncropped);
    Screenshot(&W(), "start_screen.png");
    W().loadImage(Png(QStringLiteral("bild.png"), 61, 43));
    ASSERT_NE(Series(), nullptr);
    HDRPresetsDockWidget *dock = W().m_pPresetsDockWidget;
    // The test needs at least eight tiles and uses the first and third of them.
    ASSERT_GE(dock->m_vecPresetGroupBoxes.size(), 8);
    // Every factory preset is there, the first one applied.
    EXPECT_EQ(dock->m_vecPresetGroupBoxes[0]->title(), QStringLiteral("natural Naturnah"));
    EXPECT_EQ(W().m_pCurrentPostProcessing, dock->m_vecPresetGroupBoxes[0]->m_pPostProcessing);
    // The timer renders the other thumbnails.
    for (int i = 0; i < 50 && !dock->m_vecPresetGroupBoxes.last()->m_bPreviewDone; ++i)
        QTest::qWait(30);
    EXPECT_TRUE(dock->m_vecPresetGroupBoxes.last()->m_bPreviewDone);
    EXPECT_FALSE(dock->m_vecPresetGroupBoxes[2]->m_pLabel->pixmap().isNull());
    // The preview grab taken before the click is what proves that the click changed the view.
    const QImage before = W().m_pImagePreview->grab().toImage();

    HDRPresetGroupBox *surreal = dock->m_vecPresetGroupBoxes[2];
    // The click on the third tile's label makes that tile current, selected and the window's
    // chain.
    QTest::mouseClick(surreal->m_pLabel, Qt::LeftButton);
    EXPECT_EQ(W().m_pCurrentPostProcessing, surreal->m_pPostProcessing);
    EXPECT_TRUE(surreal->m_bCurrent);
    EXPECT_EQ(dock->GetSelectedPresetGroupBox(), surreal);
    EXPECT_NE(W().m_pImagePreview->grab().toImage(), before);
    Screenshot(&W(), "postprocessing_view.png");
    Screenshot(dock, "presets_dock.png");
    Screenshot(W().m_pPostProcessingDockWidget, "postprocessing_dock.png");

    int w = 0;
    int h = 0;
    const std::vector<uint16_t> pixels = SaveResult(W(), m_Dir.path() + QStringLiteral("/ergebnis.tiff"), &w, &h);

    // The model's own run of the same preset file on the same picture.
    const uint16_t *expected = ModelRun(surreal->m_pPostProcessing->m_strSettingsPath, Series());
    // The saved TIFF must have the series' current size and three values per pixel. For the 61 x
    // 43 picture that is 7869 values.
    ASSERT_EQ(QSize(w, h), QSize(Series()->CurrentWidth(), Series()->CurrentHeight()));
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h * 3);
    // std::equal reads pixels.size() values from expected, which is why the size is asserted
    // first.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected));
    // The preset changes the picture.
    EXPECT_FALSE(std::equal(pixels.begin(), pixels.end(), Series()->CurrentBuffer()));
    // A non-empty progress log would mean a step reported something during the run or the save.
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

// A preset another user made with operators the panel does not offer: their
// moon picture and flake atlas are read the first time the preset runs.
TEST_F(PresetsInWindow, AnImportedPresetWithMoonAndSnowIsShownAndSavedAsTheModelComputesIt)
{
    CDialogAnswerer answerer(SaveUncropped);
    W().loadImage(Png(QStringLiteral("nacht.png"), 160, 120));
    ASSERT_NE(Series(), nullptr);
    HDRPresetsDockWidget *dock = W().m_pPresetsDockWidget;
    // A user preset is built from two catalogue operators and written to an ini file in the test's
    // folder, to be imported like a file from elsewhere.
    CPostProcessing night;
    night.m_strDisplayName = QStringLiteral("Winternacht");
    night.m_strCategory = QStringLiteral("user");
    night.m_uiTimeStamp = 1700000001;
    night.m_vecOperators = {modeltest::catalogueOperator("MP_calcPixelMoon", SOperator::ARTWORK),
                            modeltest::catalogueOperator("MP_calcPixelSnow", SOperator::ARTWORK)};
    const QString file = m_Dir.path() + QStringLiteral("/winternacht.ini");
    ASSERT_TRUE(night.ToSettings(file));

    // The open dialog yields only that file. Every modal is answered with 0 unseen, and the text
    // of any message box is kept for the check below.
    HDRDialogSeams::s_OpenFileNames = [&file](QWidget *, const QString &, const QString &, const QString &,
                                              QString *) { return QStringList{file}; };
    QString summary;
    HDRDialogSeams::s_Exec = [&summary](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            summary = box->text();
        return 0;
    };
    const QImage before = W().m_pImagePreview->grab().toImage();
    const auto tiles = dock->m_vecPresetGroupBoxes.size();
    dock->m_pImportButton->click();
    HDRDialogSeams::s_OpenFileNames = nullptr;
    HDRDialogSeams::s_Exec = nullptr;
    // The summary's German text must name the imported file first.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Importierte Presets: winternacht.ini"))) << summary.toStdString();
    ASSERT_EQ(dock->m_vecPresetGroupBoxes.size(), tiles + 1);
    HDRPresetGroupBox *tile = dock->m_vecPresetGroupBoxes.last();

    QTest::mouseClick(tile->m_pLabel, Qt::LeftButton);
    EXPECT_EQ(W().m_pCurrentPostProcessing, tile->m_pPostProcessing);
    // Clicking the tile runs the preset, after which texture slots 1 and 32 are set.
    EXPECT_NE(MP_texturePointer[1], nullptr);
    EXPECT_NE(MP_texturePointer[32], nullptr);
    EXPECT_NE(W().m_pImagePreview->grab().toImage(), before);
    Screenshot(&W(), "moon_and_snow.png");

    int w = 0;
    int h = 0;
    const std::vector<uint16_t> pixels = SaveResult(W(), m_Dir.path() + QStringLiteral("/nacht.tiff"), &w, &h);
    const uint16_t *expected = ModelRun(tile->m_pPostProcessing->m_strSettingsPath, Series());
    // The pixel count is checked against the series itself rather than the TIFF's own width and
    // height.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Series()->CurrentWidth()) * Series()->CurrentHeight() * 3);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected));
    EXPECT_FALSE(std::equal(pixels.begin(), pixels.end(), Series()->CurrentBuffer()));
    EXPECT_TRUE(answerer.m_ProgressLogs.isEmpty());
}

TEST_F(PresetsInWindow, ANewProjectReloadsThePresetsAndEmptiesTheThumbnails)
{
    CDialogAnswerer answerer;
    // Mode 0 keeps newProject from prompting to save.
    MP_UI_SetAskForSaveProjectMode(0);
    W().loadImage(Png(QStringLiteral("bild.png")));
    HDRPresetsDockWidget *dock = W().m_pPresetsDockWidget;
    HDRPresetGroupBox *first = dock->m_vecPresetGroupBoxes[0];
    ASSERT_FALSE(first->m_pLabel->pixmap().isNull());
    // The tile's chain is emptied and its reload button enabled, so that newProject can be seen
    // rereading the preset and resetting the button.
    first->m_pPostProcessing->m_vecOperators.clear();
    first->m_pReloadButton->setEnabled(true);
    ASSERT_TRUE(W().newProject());
    EXPECT_FALSE(first->m_pPostProcessing->m_vecOperators.isEmpty());
    EXPECT_FALSE(first->m_pReloadButton->isEnabled());
    // After the new project, the thumbnail is gone and the preview timer is stopped, so no
    // thumbnail is being rendered.
    EXPECT_TRUE(first->m_pLabel->pixmap().isNull());
    EXPECT_FALSE(dock->m_PreviewTimer.isActive());
}

TEST_F(PresetsInWindow, EditingTheSelectedPresetEnablesItsResetAndSave)
{
    CDialogAnswerer answerer;
    W().loadImage(Png(QStringLiteral("bild.png")));
    HDRPresetGroupBox *first = W().m_pPresetsDockWidget->m_vecPresetGroupBoxes[0];
    ASSERT_FALSE(first->m_pReloadButton->isEnabled());
    // Marking the current chain changed and refreshing enables the first tile's reload and save
    // buttons, since that tile is the selected one.
    W().m_pCurrentPostProcessing->m_bChanged = true;
    W().updateCurrentPostProcessing();
    EXPECT_TRUE(first->m_pReloadButton->isEnabled());
    EXPECT_TRUE(first->m_pSaveButton->isEnabled());
}

// ---- whole texts in the docks ------------------------------------------------------

namespace {

// The width a text needs in a font; mnemonics take no room.
int TextWidth(const QFontMetrics &metrics, QString text)
{
    // Each & not followed by another & is removed. "&Datei" becomes "Datei", and "&&Save" becomes
    // "&Save", since a doubled ampersand shows one.
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return metrics.horizontalAdvance(text);
}

// One text that does not fit its control.
QString Cut(const QWidget *control, const QString &text, int needed, int room)
{
    // A cut reads like "QPushButton 'Speichern': needs 80, has 72".
    return QStringLiteral("%1 '%2': needs %3, has %4")
        .arg(QLatin1String(control->metaObject()->className()), text)
        .arg(needed)
        .arg(room);
}

// The texts of a button: its caption beside its icon in the style's
// contents rectangle.
void CheckButton(QAbstractButton *button, QStringList *cuts)
{
    // Buttons without text have nothing to cut.
    if (button->text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // Push buttons use the push-button contents rectangle, and check boxes and radio buttons use
    // their own contents rectangles. Any other button kind, such as a tool button, is not checked.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int indicator = 0;
    if (qobject_cast<QCheckBox *>(button)) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<QRadioButton *>(button)) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (!qobject_cast<QPushButton *>(button)) {
        return;
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    const QFontMetrics metrics(button->font());
    // An icon adds its width plus a 4-pixel gap to the text width.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const int needed = TextWidth(metrics, button->text()) + icon + indicator;
    if (needed > room.width())
        *cuts << Cut(button, button->text(), needed, room.width());
    // The font's height must also fit the contents rectangle.
    if (metrics.height() > room.height())
        *cuts << Cut(button, button->text() + QStringLiteral(" (height)"), metrics.height(), room.height());
}

void CheckLabel(QLabel *label, QStringList *cuts)
{
    const QString text = label->text();
    // Word-wrapped and rich-text labels are skipped, since one line of plain text width says
    // nothing about them.
    if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text))
        return;
    const QFontMetrics metrics(label->font());
    // The contents rectangle is shrunk by the margin on every side. A negative indent counts as 0.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                     -label->margin());
    const int needed = TextWidth(metrics, text) + std::max(0, label->indent());
    if (needed > room.width())
        *cuts << Cut(label, text, needed, room.width());
}

void CheckComboBox(QComboBox *combo, QStringList *cuts)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = combo->currentText();
    // Every item is measured against the edit field, not only the current one, with an icon taking
    // its width plus 4 pixels.
    const QRect room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics metrics(combo->font());
    // Whichever entry the user picks shows whole.
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        const int needed = TextWidth(metrics, text) + icon;
        if (needed > room.width())
            *cuts << Cut(combo, text, needed, room.width());
    }
}

// The longest text a spin box can show: its extremes with prefix and suffix.
QStringList SpinBoxTexts(QAbstractSpinBox *box)
{
    // Group separators are dropped when the box hides them. With the German locale, 10000 formats
    // as "10.000" and is measured as "10000" if separators are hidden.
    const auto text = [box](QString number, const QString &prefix, const QString &suffix) {
        if (!box->isGroupSeparatorShown())
            number.remove(box->locale().groupSeparator());
        return prefix + number + suffix;
    };
    // Integer and double spin boxes are measured at both extremes, the double ones with their
    // decimals. Any other spin box is measured by its current text.
    if (auto *spin = qobject_cast<QSpinBox *>(box))
        return {text(spin->locale().toString(spin->minimum()), spin->prefix(), spin->suffix()),
                text(spin->locale().toString(spin->maximum()), spin->prefix(), spin->suffix())};
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(box))
        return {text(spin->locale().toString(spin->minimum(), 'f', spin->decimals()), spin->prefix(), spin->suffix()),
                text(spin->locale().toString(spin->maximum(), 'f', spin->decimals()), spin->prefix(), spin->suffix())};
    return {box->text()};
}

void CheckSpinBox(QAbstractSpinBox *box, QStringList *cuts)
{
    // A spin box without a line edit child is not checked.
    const QLineEdit *edit = box->findChild<QLineEdit *>();
    if (!edit)
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = 0;
    // The line edit keeps two pixels on either side of its text.
    const int room =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4 -
        edit->textMargins().left() - edit->textMargins().right();
    const QFontMetrics metrics(edit->font());
    for (const QString &text : SpinBoxTexts(box)) {
        const int needed = TextWidth(metrics, text);
        if (needed > room)
            *cuts << Cut(box, text, needed, room);
    }
}

void CheckGroupBox(QGroupBox *box, QStringList *cuts)
{
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    // The option mirrors the box, including its check box when checkable, so the style places the
    // title where it is drawn.
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // A title whose rectangle ends at or past the box's right edge is cut. right()+1 is the width
    // it would need.
    if (label.right() >= box->width())
        *cuts << Cut(box, box->title(), label.right() + 1, box->width());
}

// A control that reaches out of its parent is cut by it, unless the parent
// scrolls it.
void CheckInsideParent(QWidget *control, QStringList *cuts)
{
    const QWidget *parent = control->parentWidget();
    // A control whose parent is a scroll area's viewport is the scrolled content, which may be
    // larger than the viewport. Parentless controls are skipped too.
    if (!parent || qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
        return;
    // The geometry is in the parent's coordinates, so it must lie wholly inside the parent's
    // rectangle.
    if (!parent->rect().contains(control->geometry()))
        *cuts << QStringLiteral("%1 in %2: at %3,%4 %5x%6 out of %7x%8")
                     .arg(QLatin1String(control->metaObject()->className()),
                          QLatin1String(parent->metaObject()->className()))
                     .arg(control->x())
                     .arg(control->y())
                     .arg(control->width())
                     .arg(control->height())
                     .arg(parent->width())
                     .arg(parent->height());
}

// The texts of root's visible controls that do not fit.
QStringList CutTexts(QWidget *root)
{
    QStringList cuts;
    // Every descendant is visited, however deep, but hidden ones are skipped.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        // Only these four kinds get the position check. Group boxes get only their title check.
        if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLabel *>(widget) ||
            qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget))
            CheckInsideParent(widget, &cuts);
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            CheckButton(button, &cuts);
        else if (auto *label = qobject_cast<QLabel *>(widget))
            CheckLabel(label, &cuts);
        else if (auto *combo = qobject_cast<QComboBox *>(widget))
            CheckComboBox(combo, &cuts);
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            CheckSpinBox(spin, &cuts);
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            CheckGroupBox(box, &cuts);
    }
    return cuts;
}

// The post-processing dock with each operator's page in turn.
QStringList CutTextsOfEveryPage(HDRPostProcessingDockWidget *dock)
{
    QStringList cuts;
    // Each page is shown and events are processed so its layout settles before measuring. The
    // original page is restored afterwards.
    QStackedWidget *pages = dock->PageStack();
    const int shown = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        cuts << CutTexts(dock);
    }
    pages->setCurrentIndex(shown);
    // Controls outside the stack are reported once per page, so duplicates are removed.
    cuts.removeDuplicates();
    return cuts;
}

void ExpectWhole(const QStringList &cuts)
{
    // On failure, every cut is printed on its own line.
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
}

// Records every window shown besides the main window and the progress window.
class CStrayWindows : public QObject
{
public:
    QStringList m_Shown;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Returning false everywhere lets every event through. Only Show events of widgets are
        // looked at.
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        const auto *widget = static_cast<QWidget *>(object);
        // Only parentless top-level windows are recorded, apart from the main and progress
        // windows.
        if (widget->isWindow() && !widget->parentWidget() && !qobject_cast<const HDRMainWindow *>(widget) &&
            !qobject_cast<const HDRProgressWindow *>(widget))
            m_Shown << QLatin1String(widget->metaObject()->className());
        return false;
    }
};

class DockTexts : public DocumentTest
{
protected:
    void SetUp() override
    {
        // The filter and the German language are set before the base SetUp builds the window, so
        // the window is built in German and any window shown while building is caught.
        QApplication::instance()->installEventFilter(&m_Stray);
        Speak("de_DE");
        DocumentTest::SetUp();
    }
    void TearDown() override
    {
        QApplication::instance()->removeEventFilter(&m_Stray);
        DocumentTest::TearDown();
        // The translators are removed and the options destroyed, so later tests do not keep this
        // test's language.
        QCoreApplication::removeTranslator(&COptions::getInstance()->m_Translator);
        QCoreApplication::removeTranslator(&COptions::getInstance()->m_QtTranslator);
        COptions::destroy();
    }

    // The language stored as the installer stores it, then chosen and
    // installed as the program does at start.
    static void Speak(const char *locale)
    {
        // The user data folder is created before init.
        QDir().mkpath(PL_UserDataFolder());
        COptions *options = COptions::getInstance();
        options->SetLocale(QLatin1String(locale));
        options->init();
        options->InstallTranslators();
    }

    // A picture in the post-processing view, each dock checked and
    // photographed; the HDR dock in the HDR view.
    void CheckDocks(const char *language)
    {
        SCOPED_TRACE(language);
        {
            CDialogAnswerer answerer;
            W().loadImage(Png(QStringLiteral("motiv.png"), 61, 43));
        }
        ASSERT_NE(Series(), nullptr);
        // File names combine dock and language, such as "presets_dock_de.png".
        const auto shot = [language](QWidget *widget, const char *name) {
            const QString file = QStringLiteral("%1_%2.png").arg(QLatin1String(name), QLatin1String(language));
            Screenshot(widget, file.toUtf8().constData());
        };
        QApplication::processEvents();
        ExpectWhole(CutTexts(W().m_pPresetsDockWidget));
        shot(W().m_pPresetsDockWidget, "presets_dock");
        W().highlightPostProcessingDockWidget();
        QApplication::processEvents();
        ExpectWhole(CutTextsOfEveryPage(W().m_pPostProcessingDockWidget));
        // The dock's whole content, below its fold too, on the dock's own
        // background: the group titles stand above their frames.
        QWidget *content = W().m_pPostProcessingDockWidget->ContentWidget();
        // The content widget gets the dock's window colour and fills its background only for the
        // shot. Both are reset right after.
        QPalette background = content->palette();
        background.setColor(QPalette::Window, W().m_pPostProcessingDockWidget->palette().color(QPalette::Window));
        content->setPalette(background);
        content->setAutoFillBackground(true);
        shot(content, "postprocessing_dock");
        content->setAutoFillBackground(false);
        content->setPalette(QPalette());
        // Switching to the HDR operator dock makes it visible, which is asserted before it is
        // checked.
        W().updateDockWidgets(HDRMainWindow::DW_HDR_OPERATORS);
        QApplication::processEvents();
        ASSERT_TRUE(W().m_pHDROperatorDock->isVisible());
        ExpectWhole(CutTexts(W().m_pHDROperatorDock));
        shot(W().m_pHDROperatorDock, "hdr_dock");
    }

    CStrayWindows m_Stray;
};

} // namespace

TEST_F(DockTexts, EveryControlOfTheDocksShowsItsWholeTextInBothLanguages)
{
    // ASSERT_NO_FATAL_FAILURE stops the test if an assertion inside CheckDocks failed.
    ASSERT_NO_FATAL_FAILURE(CheckDocks("de"));
    EXPECT_EQ(m_Stray.m_Shown, QStringList());

    // The window built anew in English, as a start in that language builds it.
    MP_UI_SetAskForSaveProjectMode(0);
    // The old window is destroyed before the language changes. Ask mode 0 keeps that from
    // prompting to save. The new window is built after Speak, so it is built in English.
    m_pWindow.reset();
    Speak("en_GB");
    m_pWindow = std::make_unique<HDRMainWindow>(-1, QString());
    W().show();
    ASSERT_NO_FATAL_FAILURE(CheckDocks("en"));
    EXPECT_EQ(m_Stray.m_Shown, QStringList());
}
