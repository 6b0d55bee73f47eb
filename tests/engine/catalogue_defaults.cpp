/*
 * Builds, once per process, a table from operator kernel names to default parameter rows read from
 * two XML operator catalogues in the Qt resources, and copies those rows into MP_Params for tests.
 * HDR operators give one slider row per parameter element and set the weight-map flag.
 * Post-processing operators have their controls collected, then numbered kind by kind in the
 * kRowKinds order. Every lookup goes through catalogueDefaults, which first maps one kernel name
 * onto another.
 */
#include "tests/engine/catalogue_defaults.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace enginetest {

namespace {

// Control kinds in the order in which they take the parameter rows.
struct Kind
{
    const char *m_pTag;
    // The row kind recorded for controls with this tag.
    CatalogueRow m_eRow;
};
// This order decides row numbering for post-processing operators: every slider comes before any
// position, every position before any line, and so on.
const Kind kRowKinds[] = {{"slider", CatalogueRow::Slider},  {"position", CatalogueRow::Position},
                          {"line", CatalogueRow::Line},      {"spline", CatalogueRow::Curve},
                          {"color", CatalogueRow::Colour},   {"combo", CatalogueRow::Layer},
                          {"geometry", CatalogueRow::Geometry}};

// The first preset of each curve category (the one every catalogue curve
// starts with): the straight gradation and the flat effect curve.
constexpr float kLinearCurve[12] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
// Six x, y pairs with every y at 1, against the diagonal of kLinearCurve.
constexpr float kFlatCurve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};

struct Control
{
    CatalogueRow m_eKind = CatalogueRow::None;
    // A copy of the element's attributes, kept until the operator's end element is read.
    QXmlStreamAttributes m_Attributes;
};

float number(const QXmlStreamAttributes &attributes, const char *name)
{
    // A missing or non-numeric attribute reads as 0.
    return attributes.value(QLatin1String(name)).toFloat();
}

CatalogueRow kindOf(QStringView tag)
{
    for (const Kind &kind : kRowKinds)
        if (tag == QLatin1String(kind.m_pTag))
            return kind.m_eRow;
    return CatalogueRow::None;
}

// Writes only the slots its kind uses; a colour writes slots 2 to 4 and leaves slots 0 and 1 as
// they were.
void fillRow(const Control &control, float *row)
{
    const QXmlStreamAttributes &a = control.m_Attributes;
    switch (control.m_eKind) {
    case CatalogueRow::Slider:
        row[0] = number(a, "default");
        break;
    case CatalogueRow::Position:
        row[0] = number(a, "x");
        row[1] = number(a, "y");
        break;
    case CatalogueRow::Line:
        row[0] = number(a, "x1");
        row[1] = number(a, "y1");
        row[2] = number(a, "x2");
        row[3] = number(a, "y2");
        break;
    case CatalogueRow::Curve: {
        // Category 0 holds the gradation presets, 1 the effect presets.
        const bool gradation = a.value(QLatin1String("category")) == QLatin1String("0");
        // Copies twelve floats, so a row must hold at least that many.
        std::memcpy(row, gradation ? kLinearCurve : kFlatCurve, sizeof kLinearCurve);
        break;
    }
    case CatalogueRow::Colour:
        row[2] = number(a, "r");
        row[3] = number(a, "g");
        row[4] = number(a, "b");
        break;
    case CatalogueRow::Layer:
        row[0] = 0.0f;
        row[1] = 100.0f;
        break;
    default: // a geometry row holds no sets
        break;
    }
}

// One post-processing operator: its controls gathered kind by kind, each
// kind in document order.
CatalogueDefaults postProcessingDefaults(const std::vector<Control> &controls)
{
    CatalogueDefaults defaults;
    int row = 0;
    for (const Kind &kind : kRowKinds) {
        for (const Control &control : controls) {
            // Once MP_MAX_PARAMETER rows are filled, further controls are dropped without notice.
            if (control.m_eKind != kind.m_eRow || row >= MP_MAX_PARAMETER)
                continue;
            fillRow(control, defaults.m_Rows[row].data());
            defaults.m_Kinds[row++] = kind.m_eRow;
        }
    }
    return defaults;
}

using Table = QHash<QString, CatalogueDefaults>;

void readPostProcessing(Table *table)
{
    // A missing resource leaves the table as it was.
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    QString kernel;
    std::vector<Control> controls;
    while (!xml.atEnd()) {
        xml.readNext();
        // An operator start resets the kernel name and the collected controls, so each operator
        // sees only its own elements.
        if (xml.isStartElement() && xml.name() == QLatin1String("operator")) {
            kernel = xml.attributes().value(QLatin1String("kernel")).toString();
            controls.clear();
        } else if (xml.isStartElement()) {
            const CatalogueRow kind = kindOf(xml.name());
            if (kind != CatalogueRow::None)
                controls.push_back({kind, xml.attributes()});
        } else if (xml.isEndElement() && xml.name() == QLatin1String("operator")) {
            // QHash::insert replaces any earlier entry under the same name.
            table->insert(kernel, postProcessingDefaults(controls));
        }
    }
}

void readHDR(Table *table)
{
    QFile file(QStringLiteral(":/operators/HDROperators.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&file);
    QString kernel;
    CatalogueDefaults defaults;
    int row = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("operator")) {
            kernel = xml.attributes().value(QLatin1String("kernel")).toString();
            // Each operator starts from fresh defaults and row 0.
            defaults = CatalogueDefaults();
            defaults.m_bWeightMap = true;
            row = 0;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("parameter")) {
            if (row < MP_MAX_PARAMETER) {
                defaults.m_Rows[row][0] = number(xml.attributes(), "default");
                defaults.m_Kinds[row++] = CatalogueRow::Slider;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("operator")) {
            table->insert(kernel, defaults);
        }
    }
}

// Both catalogues, read once; a name in both would keep its post-processing rows.
const Table &catalogues()
{
    // A function-local static is initialised once, even with several threads calling; the
    // post-processing catalogue is read second, so its inserts replace HDR entries of the same
    // name.
    static const Table s_Table = [] {
        Table table;
        readHDR(&table);
        readPostProcessing(&table);
        return table;
    }();
    return s_Table;
}

} // namespace

const CatalogueDefaults *catalogueDefaults(const char *kernel)
{
    const Table &table = catalogues();
    // A null name becomes the empty string and is simply not found.
    QString name = QString::fromLatin1(kernel ? kernel : "");
    if (name == QLatin1String("MP_calcPixelTMintense"))
        name = QStringLiteral("MP_calcPixelTMfattal");
    const auto found = table.constFind(name);
    // Points into the static table, which is never changed after it is built, so the pointer stays
    // valid.
    return found == table.constEnd() ? nullptr : &*found;
}

bool fillCatalogueDefaults(const char *kernel, MP_Params *params)
{
    // Every row is zeroed first, so a kernel that is not found leaves params all zero and the call
    // returns false.
    std::memset(params->p, 0, sizeof params->p);
    return copyCatalogueRows(kernel, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, params);
}

bool copyCatalogueRows(const char *kernel, std::initializer_list<int> rows, MP_Params *params)
{
    const CatalogueDefaults *defaults = catalogueDefaults(kernel);
    if (!defaults)
        return false;
    // Indexes outside 0 to MP_MAX_PARAMETER - 1 are skipped; each copied row takes the full width
    // of a params row.
    for (int row : rows)
        if (row >= 0 && row < MP_MAX_PARAMETER)
            std::memcpy(params->p[row], defaults->m_Rows[row].data(), sizeof params->p[row]);
    return true;
}

} // namespace enginetest
