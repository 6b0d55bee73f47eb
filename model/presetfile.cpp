// Preset files: a chain in an INI file. Root keys with the preset's data and
// a fixed version, one group "Operator_%06i" per operator with its kernel and
// flags, and in it one group "Parameter_%1" per parameter whose values are
// stored as thousandths in the array "pfValues" (an entry only for a value
// whose thousandths are not 0).

#include "model/postprocessing.h"

#include "platform/log.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 14;
constexpr int kVersionBuild = 2132;
constexpr int kVersionFamily = 1;

QString operatorGroup(int i)
{
    return QString::asprintf("Operator_%06i", i);
}

QString parameterGroup(int j)
{
    return QStringLiteral("Parameter_%1").arg(j);
}

// trunc(v x 1000) as its 32-bit pattern, so negative values come back; NaN
// is 0 and values beyond the 32-bit range are held at its ends.
unsigned int thousandths(float v)
{
    const float scaled = v * 1000.0f;
    if (std::isnan(scaled))
        return 0;
    constexpr float kLow = static_cast<float>(std::numeric_limits<int32_t>::min());
    constexpr float kHigh = 2147483520.0f; // the largest float below 2^31
    const auto t = static_cast<int32_t>(std::clamp(scaled, kLow, kHigh));
    return static_cast<unsigned int>(t);
}

float fromThousandths(unsigned int stored)
{
    return static_cast<float>(static_cast<int32_t>(stored)) * 0.001f;
}

// A stored value that is no unsigned 32-bit number reads as 0.
unsigned int storedValue(const QVariant &value)
{
    bool bOk = false;
    const qlonglong stored = value.toLongLong(&bOk);
    if (!bOk || stored < 0 || stored > std::numeric_limits<uint32_t>::max())
        return 0;
    return static_cast<unsigned int>(stored);
}

void writeParameter(QSettings &settings, const SParameter &parameter)
{
    settings.setValue(QStringLiteral("eType"), parameter.m_eType);
    settings.beginWriteArray(QStringLiteral("pfValues"), MP_MAX_PARAMETERSETS);
    for (int k = 0; k < MP_MAX_PARAMETERSETS; ++k) {
        settings.setArrayIndex(k);
        // A value that stores as 0 thousandths reads back as 0 without a key.
        const unsigned int stored = thousandths(parameter.m_pfValues[k]);
        if (stored != 0)
            settings.setValue(QStringLiteral("uiValue"), stored);
    }
    settings.endArray();
}

SParameter readParameter(QSettings &settings)
{
    SParameter parameter;
    parameter.m_eType = settings.value(QStringLiteral("eType")).toInt();
    // Values beyond the room of a parameter are ignored.
    const int n = std::min(settings.beginReadArray(QStringLiteral("pfValues")), MP_MAX_PARAMETERSETS);
    for (int k = 0; k < n; ++k) {
        settings.setArrayIndex(k);
        parameter.m_pfValues[k] = fromThousandths(storedValue(settings.value(QStringLiteral("uiValue"))));
    }
    settings.endArray();
    return parameter;
}

// ---- The file's size, counted as Qt's INI writer forms the lines below --------

// Characters of a decimal number.
qint64 decimalBytes(long long value)
{
    qint64 bytes = value < 0 ? 2 : 1;
    for (unsigned long long rest = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value; rest >= 10;
         rest /= 10)
        ++bytes;
    return bytes;
}

// "key=value" and its line end, the key after a prefix of prefix bytes.
qint64 lineBytes(qint64 prefix, std::string_view key, qint64 valueBytes)
{
    return prefix + qint64(key.size()) + 1 + valueBytes + 1;
}

qint64 flagBytes(bool flag)
{
    return flag ? 4 : 5; // "true", "false"
}

// The keys of a parameter group, each after "Parameter_<j>\" (prefix bytes).
qint64 parameterBytes(const SParameter &parameter, qint64 prefix)
{
    qint64 bytes = lineBytes(prefix, "eType", decimalBytes(parameter.m_eType));
    bytes += lineBytes(prefix, "pfValues\\size", decimalBytes(MP_MAX_PARAMETERSETS));
    for (int k = 0; k < MP_MAX_PARAMETERSETS; ++k) {
        const unsigned int stored = thousandths(parameter.m_pfValues[k]);
        if (stored != 0)
            bytes += lineBytes(prefix + qint64(sizeof("pfValues\\")) - 1 + decimalBytes(k + 1), "\\uiValue",
                               decimalBytes(stored));
    }
    return bytes;
}

// The operator's section: a blank line, "[Operator_<i>]" and its keys.
qint64 operatorBytes(const SOperator &op, int i)
{
    qint64 bytes = 1 + 1 + operatorGroup(i).size() + 1 + 1;
    bytes += lineBytes(0, "Kernel", PL_IniTextBytes(op.m_strKernel));
    bytes += lineBytes(0, "eType", decimalBytes(op.m_eType));
    bytes += lineBytes(0, "bActive", flagBytes(op.m_bActive));
    bytes += lineBytes(0, "iprecalcSmooth", decimalBytes(op.m_iPrecalcSmooth));
    bytes += lineBytes(0, "bReadBWPoint", flagBytes(op.m_bReadBWPoint));
    bytes += lineBytes(0, "bCalcBW", flagBytes(op.m_bCalcBW));
    bytes += lineBytes(0, "bCalcGradation", flagBytes(op.m_bCalcGradation));
    for (int j = 0; j < op.m_vecParameters.size(); ++j)
        bytes += parameterBytes(op.m_vecParameters[j], parameterGroup(j).size() + 1);
    return bytes;
}

SOperator readOperator(QSettings &settings)
{
    SOperator op;
    op.SetKernel(settings.value(QStringLiteral("Kernel")).toString());
    op.m_eType = settings.value(QStringLiteral("eType")).toInt();
    op.m_bActive = settings.value(QStringLiteral("bActive")).toBool();
    op.m_iPrecalcSmooth = settings.value(QStringLiteral("iprecalcSmooth")).toInt();
    op.m_bReadBWPoint = settings.value(QStringLiteral("bReadBWPoint")).toBool();
    op.m_bCalcBW = settings.value(QStringLiteral("bCalcBW")).toBool();
    op.m_bCalcGradation = settings.value(QStringLiteral("bCalcGradation")).toBool();
    QStringList groups = settings.childGroups();
    groups.sort();
    // A kernel record has room for MP_MAX_PARAMETER rows; further groups are ignored.
    for (int k = 0; k < std::min<qsizetype>(groups.size(), MP_MAX_PARAMETER); ++k) {
        if (groups[k] != parameterGroup(k))
            break;
        settings.beginGroup(groups[k]);
        op.m_vecParameters.append(readParameter(settings));
        settings.endGroup();
    }
    return op;
}

} // namespace

qint64 CPostProcessing::SettingsFileSize() const
{
    qint64 bytes = qint64(sizeof("[General]\n")) - 1;
    bytes += lineBytes(0, "TimeStamp", decimalBytes(m_uiTimeStamp));
    bytes += lineBytes(0, "DisplayName", PL_IniTextBytes(m_strDisplayName));
    bytes += lineBytes(0, "Category", PL_IniTextBytes(m_strCategory));
    bytes += lineBytes(0, "VersionMajor", decimalBytes(kVersionMajor));
    bytes += lineBytes(0, "VersionMinor", decimalBytes(kVersionMinor));
    bytes += lineBytes(0, "VersionBuild", decimalBytes(kVersionBuild));
    bytes += lineBytes(0, "VersionFamily", decimalBytes(kVersionFamily));
    for (int i = 0; i < m_vecOperators.size(); ++i)
        bytes += operatorBytes(m_vecOperators[i], i);
    return bytes;
}

bool CPostProcessing::FitsPresetFile() const
{
    return SettingsFileSize() <= PRESET_FILE_LIMIT;
}

bool CPostProcessing::ToSettings(EFileLink link)
{
    // A file the reader would refuse is not written: the preset would come
    // back empty at the next start. The old file stays.
    const qint64 size = SettingsFileSize();
    if (size > PRESET_FILE_LIMIT) {
        PL_Log("Preset not written: %lld bytes, more than the limit of %lld: %s", static_cast<long long>(size),
               static_cast<long long>(PRESET_FILE_LIMIT), qPrintable(m_strSettingsPath));
        return false;
    }
    CSettingsFileWriter file(m_strSettingsPath, PRESET_FILE_LIMIT, link);
    QSettings &settings = file.Settings();
    settings.clear();
    settings.setValue(QStringLiteral("TimeStamp"), m_uiTimeStamp);
    settings.setValue(QStringLiteral("DisplayName"), m_strDisplayName);
    settings.setValue(QStringLiteral("Category"), m_strCategory);
    settings.setValue(QStringLiteral("VersionMajor"), kVersionMajor);
    settings.setValue(QStringLiteral("VersionMinor"), kVersionMinor);
    settings.setValue(QStringLiteral("VersionBuild"), kVersionBuild);
    settings.setValue(QStringLiteral("VersionFamily"), kVersionFamily);
    for (int i = 0; i < m_vecOperators.size(); ++i) {
        const SOperator &op = m_vecOperators[i];
        settings.beginGroup(operatorGroup(i));
        settings.setValue(QStringLiteral("Kernel"), op.m_strKernel);
        settings.setValue(QStringLiteral("eType"), op.m_eType);
        settings.setValue(QStringLiteral("bActive"), op.m_bActive);
        settings.setValue(QStringLiteral("iprecalcSmooth"), op.m_iPrecalcSmooth);
        settings.setValue(QStringLiteral("bReadBWPoint"), op.m_bReadBWPoint);
        settings.setValue(QStringLiteral("bCalcBW"), op.m_bCalcBW);
        settings.setValue(QStringLiteral("bCalcGradation"), op.m_bCalcGradation);
        for (int j = 0; j < op.m_vecParameters.size(); ++j) {
            settings.beginGroup(parameterGroup(j));
            writeParameter(settings, op.m_vecParameters[j]);
            settings.endGroup();
        }
        settings.endGroup();
    }
    // QSettings writes through a temporary file and a rename: a failed write
    // leaves the old file.
    if (!file.Commit()) {
        PL_Log("Preset could not be written: %s", qPrintable(m_strSettingsPath));
        return false;
    }
    return true;
}

bool CPostProcessing::ToSettings(const QString &path)
{
    const QString stored = m_strSettingsPath;
    m_strSettingsPath = path;
    const bool bWritten = ToSettings();
    m_strSettingsPath = stored;
    return bWritten;
}

bool CPostProcessing::FromSettings()
{
    return ReadPresetFile(m_strSettingsPath);
}

bool CPostProcessing::FromSettings(const QString &path)
{
    const QString stored = m_strSettingsPath;
    m_strSettingsPath = path;
    m_bAppendOnRead = true;
    const bool bRead = ReadPresetFile(path);
    m_bAppendOnRead = false;
    m_strSettingsPath = stored;
    return bRead;
}

bool CPostProcessing::ReadPresetFile(const QString &path)
{
    const std::unique_ptr<QSettings> file = PL_ReadSettingsFile(path, PRESET_FILE_LIMIT);
    // A missing or unreadable file reads as an empty one.
    const bool bReadable = file && QFileInfo(path).isReadable() && file->status() == QSettings::NoError;
    if (!m_bAppendOnRead) {
        m_vecOperators.clear();
        m_uiTimeStamp = bReadable ? static_cast<unsigned int>(file->value(QStringLiteral("TimeStamp")).toInt()) : 0;
        m_strDisplayName = bReadable ? file->value(QStringLiteral("DisplayName")).toString() : QString();
        m_strCategory = bReadable ? file->value(QStringLiteral("Category")).toString() : QString();
    }
    if (!bReadable)
        return false;
    QSettings &settings = *file;
    QStringList groups = settings.childGroups();
    groups.sort();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups[i] != operatorGroup(i))
            break;
        settings.beginGroup(groups[i]);
        m_vecOperators.append(readOperator(settings));
        settings.endGroup();
    }
    return true;
}
