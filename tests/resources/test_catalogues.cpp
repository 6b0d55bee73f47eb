// The operator catalogues and the film-type table, read with the DOM parser
// the way the post-processing dock and the HDR operator dock read them.

#include "engine/MP_calccl.h"

#include "platform/paths.h"
#include "tests/support/testsupport.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Both catalogues are read from Qt resource paths, while the film-type table further down is read
// from the contents folder on disk.
const QString kPPCatalogue = QStringLiteral(":/operators/PPOperators.xml");
const QString kHDRCatalogue = QStringLiteral(":/operators/HDROperators.xml");

// Turns a QString into std::string so it can be streamed into gtest failure messages.
std::string str(const QString &text)
{
    return text.toStdString();
}

// --- reading -----------------------------------------------------------------

// The document as the docks parse it; the parser's verdict goes to *ok.
QDomDocument parseBytes(const QByteArray &bytes, bool *ok, QString *message = nullptr)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    // The message is built whether or not parsing failed; callers print it only after finding ok
    // false.
    const bool parsed = doc.setContent(bytes, &error, &line, &column);
    if (ok)
        *ok = parsed;
    if (message)
        *message = QStringLiteral("%1 at line %2 column %3").arg(error).arg(line).arg(column);
    return doc;
}

// An unopenable file also sets ok to false and returns an empty document, so an assert on ok shows
// the path instead of a parse error.
QDomDocument parseFile(const QString &path, bool *ok, QString *message = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        if (message)
            *message = QStringLiteral("cannot open ") + path;
        return QDomDocument();
    }
    return parseBytes(file.readAll(), ok, message);
}

// Base-10 integer; text that does not parse counts as 0.
int readInt(const QDomElement &element, const QString &attribute)
{
    bool ok = false;
    // Text that does not parse counts as 0, so version="x" reads as 0 and such an operator passes
    // the offer rule, as operator d in the hand-made catalogue shows; precalcSmooth="00" also
    // reads 0.
    const int value = element.attribute(attribute).toInt(&ok, 10);
    return ok ? value : 0;
}

bool readFlag(const QDomElement &element, const QString &attribute)
{
    // Only the exact text "1" is true; "0", a missing attribute and "1 " with a trailing space all
    // read false, which is why operator e in the hand-made catalogue is not offered.
    return element.attribute(attribute) == QLatin1String("1");
}

std::vector<QDomElement> elementsNamed(const QDomElement &parent, const QString &tag)
{
    std::vector<QDomElement> result;
    // elementsByTagName searches all descendants in document order, not only direct children, so
    // nested elements with the same tag would be gathered too.
    const QDomNodeList nodes = parent.elementsByTagName(tag);
    for (int i = 0; i < nodes.count(); ++i)
        result.push_back(nodes.at(i).toElement());
    return result;
}

// Control kinds in the order in which they fill the kernel's parameter rows.
const std::array<QString, 7> kRowKinds = {"slider", "position", "line", "spline",
                                          "color",  "combo",    "geometry"};

// One operator element of the post-processing catalogue: the flags and numbers the dock reads,
// decoded with readFlag and readInt, plus m_rows, the controls in the order readPPCatalogue
// builds. m_element is kept so that tests can read attributes that are not decoded here.
struct CatalogueOperator
{
    QDomElement m_element;
    bool m_bVisible = false;
    int m_iVersion = 0;
    QString m_sName;
    QString m_sKernel;
    QString m_sType;
    int m_iPrecalcSmooth = 0;
    bool m_bReadBWpoint = false;
    bool m_bCalcBW = false;
    bool m_bCalcGradation = false;
    bool m_bPano = false;
    std::vector<QDomElement> m_rows; // one control per parameter row

    // The post-processing dock offers visible operators below version 3.
    bool offered() const { return m_bVisible && m_iVersion < 3; }
    // Each tag comparison adds 0 or 1, so the result is the number of rows of that kind.
    int count(const QString &kind) const
    {
        int n = 0;
        for (const QDomElement &row : m_rows)
            n += row.tagName() == kind;
        return n;
    }
    // The index in m_rows is the parameter row number the kernel sees. For layout "ssskmg",
    // firstRow("combo") is 4 and firstRow("geometry") is 5; a kind the operator lacks gives -1.
    int firstRow(const QString &kind) const
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].tagName() == kind)
                return static_cast<int>(i);
        return -1;
    }
    // "ssk…": one letter per row, for comparing row layouts.
    std::string layout() const
    {
        // Built once. Rows filled by readPPCatalogue only hold the seven kinds listed here, so '?'
        // shows up only for rows placed into m_rows some other way.
        static const QHash<QString, char> letters = {
            {"slider", 's'}, {"position", 'p'}, {"line", 'l'},    {"spline", 'k'},
            {"color", 'c'},  {"combo", 'm'},    {"geometry", 'g'}};
        std::string text;
        for (const QDomElement &row : m_rows)
            text += letters.value(row.tagName(), '?');
        return text;
    }
};

// Every operator element in document order, its controls gathered kind by
// kind (each kind in document order), which is how parameter rows are numbered.
std::vector<CatalogueOperator> readPPCatalogue(const QDomDocument &doc)
{
    std::vector<CatalogueOperator> result;
    // elementsNamed on the root collects operator elements at any depth, in file order, which the
    // per-type order checks rely on.
    for (const QDomElement &element : elementsNamed(doc.documentElement(), "operator")) {
        CatalogueOperator op;
        op.m_element = element;
        op.m_bVisible = readFlag(element, "visible");
        op.m_iVersion = readInt(element, "version");
        op.m_sName = element.attribute("name");
        op.m_sKernel = element.attribute("kernel");
        op.m_sType = element.attribute("type");
        op.m_iPrecalcSmooth = readInt(element, "precalcSmooth");
        op.m_bReadBWpoint = readFlag(element, "readBWpoint");
        op.m_bCalcBW = readFlag(element, "calcBW");
        op.m_bCalcGradation = readFlag(element, "calcGradation");
        op.m_bPano = readFlag(element, "pano");
        // Because rows are gathered kind by kind, a file listing combo before slider would still
        // number every slider first. ControlsMapToTheKernelRows compares this order with the raw
        // child order to catch such a file. Example: children slider, spline, slider, combo,
        // geometry become rows "sskmg".
        for (const QString &kind : kRowKinds)
            for (const QDomElement &control : elementsNamed(element, kind))
                op.m_rows.push_back(control);
        result.push_back(op);
    }
    return result;
}

// Parsed once; the elements handed out below live as long as the document.
const QDomDocument &shippedDocument(const QString &path)
{
    // Keyed by path, so the two catalogues and the film table are each parsed at most once. The
    // parser's verdict is dropped here: a failed parse caches an empty document, and the dedicated
    // parse tests report the cause.
    static std::map<QString, QDomDocument> documents;
    auto found = documents.find(path);
    if (found == documents.end()) {
        bool ok = false;
        found = documents.emplace(path, parseFile(path, &ok)).first;
    }
    return found->second;
}

const std::vector<CatalogueOperator> &shippedPPCatalogue()
{
    // A function-local static, built on first use and shared by all tests, so pointers returned by
    // findByKernel and findByName stay valid for the whole run.
    static const std::vector<CatalogueOperator> catalogue =
        readPPCatalogue(shippedDocument(kPPCatalogue));
    return catalogue;
}

// A linear search that returns the first operator in file order with that kernel, or nullptr when
// none matches.
const CatalogueOperator *findByKernel(const QString &kernel)
{
    for (const CatalogueOperator &op : shippedPPCatalogue())
        if (op.m_sKernel == kernel)
            return &op;
    return nullptr;
}

// Matches the display name, e.g. "Struktur (Papier)", not the kernel name; returns the first match
// or nullptr.
const CatalogueOperator *findByName(const QString &name)
{
    for (const CatalogueOperator &op : shippedPPCatalogue())
        if (op.m_sName == name)
            return &op;
    return nullptr;
}

// Returns the elements in m_rows order. Sliders are gathered first, so rowsOfKind(op,
// "slider").front() is row 0 whenever the operator has any slider.
std::vector<QDomElement> rowsOfKind(const CatalogueOperator &op, const QString &kind)
{
    std::vector<QDomElement> result;
    for (const QDomElement &row : op.m_rows)
        if (row.tagName() == kind)
            result.push_back(row);
    return result;
}

// Names the dispatcher runs, and catalogue names it only answers for.
struct DispatcherNames
{
    // Registry entries whose index is below MP_dispatchableKernelCount().
    std::set<std::string> m_runnable;
    // Later registry entries flagged MP_KERNEL_NO_CPU_ENTRY; later entries without the flag land
    // in neither set.
    std::set<std::string> m_withoutEntry;
};

const DispatcherNames &dispatcherNames()
{
    // An immediately invoked lambda builds the sets once. The split is by table index, so it
    // depends on the registry listing its dispatchable kernels first.
    static const DispatcherNames names = [] {
        DispatcherNames result;
        size_t count = 0;
        const MP_KernelInfo *table = MP_kernelInfoTable(&count);
        for (size_t i = 0; i < count; ++i) {
            if (i < MP_dispatchableKernelCount())
                result.m_runnable.insert(table[i].name);
            else if (table[i].flags & MP_KERNEL_NO_CPU_ENTRY)
                result.m_withoutEntry.insert(table[i].name);
        }
        return result;
    }();
    return names;
}

// --- the post-processing catalogue -------------------------------------------

TEST(PPCatalogue, ResourceParsesCleanlyAndHoldsEveryOperatorOnce)
{
    bool ok = false;
    QString message;
    // Parsed afresh rather than through shippedDocument, which keeps no error text.
    const QDomDocument doc = parseFile(kPPCatalogue, &ok, &message);
    ASSERT_TRUE(ok) << str(message);
    EXPECT_EQ(doc.documentElement().tagName(), "operators");
    // Requires a DOCTYPE named operators as well as a root element of that name.
    EXPECT_EQ(doc.doctype().name(), "operators");

    const auto &catalogue = shippedPPCatalogue();
    ASSERT_EQ(catalogue.size(), 150u);
    QSet<QString> kernels;
    QSet<uint> ids;
    for (const CatalogueOperator &op : catalogue) {
        EXPECT_TRUE(op.m_sKernel.startsWith("MP_calcPixel")) << str(op.m_sKernel);
        EXPECT_FALSE(op.m_sName.isEmpty()) << str(op.m_sKernel);
        kernels.insert(op.m_sKernel);
        // qHash of the kernel name serves as the operator id. Distinct names can still collide, so
        // the id set is counted on its own, apart from the name set.
        ids.insert(qHash(op.m_sKernel));
    }
    EXPECT_EQ(kernels.size(), 150);
    EXPECT_EQ(ids.size(), 150) << "operator ids (kernel name hashes) must be unique";
}

TEST(PPCatalogue, OfferedAndCataloguedCountsPerType)
{
    struct TypeRow
    {
        const char *m_pWord;
        int m_iOffered;
        int m_iCatalogued;
    };
    // Offered versus catalogued operators per type word: artwork, for example, has 44 entries of
    // which 10 are offered. The offered column sums to 70 and the catalogued column to 150.
    const TypeRow table[] = {{"tonemapping", 9, 9}, {"enhance", 7, 18}, {"geometry", 7, 12},
                             {"exposure", 19, 31},  {"color", 15, 25},  {"smooth", 3, 11},
                             {"artwork", 10, 44}};

    std::map<QString, int> offered;
    std::map<QString, int> catalogued;
    // Records type words in the order offered operators first show them; it must equal the table
    // order, tonemapping first and artwork last.
    QStringList firstOccurrence;
    for (const CatalogueOperator &op : shippedPPCatalogue()) {
        ++catalogued[op.m_sType];
        if (!op.offered())
            continue;
        ++offered[op.m_sType];
        if (!firstOccurrence.contains(op.m_sType))
            firstOccurrence << op.m_sType;
    }
    QStringList words;
    for (const TypeRow &row : table) {
        words << row.m_pWord;
        EXPECT_EQ(offered[row.m_pWord], row.m_iOffered) << row.m_pWord;
        EXPECT_EQ(catalogued[row.m_pWord], row.m_iCatalogued) << row.m_pWord;
    }
    // Every operator counts here, hidden ones too, so a misspelt type on any entry adds an eighth
    // key.
    EXPECT_EQ(catalogued.size(), 7u) << "only the seven type words occur";
    EXPECT_EQ(firstOccurrence, words);
}

TEST(PPCatalogue, VisibilityAndVersionFigures)
{
    int offered = 0;
    int invisible = 0;
    int toneMappingList = 0;
    int filterList = 0;
    for (const CatalogueOperator &op : shippedPPCatalogue()) {
        const QString visible = op.m_element.attribute("visible");
        EXPECT_TRUE(visible == "0" || visible == "1") << str(op.m_sKernel);
        invisible += !op.m_bVisible;
        if (op.offered()) {
            ++offered;
            (op.m_sType == "tonemapping" ? toneMappingList : filterList)++;
            EXPECT_GE(op.m_iVersion, 0) << str(op.m_sKernel);
        } else if (op.m_bVisible) {
            // A visible operator that is not offered must have version 3 or higher; the catalogue
            // uses only 3 and 4 for this case.
            EXPECT_TRUE(op.m_iVersion == 3 || op.m_iVersion == 4) << str(op.m_sKernel);
        }
    }
    // Of 150 operators, 70 are offered (9 tone mapping plus 61 filters) and 13 are invisible,
    // which leaves 67 that are visible at version 3 or 4.
    EXPECT_EQ(offered, 70);
    EXPECT_EQ(invisible, 13);
    EXPECT_EQ(toneMappingList, 9);
    EXPECT_EQ(filterList, 61);
}

// The offer rule and the integer readings on a small hand-made catalogue.
TEST(PPCatalogue, ReaderAppliesTheOfferRule)
{
    // Five cases: a is visible at version 2; b is at version 3; c is invisible; d has an
    // unparsable version; e has "1 " with a trailing space for visible.
    const QByteArray xml = R"(<operators>
        <operator visible="1" version="2" kernel="a" precalcSmooth="00"/>
        <operator visible="1" version="3" kernel="b" precalcSmooth="95"/>
        <operator visible="0" version="0" kernel="c"/>
        <operator visible="1" version="x" kernel="d"/>
        <operator visible="1 " version="0" kernel="e"/>
    </operators>)";
    bool ok = false;
    const QDomDocument doc = parseBytes(xml, &ok);
    const auto ops = readPPCatalogue(doc);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ops.size(), 5u);
    // a: version 2 < 3, offered. b: 3 is not below 3. c: invisible. d: "x" reads 0, offered. e: "1
    // " is not "1", so it reads invisible.
    const bool expected[] = {true, false, false, true, false};
    for (size_t i = 0; i < ops.size(); ++i)
        EXPECT_EQ(ops[i].offered(), expected[i]) << str(ops[i].m_sKernel);
    EXPECT_EQ(ops[0].m_iPrecalcSmooth, 0);
    EXPECT_EQ(ops[1].m_iPrecalcSmooth, 95);
}

// Exact names: a catalogue kernel is either run by the dispatcher or one of the
// effects without a CPU kernel, which the catalogue never shows.
TEST(PPCatalogue, EveryKernelNameIsADispatcherName)
{
    const DispatcherNames &names = dispatcherNames();
    // The registry runs 169 kernels, more than the 150 catalogue operators, so a name missing from
    // the catalogue is allowed while the reverse is not.
    ASSERT_EQ(names.m_runnable.size(), 169u);
    int withoutEntry = 0;
    for (const CatalogueOperator &op : shippedPPCatalogue()) {
        const std::string kernel = str(op.m_sKernel);
        if (names.m_runnable.count(kernel))
            continue;
        ++withoutEntry;
        EXPECT_TRUE(names.m_withoutEntry.count(kernel)) << kernel << " is no dispatcher name";
        EXPECT_FALSE(op.m_bVisible) << kernel << " has no CPU kernel but is visible";
    }
    // Exactly 11 catalogue kernels lie outside the runnable set. Each one must be invisible, so at
    // least 11 of the 13 invisible operators are these.
    EXPECT_EQ(withoutEntry, 11);
}

// Parameter-row layout of every operator, one letter per row: s slider,
// p position, l line, k spline, c colour, m layer combo, g geometry.
const std::map<std::string, std::string> kRowLayouts = {
    {"TMfattal", "ssssskmg"}, {"TMmeanlog", "ssssskmg"}, {"TMmeanexp", "ssssskmg"},
    {"TMsigmoid", "ssssskmg"}, {"TMmeandiff", "ssssskmg"}, {"TMmeanlin", "ssssskmg"},
    {"TMgradlum", "ssssskmg"}, {"TMconstgradlum", "ssssskmg"}, {"TMlummeangrad", "ssssskmg"},
    {"Enhance", "ssskmg"}, {"ColorEnhance", "ssscmg"}, {"Sharpen", "skmg"}, {"HDSharpen", "sskmg"},
    {"HDLumSharpen", "sskmgg"}, {"DeNoiseAverage", "skmg"}, {"DeNoiseMedian", "skmg"},
    {"DeNoiseVariance", "sskmg"}, {"SkySmooth", "sscmg"}, {"DeNoiseMinMax", "skmg"},
    {"DeNoiseIterative", "ssskmg"}, {"DeNoiseHD", "sskmg"}, {"DeNoiseLumHD", "sskmg"},
    {"RemoveArtifacts", "sssmg"}, {"DirSharpen", "slkmg"}, {"Erode", "sskmg"}, {"Dilate", "sskmg"},
    {"Doppler", "sskmg"}, {"Horizon", "sspmg"}, {"Rotate", "ssspmg"}, {"AddFrame", "spmg"},
    {"Perspective", "ssspmg"}, {"Magnet", "ssspmg"}, {"LensCorrection", "spmg"},
    {"ChromaticMove", "sssspmg"}, {"XFlip", ""}, {"YFlip", ""}, {"Airbag", "sspmg"},
    {"GlasStruct", "sspmg"}, {"Twirl", "ssspmg"}, {"automaticbwpoint", "mg"}, {"WeighedBW", "smg"},
    {"BasicTools", "ssskmg"}, {"HistogramEqualize", "smg"}, {"LightShadow", "ssssmg"},
    {"LightTuner", "sspmg"}, {"manualbwpoint", "ssmg"}, {"percentbwpoint", "sssmg"},
    {"Vignette", "ssspcmg"}, {"GradationLagrange", "kmg"}, {"Greyscale", "ssssssmg"},
    {"AddGrain", "sskmg"}, {"BleachBypass", "sskmg"}, {"VeilingGlare", "sskmg"},
    {"LocalContrast", "sskmg"}, {"LocalContour", "sskmg"}, {"StructureTone", "ssssssskmg"},
    {"StructureDust", "ssssspmg"}, {"StructureLight", "sssspkmg"}, {"StructureDouble", "sssspkmg"},
    {"StructureProjection", "ssssmg"}, {"StructureVignette", "ssspmg"},
    {"StructureCloth", "ssssmg"}, {"StructureCrack", "ssssmg"}, {"StructureStone", "ssssspmg"},
    {"StructurePaper", "ssscmg"}, {"StructureMetal", "sssspmg"}, {"StructurePuzzle", "ssspmg"},
    {"BlackWhite", "sskmg"}, {"CenterLight", "ssspmg"}, {"SoftContrast", "sskmg"},
    {"LocalWhitebalance", "ssmg"}, {"ChromaticAberration", "ssmg"}, {"GammaColor", "sssmg"},
    {"ColorIntensity", "skmg"}, {"ColorMix", "scmg"}, {"ColorTemperature", "skmg"},
    {"ColorTint", "skmg"}, {"HSL", "ssskmg"}, {"HueShift", "ssssssmg"}, {"HueExpose", "ssssssmg"},
    {"ColorLightShadow", "ssmg"}, {"Negative", "mg"}, {"Whitebalance", "cmg"},
    {"ColorBalance", "sssmg"}, {"AddReflector", "pcmg"}, {"Sepia", "kcmg"},
    {"ColorPalette", "ssssssssmg"}, {"C64", "smg"}, {"TiltColor", "sslcmg"}, {"Daytime", "skmg"},
    {"Yeartime", "smg"}, {"ColorContrast", "sskmg"}, {"RedEyes", "smg"}, {"Polfilter", "sssmg"},
    {"ManualRGBpoint", "ssssssmg"}, {"NeonLight", "ssscmg"}, {"ImageBloom", "ssskmg"},
    {"ImageSmooth", "sskmg"}, {"ChannelSmooth", "ssssmg"}, {"ColorSmooth", "sscmg"},
    {"RadialBlur", "ssmg"}, {"Focus", "sspmg"}, {"BokehBlur", "ssssssmg"}, {"Warp", "sspkmg"},
    {"DirBlur", "slkmg"}, {"SoftRGBContrast", "sskmg"}, {"Oilpaint", "smg"},
    {"ArtworkEnhance", "ssmg"}, {"WaxPaint", "sspmg"}, {"SoftRelief", "sssspcmg"},
    {"Plastics", "sspmg"}, {"ColorSolarize", "smg"}, {"ComicPaint", "sssscmg"},
    {"PencilPaint", "sskmg"}, {"TiltShift", "ssslmg"}, {"Posterize", "smg"}, {"UnderWater", "smg"},
    {"WaveDistort", "ssssskmg"}, {"Border", "sscmg"}, {"StructureFilmframe", "ssmg"},
    {"SinCity", "kcmg"}, {"InvSinCity", "kcmg"}, {"TiltFog", "ssslcmg"}, {"Stars", "ssspcmg"},
    {"Moon", "ssssspmg"}, {"Cubify", "ssskmg"}, {"LensFlare", "sspmg"}, {"Rain", "ssssmg"},
    {"Regenbogen", "ssssspmg"}, {"Bubble", "sspmg"}, {"Painting", "ssmg"}, {"Oelbild", "ssspmg"},
    {"Mandelbrot", "ssspcmg"}, {"Snow", "sssmg"}, {"AirBubbles", "sssspmg"},
    {"SoapBubbles", "sssspmg"}, {"PolarLight", "sssslcmg"}, {"Popart", "sssssmg"},
    {"Psycho", "ssskmg"}, {"Superquadric", "sssspkmg"}, {"3dshowz", "smg"}, {"3dlight", "ssspcmg"},
    {"3draytrace", "sssssspcmg"}, {"3dstereo", "ssssmg"}, {"3dfocallength", "sspmg"},
    {"3ddof", "sssmg"}, {"3ddepthfog", "sscmg"}, {"3dstructure", "sssskcmg"},
    {"3dsnowcover", "sssscmg"}, {"3drotation", "ssssssssmg"},
};

TEST(PPCatalogue, ControlsMapToTheKernelRows)
{
    // One layout per catalogue operator, keyed by kernel name without the MP_calcPixel prefix:
    // MP_calcPixelSharpen maps to "Sharpen" and expects "skmg".
    ASSERT_EQ(kRowLayouts.size(), 150u);
    for (const CatalogueOperator &op : shippedPPCatalogue()) {
        const std::string kernel = str(op.m_sKernel);
        // The substring assumes every kernel starts with the prefix, which
        // ResourceParsesCleanlyAndHoldsEveryOperatorOnce checks.
        const std::string shortName = kernel.substr(std::string("MP_calcPixel").size());
        SCOPED_TRACE(kernel);

        // Every child is a control, and the file lists them in row order.
        const QDomNodeList children = op.m_element.childNodes();
        int elementCount = 0;
        // Child nodes include text and comments. Those convert to null elements and are skipped,
        // so only element children are compared, index by index, with m_rows.
        for (int i = 0; i < children.count(); ++i) {
            const QDomElement child = children.at(i).toElement();
            if (child.isNull())
                continue;
            // Stops this operator before m_rows would be indexed past its end, which happens when
            // the file holds more elements than the seven kinds account for.
            ASSERT_LT(static_cast<size_t>(elementCount), op.m_rows.size());
            EXPECT_EQ(child.tagName(), op.m_rows[elementCount].tagName()) << "row " << elementCount;
            ++elementCount;
        }
        EXPECT_EQ(static_cast<size_t>(elementCount), op.m_rows.size()) << "unknown control kind";
        // No operator uses more than 10 parameter rows.
        EXPECT_LE(op.m_rows.size(), 10u);

        const auto layout = kRowLayouts.find(shortName);
        ASSERT_NE(layout, kRowLayouts.end());
        EXPECT_EQ(op.layout(), layout->second);

        // Offered operators carry exactly one layer combo and one geometry row. Hidden ones may
        // carry none: XFlip and YFlip have the empty layout.
        if (op.offered()) {
            EXPECT_EQ(op.count("combo"), 1);
            EXPECT_EQ(op.count("geometry"), 1);
        }

        // The registry rows name the rows its kernel masks with and takes its
        // curve from; the catalogue must put those controls there.
        const MP_KernelInfo *info = MP_findKernelInfo(kernel.c_str());
        ASSERT_NE(info, nullptr);
        // Kernels without a CPU entry have no registry rows to compare, so this operator's
        // remaining checks are skipped.
        if (info->flags & MP_KERNEL_NO_CPU_ENTRY)
            continue;
        // For Sharpen, "skmg", the registry must give layerRow 2 and geometryRow 3, the first
        // combo and the first geometry row in m_rows.
        EXPECT_EQ(op.firstRow("geometry"), static_cast<int>(info->geometryRow)) << "geometry row";
        EXPECT_EQ(op.firstRow("combo"), static_cast<int>(info->layerRow)) << "layer row";
        // A negative splineRow means the kernel takes no curve; otherwise the row at that index
        // must be a spline control.
        if (info->splineRow >= 0) {
            ASSERT_LT(static_cast<size_t>(info->splineRow), op.m_rows.size());
            EXPECT_EQ(op.m_rows[info->splineRow].tagName(), "spline") << "spline row";
        }
        // With a single combo, the geometry row must follow it directly, as in every layout ending
        // in "mg".
        if (op.count("combo") == 1) {
            EXPECT_EQ(op.firstRow("combo") + 1, op.firstRow("geometry")) << "layer row";
        }
    }
}

// Every attribute the dock reads is written out (hastexture only where it is
// "1"; a geometry element has no name).
TEST(PPCatalogue, EveryElementStatesEveryAttributeTheDockReads)
{
    // The attributes each kind must carry. Combo and geometry controls carry only visibility,
    // version and tooltip.
    const std::map<QString, QStringList> attributes = {
        {"operator", {"visible", "version", "name", "kernel", "type", "precalcSmooth",
                      "readBWpoint", "calcBW", "calcGradation", "pano"}},
        {"slider", {"visible", "version", "isradius", "style", "tooltip", "name", "low", "high",
                    "min", "max", "unit", "default", "grating"}},
        {"position", {"visible", "version", "tooltip", "name", "type", "x", "y"}},
        {"line", {"visible", "version", "tooltip", "name", "x1", "y1", "x2", "y2"}},
        {"spline", {"visible", "version", "tooltip", "name", "category", "default"}},
        {"color", {"visible", "version", "tooltip", "name", "r", "g", "b"}},
        {"combo", {"visible", "version", "tooltip"}},
        {"geometry", {"visible", "version", "tooltip"}},
    };
    for (const CatalogueOperator &op : shippedPPCatalogue()) {
        SCOPED_TRACE(str(op.m_sKernel));
        for (const QString &name : attributes.at("operator"))
            EXPECT_TRUE(op.m_element.hasAttribute(name)) << str(name);
        for (const QDomElement &row : op.m_rows) {
            // at() would throw on an unknown tag, but m_rows holds only the seven kinds, and all
            // seven are keys of this map.
            for (const QString &name : attributes.at(row.tagName()))
                EXPECT_TRUE(row.hasAttribute(name)) << str(row.tagName()) << " " << str(name);
            // hastexture may be absent, but when present its value must be "1".
            EXPECT_FALSE(row.hasAttribute("hastexture") && row.attribute("hastexture") != "1");
            if (row.tagName() == "geometry") {
                EXPECT_FALSE(row.hasAttribute("name"));
            }
        }
    }
}

// Ranges the pickers and sliders accept: relative values 0..1, a displayed
// range with min below max, and the catalogue's conventions for units,
// curves, position types, gratings and tooltips of the shown controls.
TEST(PPCatalogue, ControlValuesFollowTheCatalogueConventions)
{
    // Units allowed on offered sliders, including a single space and the empty text.
    const QSet<QString> offeredUnits = {"%", "px", "°", "K", "'", " ", ""};
    // A value counts as relative only if it parses as a float and lies in 0..1 inclusive;
    // unparsable text fails.
    auto relative = [](const QDomElement &e, const char *attribute) {
        bool ok = false;
        const float value = e.attribute(attribute).toFloat(&ok);
        return ok && value >= 0.0f && value <= 1.0f;
    };
    for (const CatalogueOperator &op : shippedPPCatalogue()) {
        SCOPED_TRACE(str(op.m_sKernel));
        for (const QDomElement &row : op.m_rows) {
            const QString kind = row.tagName();
            SCOPED_TRACE(str(kind + " " + row.attribute("name")));
            EXPECT_FALSE(row.attribute("tooltip").trimmed().isEmpty());
            if (kind == "slider") {
                EXPECT_TRUE(relative(row, "default"));
                // Read as integers, so a missing or non-integer min and max both read 0 and fail
                // the strict comparison.
                EXPECT_LT(readInt(row, "min"), readInt(row, "max"));
                if (op.offered()) {
                    EXPECT_EQ(row.attribute("grating"), "0");
                    EXPECT_TRUE(offeredUnits.contains(row.attribute("unit")));
                }
            } else if (kind == "position") {
                EXPECT_TRUE(relative(row, "x") && relative(row, "y"));
                EXPECT_TRUE(row.attribute("type") == "0" || row.attribute("type") == "1");
            } else if (kind == "line") {
                for (const char *a : {"x1", "y1", "x2", "y2"})
                    EXPECT_TRUE(relative(row, a)) << a;
            } else if (kind == "color") {
                for (const char *a : {"r", "g", "b"})
                    EXPECT_TRUE(relative(row, a)) << a;
            } else if (kind == "spline") {
                // The spline named Gradationskurve uses category 0; every other spline uses
                // category 1. All splines default to "1".
                const bool gradation = row.attribute("name") == "Gradationskurve";
                EXPECT_EQ(row.attribute("category"), gradation ? "0" : "1");
                EXPECT_EQ(row.attribute("default"), "1");
            } else if (kind == "combo") {
                EXPECT_EQ(row.attribute("tooltip"), "tooltip LayerEffekt Combo");
            } else if (kind == "geometry") {
                EXPECT_EQ(row.attribute("tooltip"), "tooltip Geometry");
            }
        }
    }
}

TEST(PPCatalogue, OfferedTextureSlidersAreTheStructureTypes)
{
    struct TextureRow
    {
        const char *m_pOperator;
        int m_iMin;
        int m_iMax;
    };
    // Each offered texture slider spans seven indexes, matching its low label idx1 and high label
    // idx7: 4..10 gives seven values, and Puzzle's 33..39 does too.
    const TextureRow table[] = {{"Struktur (Stoffe)", 4, 10},   {"Struktur (Risse)", 11, 17},
                                {"Struktur (Papier)", 18, 24},  {"Struktur (Metalle)", 25, 31},
                                {"Struktur (Puzzle)", 33, 39}};
    std::map<QString, QDomElement> found;
    for (const CatalogueOperator &op : shippedPPCatalogue()) {
        if (!op.offered())
            continue;
        for (const QDomElement &slider : rowsOfKind(op, "slider"))
            if (slider.attribute("hastexture") == "1") {
                // Each offered operator may have at most one texture slider, since the map keeps
                // only one per name.
                EXPECT_EQ(found.count(op.m_sName), 0u) << str(op.m_sName);
                found[op.m_sName] = slider;
            }
    }
    ASSERT_EQ(found.size(), std::size(table));
    for (const TextureRow &row : table) {
        SCOPED_TRACE(row.m_pOperator);
        ASSERT_EQ(found.count(row.m_pOperator), 1u);
        const QDomElement &slider = found[row.m_pOperator];
        EXPECT_EQ(slider.attribute("name"), "Typ");
        EXPECT_EQ(readInt(slider, "min"), row.m_iMin);
        EXPECT_EQ(readInt(slider, "max"), row.m_iMax);
        EXPECT_EQ(slider.attribute("low"), "idx1");
        EXPECT_EQ(slider.attribute("high"), "idx7");
        // QDomElement equality compares node identity, so this checks that the texture slider is
        // the very element in row 0, not merely one with equal attributes.
        EXPECT_EQ(rowsOfKind(*findByName(row.m_pOperator), "slider").front(), slider)
            << "the texture choice is row 0";
    }
}

TEST(PPCatalogue, ToneMappingOperatorsShareOneControlSet)
{
    struct Defaults
    {
        const char *m_pKernel;
        const char *m_pIntensity;
        const char *m_pMacro;
        const char *m_pMicro;
    };
    // Per-kernel defaults for intensity, macro detail and micro detail; light compression is 0.25
    // for all nine, and so is absent from the table.
    const Defaults table[] = {
        {"TMfattal", "0.65", "0.5", "0"},       {"TMmeanlog", "0.701", "0.5", "0"},
        {"TMmeanexp", "0.701", "0.5", "0"},     {"TMsigmoid", "0.701", "0.4", "0"},
        {"TMmeandiff", "0.701", "0.6", "0.1"},  {"TMmeanlin", "0.701", "0.25", "0"},
        {"TMgradlum", "0.601", "0.5", "0"},     {"TMconstgradlum", "0.601", "0.5", "0"},
        {"TMlummeangrad", "0.401", "0.5", "0"}};
    for (const Defaults &row : table) {
        const CatalogueOperator *op = findByKernel(QString("MP_calcPixel") + row.m_pKernel);
        ASSERT_NE(op, nullptr) << row.m_pKernel;
        SCOPED_TRACE(row.m_pKernel);
        EXPECT_EQ(op->m_sType, "tonemapping");
        EXPECT_TRUE(op->m_bPano);
        EXPECT_TRUE(op->m_bCalcGradation);
        const auto sliders = rowsOfKind(*op, "slider");
        ASSERT_EQ(sliders.size(), 5u);
        const QDomElement &radius = sliders[0];
        EXPECT_EQ(radius.attribute("name"), "Radius");
        EXPECT_EQ(radius.attribute("isradius"), "1");
        EXPECT_EQ(radius.attribute("unit"), "px");
        EXPECT_EQ(readInt(radius, "min"), 1);
        EXPECT_EQ(readInt(radius, "max"), 500);
        EXPECT_FLOAT_EQ(radius.attribute("default").toFloat(), 0.5f);
        EXPECT_EQ(radius.attribute("low"), "klein");
        EXPECT_EQ(radius.attribute("high"), "groß");
        EXPECT_EQ(radius.attribute("tooltip"), "tooltip TM Radius");
        EXPECT_EQ(radius.attribute("style"), " ");
        const char *names[] = {"Intensität", "Lichtkompression", "Makrodetail", "Mikrodetail"};
        // Expected defaults are text converted with the same QString::toFloat used on the
        // catalogue, so "0.701" from both sides compares as the identical float.
        const char *defaults[] = {row.m_pIntensity, "0.25", row.m_pMacro, row.m_pMicro};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sliders[i + 1].attribute("name"), names[i]);
            EXPECT_EQ(sliders[i + 1].attribute("unit"), "%");
            EXPECT_EQ(readInt(sliders[i + 1], "max"), 100);
            EXPECT_FLOAT_EQ(sliders[i + 1].attribute("default").toFloat(),
                            QString(defaults[i]).toFloat())
                << names[i];
        }
        const auto spline = rowsOfKind(*op, "spline");
        ASSERT_EQ(spline.size(), 1u);
        EXPECT_EQ(spline[0].attribute("name"), "Maskierung");
        EXPECT_EQ(spline[0].attribute("tooltip"), "tooltip TM Maskierung");
    }
}

TEST(PPCatalogue, TellingFlagsAndControls)
{
    const auto *automatic = findByKernel("MP_calcPixelautomaticbwpoint");
    const auto *whitebalance = findByKernel("MP_calcPixelWhitebalance");
    const auto *comic = findByKernel("MP_calcPixelComicPaint");
    const auto *tiltShift = findByKernel("MP_calcPixelTiltShift");
    const auto *negative = findByKernel("MP_calcPixelNegative");
    ASSERT_TRUE(automatic && whitebalance && comic && tiltShift && negative);

    EXPECT_TRUE(automatic->m_bReadBWpoint);
    EXPECT_TRUE(whitebalance->m_bCalcBW);
    EXPECT_EQ(comic->m_iPrecalcSmooth, 95);
    // The catalogue writes "00" here, and readInt turns it into 0.
    EXPECT_EQ(tiltShift->m_element.attribute("precalcSmooth"), "00");
    EXPECT_EQ(tiltShift->m_iPrecalcSmooth, 0);
    EXPECT_EQ(automatic->layout(), "mg");
    EXPECT_EQ(negative->layout(), "mg");

    // Warps do not wrap around a panorama; the mirrors are the only geometry
    // operators marked for panoramas.
    std::set<QString> panoramaGeometry;
    for (const CatalogueOperator &op : shippedPPCatalogue())
        if (op.m_sType == "geometry" && op.m_bPano)
            panoramaGeometry.insert(op.m_sKernel);
    const std::set<QString> mirrors = {"MP_calcPixelXFlip", "MP_calcPixelYFlip"};
    EXPECT_EQ(panoramaGeometry, mirrors);

    // Exactly two offered operators hide a slider: the radius of these two.
    std::set<QString> hidden;
    // Any row of an offered operator whose visible attribute is not exactly "1" counts as hidden,
    // and it must be a slider named Radius.
    for (const CatalogueOperator &op : shippedPPCatalogue())
        if (op.offered())
            for (const QDomElement &row : op.m_rows)
                if (row.attribute("visible") != "1") {
                    EXPECT_EQ(row.tagName(), "slider");
                    EXPECT_EQ(row.attribute("name"), "Radius");
                    hidden.insert(op.m_sName);
                }
    const std::set<QString> expected = {"Himmel entrauschen",
                                        "chromatische Aberrationen korrigieren"};
    EXPECT_EQ(hidden, expected);
}

// --- the HDR weighting catalogue ---------------------------------------------

struct HDREntry
{
    const char *m_pName;
    const char *m_pKernel;
    int m_iVisible;
    int m_iVersion;
    // Parameter slots shown for this operator: {2} for Durchschnitt shows only slot 2, while the
    // focus stacking entries show slot 0.
    std::vector<int> m_visibleSlots;
};

// Listed in file order, so index i here describes the i-th operator element. Indexes 11 to 18 are
// the focus stacking operators, whose visible attribute is 0.
const std::vector<HDREntry> kHDREntries = {
    {"Durchschnitt", "HDRaverage", 1, 0, {2}},
    {"Entropie", "FastHDRentropy", 1, 0, {2, 3, 4}},
    {"Luminanz Distanz", "FastHDRdistance", 1, 0, {1, 2, 3, 4}},
    {"Farbmix", "FastHDRrgrbgb", 1, 200, {1, 2, 3, 4}},
    {"Luminanz Entropie", "HDRlumentropy", 1, 200, {1, 2, 3, 4}},
    {"Luminanz RGB", "HDRlumrgb", 1, 200, {1, 2, 3, 4}},
    {"lineare Luminanz", "HDRlinear", 1, 200, {1, 2, 3, 4}},
    {"logarithmische Luminanz", "HDRloglinear", 1, 300, {1, 2, 3, 4}},
    {"quadrische Luminanz", "HDRquadriclinear", 1, 300, {1, 2, 3, 4}},
    {"Farbsättigung", "HDRsatlig", 1, 300, {1, 2, 3, 4}},
    {"absolute Distanz", "FastHDRabsdist", 1, 300, {2, 3, 4}},
    {"Focus Stacking MSE", "HDRfocusstackmse", 0, 400, {0, 2, 4}},
    {"Focus Stacking MCE", "HDRfocusstackmce", 0, 400, {0, 2, 4}},
    {"Focus Stacking Pyramid MSE", "HDRfocusstackpyramidmse", 0, 400, {0, 4}},
    {"Focus Stacking Pyramid MCE", "HDRfocusstackpyramidmce", 0, 400, {0, 4}},
    {"Focus Stacking Lin", "HDRfocusstacklin", 0, 400, {0, 2, 4}},
    {"Focus Stacking Lum", "HDRfocusstacklum", 0, 400, {0, 2, 4}},
    {"Focus Stacking RGB", "HDRfocusstackrgb", 0, 400, {2, 4}},
    {"Focus Stacking Varianz", "HDRfocusstackvar", 0, 400, {2, 4}},
};

std::vector<QDomElement> hdrOperators()
{
    // Reads the cached HDR document, so the returned elements stay valid across tests.
    return elementsNamed(shippedDocument(kHDRCatalogue).documentElement(), "operator");
}

TEST(HDRCatalogue, OffersTheWeightingOperatorsInFileOrder)
{
    bool ok = false;
    QString message;
    // Parsed again only to get the parser's message, which the cached document drops.
    parseFile(kHDRCatalogue, &ok, &message);
    ASSERT_TRUE(ok) << str(message);

    const auto ops = hdrOperators();
    ASSERT_EQ(ops.size(), kHDREntries.size());
    int offered = 0;
    for (size_t i = 0; i < ops.size(); ++i) {
        const HDREntry &entry = kHDREntries[i];
        const QDomElement &op = ops[i];
        SCOPED_TRACE(entry.m_pName);
        EXPECT_EQ(op.attribute("name"), entry.m_pName);
        EXPECT_EQ(op.attribute("kernel"), QString("MP_calcPixel") + entry.m_pKernel);
        EXPECT_EQ(op.attribute("visible"), QString::number(entry.m_iVisible));
        EXPECT_EQ(readInt(op, "version"), entry.m_iVersion);
        EXPECT_TRUE(dispatcherNames().m_runnable.count(str(op.attribute("kernel"))));
        // The HDR dock offers visible operators up to version 200; they come first.
        const bool isOffered = readFlag(op, "visible") && readInt(op, "version") <= 200;
        EXPECT_EQ(isOffered, i < 7);
        offered += isOffered;
    }
    EXPECT_EQ(offered, 7);
}

TEST(HDRCatalogue, FiveSliderParametersFeedRowsZeroToFour)
{
    struct Common
    {
        const char *m_pName;
        int m_iOrder;
        const char *m_pStyle;
        const char *m_pTooltip;
        const char *m_pLow;
        const char *m_pHigh;
        const char *m_pUnit;
        int m_iMin;
        int m_iMax;
        float m_fDefault;
        int m_iGrating; // as the dock reads it: "0.0" does not parse and gives 0
    };
    // Indexed by slot, so slot i of every operator starts from common[i]. m_iOrder is the expected
    // order attribute, which differs from the slot: slot 0, Radius, has order 4.
    const Common common[] = {
        {"Radius", 4, " ", "tooltip Radius", "niedrig", "hoch", "px", 0, 100, 0.01f, 5},
        {"Halo-Anpassung", 3, "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf",
         "tooltip Halo Anpassung", "gering", "hoch", " ", 0, 100, 0.5f, 0},
        {"Entrauschung", 0, "stop:0 #bfbfbf, stop:1 #3f3f3f", "tooltip Entrauschung", "scharf",
         "weich", "%", 0, 100, 0.0f, 0},
        {"Nacht-Tag", 2, "stop:0 #07070f, stop:1 #efefcf", "tooltip Nacht-Tag", "Nacht", "Tag",
         "min", -360, 360, 0.5f, 0},
        {"Glättung", 1, " ", "tooltip Glättung", "hart", "weich", "%", 0, 100, 0.5f, 0},
    };

    const auto ops = hdrOperators();
    ASSERT_EQ(ops.size(), kHDREntries.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        const HDREntry &entry = kHDREntries[i];
        SCOPED_TRACE(entry.m_pName);
        const auto parameters = elementsNamed(ops[i], "parameter");
        ASSERT_EQ(parameters.size(), 5u);
        // Indexes refer to kHDREntries: 11 onward are focus stacking, 13 and 14 are the pyramid
        // variants, and 11 to 14 use a wider default radius.
        const bool focus = i >= 11;
        const bool pyramid = i == 13 || i == 14;
        const bool wideRadius = i == 11 || i == 12 || pyramid;
        for (int slot = 0; slot < 5; ++slot) {
            const QDomElement &p = parameters[slot];
            Common expected = common[slot];
            // Example for index 13: slot 0 expects tooltip "tooltip Focus Radius" with default
            // 0.5, slot 3 expects 0, and slot 4 is renamed "Focus Glättung" with default 0.25.
            if (focus && slot == 0) {
                expected.m_pTooltip = "tooltip Focus Radius";
                expected.m_fDefault = wideRadius ? 0.5f : 0.01f;
            }
            if (focus && slot == 3)
                expected.m_fDefault = 0.0f;
            if (focus && slot == 4)
                expected.m_fDefault = 0.25f;
            if (pyramid && slot == 4) {
                expected.m_pName = "Focus Glättung";
                expected.m_pTooltip = "tooltip Focus Glättung";
            }
            // Index 10, absolute Distanz, is the only non-focus operator with a different slot-4
            // default.
            if (i == 10 && slot == 4)
                expected.m_fDefault = 0.0f;

            SCOPED_TRACE(slot);
            const bool visible =
                std::find(entry.m_visibleSlots.begin(), entry.m_visibleSlots.end(), slot) !=
                entry.m_visibleSlots.end();
            EXPECT_EQ(p.attribute("visible"), visible ? "1" : "0");
            EXPECT_EQ(p.attribute("type"), "slider");
            EXPECT_EQ(p.attribute("name"), expected.m_pName);
            EXPECT_EQ(readInt(p, "order"), expected.m_iOrder);
            EXPECT_EQ(p.attribute("style"), expected.m_pStyle);
            EXPECT_EQ(p.attribute("tooltip"), expected.m_pTooltip);
            EXPECT_EQ(p.attribute("low"), expected.m_pLow);
            EXPECT_EQ(p.attribute("high"), expected.m_pHigh);
            EXPECT_EQ(p.attribute("unit"), expected.m_pUnit);
            EXPECT_EQ(readInt(p, "min"), expected.m_iMin);
            EXPECT_EQ(readInt(p, "max"), expected.m_iMax);
            EXPECT_FLOAT_EQ(p.attribute("default").toFloat(), expected.m_fDefault);
            // Only slot 0, Radius, expects grating 5; every other slot expects 0.
            EXPECT_EQ(readInt(p, "grating"), expected.m_iGrating);
        }
    }
}

// --- the film-type table -----------------------------------------------------

const char *const kFilmFields[] = {"gradation", "brightness", "contrast", "denoisesharp",
                                   "saturation", "temperature", "grainstrength", "grainsize",
                                   "pal_red", "pal_ora", "pal_yel", "pal_grn", "pal_cya",
                                   "pal_blu", "pal_pur", "pal_mag", "infrared"};
// Must equal the number of names in kFilmFields; value() and readFilmTypes loop by this count.
constexpr int kFilmFieldCount = 17;

struct FilmType
{
    QString m_sName;
    std::array<float, kFilmFieldCount> m_values{};
    // Looks up a field by name with qstrcmp; a name not in kFilmFields gives 0.
    float value(const char *field) const
    {
        for (int i = 0; i < kFilmFieldCount; ++i)
            if (qstrcmp(kFilmFields[i], field) == 0)
                return m_values[i];
        return 0.0f;
    }
};

QString filmTypePath()
{
    // Unlike the catalogues, read from the contents folder on disk.
    return PL_ContentsFolder() + "/settings/filmtypes_varnelo.xml";
}

// The entries the dock takes: visible exactly "1", version up to 200.
std::vector<FilmType> readFilmTypes(const QDomDocument &doc)
{
    std::vector<FilmType> result;
    for (const QDomElement &e : elementsNamed(doc.documentElement(), "operator")) {
        // Applies the dock's filter and its cap of 512 entries. Skipped entries leave no trace, so
        // the size test below compares the result with all operator elements.
        if (e.attribute("visible") != "1" || readInt(e, "version") > 200 || result.size() >= 512)
            continue;
        FilmType film;
        film.m_sName = e.attribute("name");
        for (int i = 0; i < kFilmFieldCount; ++i) {
            bool ok = false;
            film.m_values[i] = e.attribute(kFilmFields[i]).toFloat(&ok);
            // The expectation sits inside the reader, so an unparsable field fails whichever test
            // first builds the cached table; the value then falls back to 0.
            EXPECT_TRUE(ok) << str(film.m_sName) << " " << kFilmFields[i];
            if (!ok)
                film.m_values[i] = 0.0f;
        }
        result.push_back(film);
    }
    return result;
}

const std::vector<FilmType> &shippedFilmTypes()
{
    // Built on first use and shared by both film tests.
    static const std::vector<FilmType> films = readFilmTypes(shippedDocument(filmTypePath()));
    return films;
}

TEST(FilmTypes, TableParsesAndStartsWithNoFilmType)
{
    bool ok = false;
    QString message;
    const QDomDocument doc = parseFile(filmTypePath(), &ok, &message);
    ASSERT_TRUE(ok) << str(message);
    const auto candidates = elementsNamed(doc.documentElement(), "operator");

    const auto &films = shippedFilmTypes();
    ASSERT_GE(films.size(), 2u);
    // Equal counts mean no entry was filtered: each one is visible "1" at version 200 or below,
    // within the 512 cap.
    EXPECT_EQ(films.size(), candidates.size()) << "every entry is taken";
    EXPECT_LE(films.size(), 512u);

    QSet<QString> names;
    for (const FilmType &film : films) {
        EXPECT_FALSE(film.m_sName.trimmed().isEmpty());
        names.insert(film.m_sName);
    }
    EXPECT_EQ(names.size(), static_cast<int>(films.size())) << "names are unique";

    // Entry 0 stands for "no film type": every field at its neutral value.
    const float neutral[kFilmFieldCount] = {0, 0.5f, 0.5f, 0, 0.5f, 0.36f, 0, 0,  0.5f,
                                            0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0};
    // Temperature's neutral value 0.36 is the value the next test blends toward as intensity
    // falls.
    for (int i = 0; i < kFilmFieldCount; ++i)
        EXPECT_FLOAT_EQ(films[0].m_values[i], neutral[i]) << kFilmFields[i];
}

// The values each pass of the film type hands its kernel, for intensity a and
// graining g, must stay in the kernels' 0..1 rows; the curves must stay in the
// unit square with rising x.
TEST(FilmTypes, PassValuesStayInsideTheKernelRanges)
{
    auto inUnit = [](float v) { return v >= 0.0f && v <= 1.0f; };
    const float intensities[] = {0.0f, 0.3f, 0.5f, 1.0f};
    const auto &films = shippedFilmTypes();
    // Starts at 1, which skips the neutral entry 0.
    for (size_t k = 1; k < films.size(); ++k) {
        const FilmType &f = films[k];
        SCOPED_TRACE(str(f.m_sName));
        EXPECT_TRUE(inUnit(f.value("grainstrength")));
        EXPECT_TRUE(inUnit(f.value("grainsize")));
        for (float a : intensities) {
            SCOPED_TRACE(a);
            // h is half of 1 - a, so a*v + h is 0.5 at a = 0 and v itself at a = 1; at a = 0.3
            // with v = 0.5, 0.15 + 0.35 gives 0.5.
            const float h = 0.5f * (1.0f - a);
            // hp and hp + x equal 0.5 - 0.5x and 0.5 + 0.5x, so all four points stay in 0..1
            // exactly when a times infrared lies in -1..1.
            const float x = a * f.value("infrared");
            const float hp = 0.5f * (1.0f - x);
            for (float v : {hp, hp + 0.4f * x, hp + x, hp + 0.1f * x})
                EXPECT_TRUE(inUnit(v)) << "infrared";
            for (const char *pal : {"pal_red", "pal_ora", "pal_yel", "pal_grn", "pal_cya",
                                    "pal_blu", "pal_pur", "pal_mag"}) {
                // d reduces to a*(pal - 0.5), and c lands in 0..1 only while |d|^0.75 <= 0.5, that
                // is |d| <= about 0.397; a = 1 with pal = 0.5 gives c = 0.5.
                const float d = a * f.value(pal) + h - 0.5f;
                const float c = 0.5f + (d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f) *
                                           std::pow(std::fabs(d), 0.75f);
                EXPECT_TRUE(inUnit(c)) << pal;
            }
            // Pairs of x and y at x = 0, 0.2, ..., 1. Staying in the unit square with rising y
            // requires g in -0.2..0.2: g = 0.25 would put 0.8 + g above 1 and 0.2 - g below 0.
            const float g = a * f.value("gradation");
            const float curve[] = {0, 0, 0.2f, 0.2f - g, 0.4f, 0.4f - 0.5f * g,
                                   0.6f, 0.6f + 0.5f * g, 0.8f, 0.8f + g, 1, 1};
            // Odd indexes hold the y values; each is compared with the previous point's y.
            for (int i = 0; i < 6; ++i) {
                EXPECT_TRUE(inUnit(curve[2 * i + 1])) << "gradation point " << i;
                if (i > 0) {
                    EXPECT_GE(curve[2 * i + 1], curve[2 * i - 1]) << "gradation point " << i;
                }
            }
            EXPECT_TRUE(inUnit(a * f.value("brightness") + h));
            EXPECT_TRUE(inUnit(a * f.value("contrast") + h));
            EXPECT_TRUE(inUnit(std::fabs(a * f.value("denoisesharp"))));
            EXPECT_TRUE(inUnit(a * f.value("saturation") + h));
            // Temperature moves toward the neutral 0.36 as intensity falls: at a = 0 it is exactly
            // 0.36.
            EXPECT_TRUE(inUnit(a * f.value("temperature") + 0.36f * (1.0f - a)));
        }
    }
}

// The kernels the film-type pass runs are catalogue operators whose rows are
// the ones the pass fills: its values, then the layer row and the empty
// geometry row.
TEST(FilmTypes, PassKernelsAreCatalogueOperatorsWithThePassRows)
{
    // Each kernel the film-type pass runs, with the layout the pass fills; these agree with
    // kRowLayouts and are checked here against the live catalogue.
    const std::pair<const char *, const char *> passes[] = {
        {"HueExpose", "ssssssmg"},   {"ColorPalette", "ssssssssmg"}, {"GradationLagrange", "kmg"},
        {"BasicTools", "ssskmg"},    {"DeNoiseAverage", "skmg"},     {"Sharpen", "skmg"},
        {"ColorIntensity", "skmg"},  {"ColorTemperature", "skmg"},   {"AddGrain", "sskmg"}};
    for (const auto &[kernel, layout] : passes) {
        const QString name = QString("MP_calcPixel") + kernel;
        const CatalogueOperator *op = findByKernel(name);
        ASSERT_NE(op, nullptr) << kernel;
        EXPECT_EQ(op->layout(), layout) << kernel;
        // Beyond being catalogued, each pass kernel must be runnable, not one of the entries
        // without a CPU kernel.
        EXPECT_TRUE(dispatcherNames().m_runnable.count(str(name))) << kernel;
    }
}

} // namespace
