// Golden hashes of every registered kernel's output: each kernel with a CPU
// entry runs by name through the execution manager on a fixed 37 x 23 picture
// with its catalogue defaults, with every value moved off its default, and
// moved with a blended layer; thread counts 1 and 8, panorama off and on. A
// second table holds one hash per kernel over three more sizes (a single
// pixel, a picture smaller than most windows and one wide enough that whole
// windows fit inside it) at a lower calculation quality, so the paths for
// pixels far from every edge run too. A change of any output bit changes the
// hash. A new kernel gets its row here
// (the failure message prints it) once its worked values are tested. Texture
// operators find a test texture in every slot they can choose. A hash that
// equals the one of the untouched picture pins nothing: the sweep refuses it
// unless the kernel's skip rule calls those values neutral (many catalogue
// defaults are: the operator starts without an effect). Kernels without a
// catalogue entry run with the values their callers give them.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/imaging/stats.h"
#include "engine/openclmanager.h"
#include "tests/engine/catalogue_defaults.h"
#include "tests/engine/test_engine_support.h"
#include "tests/engine/test_kernel_sweep_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_kernel_golden {

namespace {

using kernelsweep::goldenPicture;
using kernelsweep::goldenRecord;
using kernelsweep::kRandomSeed;
using kernelsweep::Variant;

// This is the picture size for kGolden only; kSizes drive the second table. Changing either number
// changes every hash in kGolden.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

// Each hash is the 16-digit text of Hash::text() over one variant's run. The test compares
// hashes[0], [1] and [2] with these three fields in order. It fills hashes[(int)variant], so it
// relies on Variant::Defaults, Moved and Blended converting to 0, 1 and 2.
struct GoldenRow
{
    // Rows are looked up by this name through a std::map. The row order does not matter, but the
    // name must match a registered kernel or the second loop of the test fails.
    const char *m_pKernel;
    const char *m_pDefaults; // the catalogue defaults
    const char *m_pMoved;    // every value moved off its default, layer normal at 100 %
    const char *m_pBlended;  // moved, layer mode 5 at 60 %
};

// clang-format off
const GoldenRow kGolden[] = {
    {"MP_calcPixelTMmeandiff", "8010028fad5868f7", "37f3cd2f58e5c3dc", "046fb26dbfeba755"},
    {"MP_calcPixelTMmeanlog", "38d0c99201541f38", "b828ea1a5ab88238", "ce1873dbaea7dbbb"},
    {"MP_calcPixelTMmeanlin", "8244162a4ecc2be0", "bb4a313c695bfceb", "6c074aef24bef9b2"},
    {"MP_calcPixelTMmeanexp", "9c7a886de37f3089", "79453177a14db512", "809e165231139cf5"},
    {"MP_calcPixelTMfattal", "4ccb9986e31ae5d7", "3b6dace599b5efc6", "ab3a30c432bd3bf9"},
    {"MP_calcPixelTMgradlum", "2dfca364fae74ce6", "2e570b8bdc800ee9", "2af7d5e6a289878c"},
    {"MP_calcPixelTMconstgradlum", "a6a6be95f81d5bc7", "03f125ec074cf75e", "261235ad2dc31856"},
    {"MP_calcPixelTMsigmoid", "344d55adbad8ec76", "6832fe0f8a63da0f", "a52c7a66e40f0e2f"},
    {"MP_calcPixelTMlummeangrad", "7fd75644b7306cd4", "11a4b1b2aef9b713", "46fcf86e36e43330"},
    {"MP_calcPixelTMintense", "696fe5a5a8a4e5a4", "a10937af92b64755", "020383eb0303637a"},
    {"MP_calcPixelColorIntensity", "e9fb6bc320651955", "b6d8107e22f63ffd", "5a69aaa306064525"},
    {"MP_calcPixelColorMix", "9a85eee76fd2b2a5", "af75d47231c63ba9", "e71955e838b95315"},
    {"MP_calcPixelColorTemperature", "728d054f658a0929", "e1ecedd069fd3531", "7b47245f075599a9"},
    {"MP_calcPixelDaytime", "d577a010a741bcad", "57e908242c1685a5", "39f7da148b88026d"},
    {"MP_calcPixelWeighedBW", "c520262d571a1139", "c520262d571a1139", "6d5cf59a703aee95"},
    {"MP_calcPixelColorTint", "ff63718f0af49be5", "f88c8774ee7899d9", "3006b8bfc4d30349"},
    {"MP_calcPixelbwpoint", "f1fe138da8ce3c6d", "f1fe138da8ce3c6d", "f1fe138da8ce3c6d"},
    {"MP_calcPixelmanualbwpoint", "728d054f658a0929", "fb565b1cb84dc9c1", "1666c66a718312c9"},
    {"MP_calcPixelautomaticbwpoint", "f1fe138da8ce3c6d", "f1fe138da8ce3c6d", "26fd64625b9e46d1"},
    {"MP_calcPixelManualRGBpoint", "9e40ee560fb57e65", "fb565b1cb84dc9c1", "1666c66a718312c9"},
    {"MP_calcPixelColorLightShadow", "728d054f658a0929", "8926af4e1156a579", "8286890613390525"},
    {"MP_calcPixelVeilingGlare", "e1df00746de32c6b", "4d348b466d807778", "a8bb664f147b9e0a"},
    {"MP_calcPixelLocalContrast", "a22f103fe200132d", "753a2a499df536cc", "665cb65e6d0e8832"},
    {"MP_calcPixelLocalContour", "032a1d2495e9f21d", "fd2ad904b96931dd", "5fab8e2c2aabadc1"},
    {"MP_calcPixelHSL", "728d054f658a0929", "90defb9d1c2d2325", "b45490cdc85a0075"},
    {"MP_calcPixelHueShift", "728d054f658a0929", "058538f1219c7f9d", "a605ac56ac5f171d"},
    {"MP_calcPixelHueExpose", "728d054f658a0929", "d18c36ec0871676d", "c2d6df72febb2e41"},
    {"MP_calcPixelTiltColor", "e4ac5dd9cd431ef5", "f7cb953e034a3f2d", "bdacddd222c914f1"},
    {"MP_calcPixelHistogramEqualize", "06ee426d57669db9", "f1e0406510e58971", "1fdcee8aa24c2e85"},
    {"MP_calcPixelWhitebalance", "728d054f658a0929", "69b9e76bc9ea66ed", "f476e66043cfbb75"},
    {"MP_calcPixelGradationLagrange", "728d054f658a0929", "582ad1d141d0a61d", "5a7bdddc0bcb7a55"},
    {"MP_calcPixelNegative", "fcdf10d6790ff74d", "fcdf10d6790ff74d", "fbaa35d36c99d185"},
    {"MP_calcPixelGammaColor", "9e40ee560fb57e65", "153622097dccd469", "996c331d609532e1"},
    {"MP_calcPixelSepia", "9960eafcbe1c8255", "61114baa847d05f5", "d5c1f599514cb83d"},
    {"MP_calcPixelColorBalance", "728d054f658a0929", "153622097dccd469", "996c331d609532e1"},
    {"MP_calcPixelColorPalette", "728d054f658a0929", "2cea6ae4b7239695", "3fdf7c5cd1f44365"},
    {"MP_calcPixelYeartime", "c9a73f6ebbe4823d", "b56d394597d33d0d", "e6f9ccb15be87ab5"},
    {"MP_calcPixelPolfilter", "daddf244f43e3252", "13b62d191fab54cd", "a350e8a65790ad00"},
    {"MP_calcPixelChromaticAberration", "0852281d2e8efe69", "0852281d2e8efe69", "d933d50ae2b6fd15"},
    {"MP_calcPixelBokehBlur", "cb34d80d2a666811", "8b2383d875dcd695", "b5cdea7711b94095"},
    {"MP_calcPixelC64", "4b31cff58aacc1c5", "06e1984ea8279b25", "672792c63b7e429d"},
    {"MP_calcPixelWarp", "16d9ffc7199c8109", "00b3cabd03f3084d", "1430ae313dfb514d"},
    {"MP_calcPixelDirBlur", "806d86fd24d3a9dd", "da8c616b04ed2206", "1c31be4e0ab23a67"},
    {"MP_calcPixelRadialBlur", "9e40ee560fb57e65", "ca44afe17205d629", "5da8a65920760f6d"},
    {"MP_calcPixelMandelbrot", "7998fb3401c25d05", "f47f92798f65fa35", "13978ab750a4c2e5"},
    {"MP_calcPixelpercentbwpoint", "28f3122000594911", "ad1161de5180db5d", "4ae4f9e0e1168aa9"},
    {"MP_calcPixelRedEyes", "9eae64b07a100171", "7de3b43cfe3e37b1", "3a3cd322bc84d0d9"},
    {"MP_calcPixelLightShadow", "728d054f658a0929", "7840974734075ce9", "47f5f4a669172d35"},
    {"MP_calcPixelBasicTools", "728d054f658a0929", "236f9c9e95f27789", "f642b225c49a9b49"},
    {"MP_calcPixelAddGrain", "74f4f950abb9083b", "ef1bed0347fc2291", "c8a8e27aae717afb"},
    {"MP_calcPixelVignette", "80eee61001784069", "d81e367d935654b5", "f2e6936685b5766d"},
    {"MP_calcPixelCenterLight", "6eaee2e2dce9973d", "efb0b4db1b33db01", "791dae25359f7425"},
    {"MP_calcPixelBleachBypass", "bcc8c70dd5ed89b1", "995e1461fbcc7c65", "44a0d335c6b6703d"},
    {"MP_calcPixelLightTuner", "4db13771cef770c1", "1074ead8a4f9d518", "9be36822edd09b9b"},
    {"MP_calcPixelGreyscale", "8b5c96f42b27b0f5", "8554fff233eca78d", "a8f337ecd7b38e19"},
    {"MP_calcPixelBlackWhite", "bda51421994e64f1", "62d8e71d78e55e10", "3912dcacaece6636"},
    {"MP_calcPixelSoftContrast", "42d7d914dad74a39", "ac7ce3d9765cb94f", "a05cbfabb10cceb7"},
    {"MP_calcPixelHDRaverage", "7887e6bf6e8071a9", "dab9120b172ac011", "dab9120b172ac011"},
    {"MP_calcPixelCombinedPrePass", "8210e0e99b653a15", "8210e0e99b653a15", "8210e0e99b653a15"},
    {"MP_calcPixelDeNoiseAverage", "445b640cd81aab80", "7484344d4f2e019d", "feb3d35b073a27ab"},
    {"MP_calcPixelSubDeNoiseAverage", "8ef556ee2396b291", "ff1c8c2f4ee4d24f", "ff1c8c2f4ee4d24f"},
    {"MP_calcPixelDeNoiseMedian", "1b4ef958f4b1b8cb", "0f8c37263a8ead09", "3e35194bef1898db"},
    {"MP_calcPixelDeNoiseMinMax", "21d1118574ccbcf1", "501d8f07e6e0c3cc", "3ec5b6a3a7c22b6f"},
    {"MP_calcPixelDeNoiseHD", "03f19e6c94267339", "338cd9660c6abcd9", "101795dc7780a515"},
    {"MP_calcPixelDeNoiseLumHD", "f59350091112f885", "1ad639fc1e4a293d", "eec1bdb6b6cad5bd"},
    {"MP_calcPixelEnhance", "d6e4486a39d19e02", "d71894c5063dda18", "f658c444e72238b5"},
    {"MP_calcPixelColorEnhance", "b77383f731edcb0c", "e086f3ec9d617c0f", "7ecbc249ccd1ef00"},
    {"MP_calcPixelDeNoiseVariance", "81d04dd3f3f618ff", "db936a86db74d29a", "7f9663c34eb08dea"},
    {"MP_calcPixelDeNoiseIterative", "050f00cd63c94c7c", "17ef4fd1c95fc60f", "e1e38de0a8898ea2"},
    {"MP_calcPixelSkySmooth", "d1f28ff6d1da1dd6", "f7fd5e4ce937cce3", "1994e9bb186d9664"},
    {"MP_calcPixelDirSharpen", "c73a9552d1b4b195", "e0e13385c03cc436", "7ba938c8aad0191c"},
    {"MP_calcPixelRemoveArtifacts", "0a60b69387505d55", "5b0c4599744982ad", "59276e964d2306e9"},
    {"MP_calcPixelErode", "0c72179836fddd9e", "42bcf9d387c8e69c", "9ad2ab540689bb21"},
    {"MP_calcPixelDilate", "9a4ac045bd608942", "7cd7be30b5354d94", "43a81331bc10d4a4"},
    {"MP_calcPixelDoppler", "afa0ff2cd8724c10", "409aed6284c21613", "f2b953665f10a7b3"},
    {"MP_calcPixelSyntheticExposePicture", "c369e29af9d21e2d", "c369e29af9d21e2d", "c369e29af9d21e2d"},
    {"MP_calcPixelReExposePicture", "8fcc73d5f75adc7d", "8fcc73d5f75adc7d", "8fcc73d5f75adc7d"},
    {"MP_calcPixelSharpen", "889aa85ae9788480", "c82f757c6a51d0d2", "6ab0d3c6f1ee65c0"},
    {"MP_calcPixelHDSharpen", "8b25ab7cf574e6cd", "dd890d40a02e9bf5", "191dcd0d9186be7d"},
    {"MP_calcPixelHDLumSharpen", "d27817d9cab4ea75", "473387c6347fd15d", "8ddb3b09ae053245"},
    {"MP_calcPixelSubSharpen", "8f83f11a953a6ac2", "28bc86ca42143f2f", "28bc86ca42143f2f"},
    {"MP_calcPixelColorSpaceConversion", "8210e0e99b653a15", "8210e0e99b653a15", "8210e0e99b653a15"},
    {"MP_calcPixelHDRlinBlurHorVer", "324ae3ca7179a7db", "cca6fe4f431007d6", "cca6fe4f431007d6"},
    {"MP_calcPixelFastHDRentropy", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelFastHDRdistance", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelFastHDRrgrbgb", "7887e6bf6e8071a9", "576a48507b6e1df9", "576a48507b6e1df9"},
    {"MP_calcPixelHDRlumentropy", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelHDRlumrgb", "7887e6bf6e8071a9", "c92bc47b711e0965", "c92bc47b711e0965"},
    {"MP_calcPixelHDRlinear", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelHDRloglinear", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelHDRquadriclinear", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelHDRsatlig", "7887e6bf6e8071a9", "25a67d576dcd2049", "25a67d576dcd2049"},
    {"MP_calcPixelFastHDRabsdist", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelHDRdetail", "088129561840a3b5", "088129561840a3b5", "088129561840a3b5"},
    {"MP_calcPixelHDRrgbdetail", "088129561840a3b5", "088129561840a3b5", "088129561840a3b5"},
    {"MP_calcPixelHDRfocusstacklin", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelHDRfocusstacklum", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelHDRfocusstackrgb", "7887e6bf6e8071a9", "249f68ff6e7b6995", "249f68ff6e7b6995"},
    {"MP_calcPixelHDRfocusstackvar", "7887e6bf6e8071a9", "d7ae5889b89e90c5", "d7ae5889b89e90c5"},
    {"MP_calcPixelHDRfocusstackmse", "7887e6bf6e8071a9", "daf4c80d74009079", "daf4c80d74009079"},
    {"MP_calcPixelHDRfocusstackmce", "7887e6bf6e8071a9", "4248f059639edabd", "4248f059639edabd"},
    {"MP_calcPixelHDRfocusstackpyramidmse", "7887e6bf6e8071a9", "7887e6bf6e8071a9", "7887e6bf6e8071a9"},
    {"MP_calcPixelHDRfocusstackpyramidmce", "7887e6bf6e8071a9", "dd924943aaca7b35", "dd924943aaca7b35"},
    {"MP_calcPixelYFlip", "306aee353ddd0f71", "306aee353ddd0f71", "306aee353ddd0f71"},
    {"MP_calcPixelXFlip", "d2db87d104dd5d41", "d2db87d104dd5d41", "d2db87d104dd5d41"},
    {"MP_calcPixelLensCorrection", "5dfad324b1dc6e55", "271dd75b939f0e6d", "4a4fc4d78962be49"},
    {"MP_calcPixelChromaticMove", "971ba1e0c280e649", "0d72036dfe9e3ead", "5165407896692975"},
    {"MP_calcPixelAirbag", "75b62c87e4a7039d", "10da1035fd81d485", "cc6674c40f8deb19"},
    {"MP_calcPixelRotate", "ed397b16063e7d69", "3ff3aecb59bb1589", "aaeaf2499b2a3dc5"},
    {"MP_calcPixelAddFrame", "c01fe6391b8192b5", "82dddfeae76dc23d", "908b5e1b301abd05"},
    {"MP_calcPixelPerspective", "9e40ee560fb57e65", "f529ab717e33b9b9", "1aa8cc5007394629"},
    {"MP_calcPixelHorizon", "51a7eb6c529f9129", "77ea90be4d8d5a05", "fe19c840b38a41c9"},
    {"MP_calcPixelTwirl", "689de9eb31f32d4d", "15133a249e9661e5", "0ea4fc0260486d95"},
    {"MP_calcPixelMagnet", "b21eff4c7ef6be01", "e5f9836a90c552e5", "b7ebe0a3efb29655"},
    {"MP_calcPixelGlasStruct", "7849e7a6f3eaa1fd", "e24becec8fee80c5", "129f9326fcac8de1"},
    {"MP_calcPixelStructureTone", "db931f65358826f1", "878fb8b199948dd1", "4f549105f41e3a11"},
    {"MP_calcPixelStructureDust", "c96120bd9933fd5d", "7014bd71ba74465d", "594b99f9bf0f74c5"},
    {"MP_calcPixelStructureLight", "16cbc54c76aae3e1", "5b83fa5f4ad3ce5d", "de153eb9818f8b25"},
    {"MP_calcPixelStructureDouble", "ba493f8d5548c3a5", "362216026ffd0925", "ca62933276e31035"},
    {"MP_calcPixelStructureProjection", "dc6d8c0cb4dbbbc9", "6d13ded9126962e5", "deca65c1debb28a5"},
    {"MP_calcPixelStructureVignette", "84511eb73afbfda5", "1665ef749050a4f9", "1e8f0dd3585f2ecd"},
    {"MP_calcPixelStructureCloth", "bebc5f46305e8bad", "3af5da09f50b37e1", "646efab17269d1a5"},
    {"MP_calcPixelStructureCrack", "bebc5f46305e8bad", "3af5da09f50b37e1", "646efab17269d1a5"},
    {"MP_calcPixelStructureStone", "d555ff4777705fd5", "71253b06b30dcee9", "3d7c107db6f97f9d"},
    {"MP_calcPixelStructurePaper", "78f0da07e5c09fd1", "92613b1cd53918d1", "1d744948d26fbfed"},
    {"MP_calcPixelStructureMetal", "663bf05defca536d", "fed5da3a72fa3429", "76cc2c141fbd8311"},
    {"MP_calcPixelStructurePuzzle", "76d8a9ac6a056819", "d6ee38641aedc495", "4744b674c6562eb9"},
    {"MP_calcPixelLocalWhitebalance", "c05a2c29e37e414e", "f5867a034425b776", "4fe5ccf86bc34504"},
    {"MP_calcPixelChannelSmooth", "3fbeb0462fc2fd47", "9138187ca1014f16", "3486825fd25dfa22"},
    {"MP_calcPixelImageSmooth", "30c6010388240814", "8efbcb0bf3356c4f", "81ea49f3db26fbbb"},
    {"MP_calcPixelColorContrast", "728d054f658a0929", "00537825ae1f264e", "0e44896070e4162e"},
    {"MP_calcPixelColorSmooth", "381d1150b1a923d9", "8c634bc39b290d66", "f31ff3e5a179ac29"},
    {"MP_calcPixelImageBloom", "fca672a5ed8ad537", "82e6b471c8cf3fec", "3217909631b2e124"},
    {"MP_calcPixelNeonLight", "270df2a546b87c8e", "9a29833bd3883897", "21a73b26d96d3faf"},
    {"MP_calcPixelFocus", "e8b79415837dc23d", "d56f3f0d890d4e25", "e5742df1a0198b95"},
    {"MP_calcPixelSoftRGBContrast", "52f4e8d69cd6f6ad", "9dbfcf24c8ade315", "a3dc57abc7accc85"},
    {"MP_calcPixelTiltFog", "f2c84d877bc8d059", "d9a2db5fb86f311d", "f39d3ab08d12b655"},
    {"MP_calcPixelPosterize", "65dc737e8081af05", "5444171eec97d3e1", "57b518c82e85463d"},
    {"MP_calcPixelUnderWater", "d6ac967eee764101", "ba734b80dbbc1651", "b7768addb3266489"},
    {"MP_calcPixelColorSolarize", "c5143c07787ba6e1", "d98b00e627bfa301", "bb29e8a27e6fb55d"},
    {"MP_calcPixelBorder", "fdb8cab278bf2815", "8a784026654fbd81", "193cc13ca9a30d79"},
    {"MP_calcPixelPainting", "deebde02c89c0892", "ffc0e1465b86c8e9", "f3265e6f0fb211fd"},
    {"MP_calcPixelOelbild", "3354277f5274d41b", "bb3be54071818034", "e63538ee3e83f46f"},
    {"MP_calcPixelArtworkEnhance", "8496bc0dfb9c0b2b", "bdb2b6348221625c", "c5962db8f3472282"},
    {"MP_calcPixelOilpaint", "c9d5c118c3f3267b", "e6c1c71c7c9c6c68", "b930f433b5105739"},
    {"MP_calcPixelPencilPaint", "3c16e1013569aad7", "46d4d86da096ab35", "42b29db828edfe38"},
    {"MP_calcPixelComicPaint", "fd8e4ca29d4565ea", "a988b01b815bbaa7", "feccddfcbea22981"},
    {"MP_calcPixelSinCity", "727942bdb47b1ded", "b2e2061a1d73f355", "92c61a2ee2bd404d"},
    {"MP_calcPixelInvSinCity", "5e2eb741d110b54d", "c4ba22d33df83d75", "05039ab360e4d74d"},
    {"MP_calcPixelPopart", "249a4efd5d23c0a5", "8c88fd88cede0835", "3cccd12eaefc8c6d"},
    {"MP_calcPixelPsycho", "deb37c21b84fd0d9", "d7171630d7a636cd", "f8a3a543034bfad5"},
    {"MP_calcPixelTiltShift", "6ea047090681bcf5", "1000cd3460dfab21", "c29d2295345de3f1"},
    {"MP_calcPixelWaveDistort", "45e28109748a0a99", "624a8d8c66f29939", "82e53907b58f56b5"},
    {"MP_calcPixelRegenbogen", "d9ee02266d2413d5", "d873ee85a170751d", "d23f7d4305ea49b9"},
    {"MP_calcPixelStars", "d0f1e67700dcafe5", "18edd037ffb0eca9", "82adf37628b582ad"},
    {"MP_calcPixelMoon", "c801cfbd6f6f439d", "44e6b283bf2e185e", "16919511b63c5c6c"},
    {"MP_calcPixelBubble", "c091982814bd5895", "9f815a29e842da85", "25d8cb11da725161"},
    {"MP_calcPixelWaxPaint", "2bc064e0cbd37863", "9de7e3241f903849", "5f777309ff065b43"},
    {"MP_calcPixelSoftRelief", "6d9006cbfa2f523a", "19b3c98e62086b1c", "f41f03b5f05fc0fd"},
    {"MP_calcPixelPlastics", "37c0bea7e8531cea", "118d2ae8350de0f8", "925df1af36d0c249"},
    {"MP_calcPixelAddReflector", "c1998e2ed1e3995c", "5c3bc07de7eedebd", "9387981069b855e9"},
    {"MP_calcPixelCubify", "fc3a7a725fab9315", "afdd9bb17e35217d", "e89227dff670fc41"},
    {"MP_calcPixelStructureFilmframe", "2d269374117e3d45", "7da7213fdf877c45", "6ca3c2f281c81ac5"},
    {"MP_calcPixelLensFlare", "6fa9be438059d675", "02b61fa0f4fe1e51", "cdbaf980ffb447a1"},
    {"MP_calcPixelRain", "93a15c49794141ad", "6aac8adc10567d99", "bc6afd5f6b19370d"},
    {"MP_calcPixelSnow", "1cb073f60fc94df1", "1cb073f60fc94df1", "2b02fea70bbcdb45"},
    {"MP_calcPixelAirBubbles", "1722cf8933e34a7d", "be8090060019b7b8", "6de3bc725100426a"},
    {"MP_calcPixelSoapBubbles", "91d49833bf29a62d", "1cb073f60fc94df1", "2b02fea70bbcdb45"},
    {"MP_calcPixelPolarLight", "76be71accdfb3de5", "30eefe08fb2c3c79", "7e2a5e7e590fa66d"},
};
// One hash per kernel over kSizes, the defaults and the moved values,
// thread counts 1 and 8, panorama off and on.
struct GoldenSizesRow
{
    // A kernel name, looked up the same way as in kGolden.
    const char *m_pKernel;
    // One hash over all sizes, both variants, both panorama settings and one thread count. The
    // test also demands the same hash for 8 threads.
    const char *m_pHash;
};

// Lookup is by name, so the order here need not follow kGolden.
const GoldenSizesRow kGoldenSizes[] = {
    {"MP_calcPixelCombinedPrePass", "7e3320ad7f1056e5"},
    {"MP_calcPixelYFlip", "da930b55e1efab4d"},
    {"MP_calcPixelXFlip", "2f441b0931527acd"},
    {"MP_calcPixelEnhance", "702cbb407347efba"},
    {"MP_calcPixelColorEnhance", "482b54859b37888c"},
    {"MP_calcPixelTMmeandiff", "7ba54e4eb138e0ff"},
    {"MP_calcPixelTMmeanlog", "6c858e4e6d24c2fc"},
    {"MP_calcPixelTMmeanlin", "4ede4abfa231bdcc"},
    {"MP_calcPixelTMmeanexp", "7544132ba6a5af2b"},
    {"MP_calcPixelTMfattal", "f64c6500296a5f16"},
    {"MP_calcPixelTMgradlum", "7da84ab0de041c74"},
    {"MP_calcPixelTMconstgradlum", "dd9c168f53324ff7"},
    {"MP_calcPixelTMsigmoid", "2166167f0f8c0a4d"},
    {"MP_calcPixelTMlummeangrad", "77def3fc84c4c5d8"},
    {"MP_calcPixelTMintense", "53f651f2ec883144"},
    {"MP_calcPixelDeNoiseAverage", "f57761c31e1f38dd"},
    {"MP_calcPixelSubDeNoiseAverage", "8f782242cd392091"},
    {"MP_calcPixelDeNoiseMedian", "2a9dcba18d5fea76"},
    {"MP_calcPixelDeNoiseVariance", "ecc24a276ed8077d"},
    {"MP_calcPixelDeNoiseMinMax", "6fe204327566066b"},
    {"MP_calcPixelDeNoiseIterative", "17613e7d599f3b39"},
    {"MP_calcPixelDeNoiseHD", "163923ffd2224791"},
    {"MP_calcPixelDeNoiseLumHD", "b6229bd336b51a31"},
    {"MP_calcPixelSyntheticExposePicture", "b239097598597bf5"},
    {"MP_calcPixelReExposePicture", "2f3a474a17bd7b15"},
    {"MP_calcPixelLocalWhitebalance", "21275efe2bff08e2"},
    {"MP_calcPixelColorIntensity", "05a90d509cebeca1"},
    {"MP_calcPixelColorMix", "807d41271fce7a25"},
    {"MP_calcPixelColorTemperature", "c39255e7b302a809"},
    {"MP_calcPixelDaytime", "8451cc2c52fc2691"},
    {"MP_calcPixelYeartime", "9d259cb2d31c6699"},
    {"MP_calcPixelPolfilter", "94342bf4c25fbe96"},
    {"MP_calcPixelWeighedBW", "e8eef50dc6e607f5"},
    {"MP_calcPixelColorTint", "5697528a306f6045"},
    {"MP_calcPixelbwpoint", "ba991f51ff8529a5"},
    {"MP_calcPixelmanualbwpoint", "883e58d45c874c91"},
    {"MP_calcPixelautomaticbwpoint", "ba991f51ff8529a5"},
    {"MP_calcPixelManualRGBpoint", "7e5137e8f94bb88d"},
    {"MP_calcPixelLightShadow", "6c25040e8673a4c9"},
    {"MP_calcPixelColorLightShadow", "cdadedf6f5227ca5"},
    {"MP_calcPixelChromaticAberration", "a799e5a71d922a2f"},
    {"MP_calcPixelChannelSmooth", "93df8a8aca81e726"},
    {"MP_calcPixelImageSmooth", "f696b3b3fed3340f"},
    {"MP_calcPixelVeilingGlare", "2acc5f111a47ed55"},
    {"MP_calcPixelLocalContrast", "1b052a79222f8794"},
    {"MP_calcPixelLocalContour", "d1d924fb6593d1ac"},
    {"MP_calcPixelColorContrast", "9cfed43b149d578f"},
    {"MP_calcPixelColorSmooth", "d2267bf36af345ad"},
    {"MP_calcPixelSkySmooth", "b2d1b8ab44e1596c"},
    {"MP_calcPixelImageBloom", "f01bbf4d82255048"},
    {"MP_calcPixelNeonLight", "c3d45a01694165df"},
    {"MP_calcPixelSharpen", "73f22d4e3623fa29"},
    {"MP_calcPixelHDSharpen", "002fa00dcefc610d"},
    {"MP_calcPixelHDLumSharpen", "fa87cd8f7a46d111"},
    {"MP_calcPixelSubSharpen", "289392b36765a55c"},
    {"MP_calcPixelBasicTools", "9b58ce89077ea1ad"},
    {"MP_calcPixelAddGrain", "75201455edf7c064"},
    {"MP_calcPixelHSL", "00213398315b8ba9"},
    {"MP_calcPixelHueShift", "03a57a575df90221"},
    {"MP_calcPixelHueExpose", "8de2e366cdd60ca9"},
    {"MP_calcPixelVignette", "78e5bebcfcd73609"},
    {"MP_calcPixelCenterLight", "0bd5fb9a078735c1"},
    {"MP_calcPixelLensCorrection", "ff289c76dbed2915"},
    {"MP_calcPixelChromaticMove", "ac88ce3119191d51"},
    {"MP_calcPixelFocus", "0b6e2fc2193d979d"},
    {"MP_calcPixelBokehBlur", "66597280ac4b7f89"},
    {"MP_calcPixelTiltFog", "2b84ced98bf1b96d"},
    {"MP_calcPixelTiltColor", "9dd5a4775a59f90d"},
    {"MP_calcPixelHistogramEqualize", "1f40b00f0a7573c5"},
    {"MP_calcPixelWhitebalance", "40ed3e0d936a337d"},
    {"MP_calcPixelGradationLagrange", "908f0fc53d5e2125"},
    {"MP_calcPixelBleachBypass", "ca886be84aff6421"},
    {"MP_calcPixelPosterize", "21a1c8bc24f22005"},
    {"MP_calcPixelLightTuner", "645f4acdd74c9976"},
    {"MP_calcPixelUnderWater", "b8f6b14dfbddb301"},
    {"MP_calcPixelColorSolarize", "1e25766aec472a19"},
    {"MP_calcPixelGreyscale", "4ebcb11a83419a61"},
    {"MP_calcPixelNegative", "0bfeaf5c8d0dfd1d"},
    {"MP_calcPixelGammaColor", "0815fe7d9e4f2d09"},
    {"MP_calcPixelSepia", "c6f4542aac85272d"},
    {"MP_calcPixelColorBalance", "69b37a7477b7dc7d"},
    {"MP_calcPixelColorPalette", "df6b0344a5b38611"},
    {"MP_calcPixelMandelbrot", "c0efbc740f4cbc95"},
    {"MP_calcPixelC64", "b7bba440b65d6ba5"},
    {"MP_calcPixelAirbag", "1400fd8492a7c0c5"},
    {"MP_calcPixelRotate", "9acbcf9080347091"},
    {"MP_calcPixelAddFrame", "552519079a2c3f15"},
    {"MP_calcPixelPerspective", "c091f54f5e3df201"},
    {"MP_calcPixelHorizon", "e0950a3581c54575"},
    {"MP_calcPixelTwirl", "9f5807174ec3f2cd"},
    {"MP_calcPixelMagnet", "208532ee2ad33ad9"},
    {"MP_calcPixelWarp", "c6d7ca05ae702c7d"},
    {"MP_calcPixelDirBlur", "ff483c415b8f6eb1"},
    {"MP_calcPixelDirSharpen", "bc359d8069af50ac"},
    {"MP_calcPixelRadialBlur", "fcff4dffcef67525"},
    {"MP_calcPixelBorder", "e8f54f810563cfa5"},
    {"MP_calcPixelColorSpaceConversion", "7e3320ad7f1056e5"},
    {"MP_calcPixelSinCity", "f9b513a562f4ce29"},
    {"MP_calcPixelInvSinCity", "f26afbc3873c28f1"},
    {"MP_calcPixelGlasStruct", "8b6e5d1613fe9ab1"},
    {"MP_calcPixelStructureTone", "2f6231cd7975381d"},
    {"MP_calcPixelStructureDust", "48a4237bbebd5d1d"},
    {"MP_calcPixelStructureLight", "0b8fda7349737c75"},
    {"MP_calcPixelStructureDouble", "04a4a2eb8c18b8e5"},
    {"MP_calcPixelStructureProjection", "261660bcc119f7a9"},
    {"MP_calcPixelStructureVignette", "733a4eb39e3009f1"},
    {"MP_calcPixelStructureCloth", "9a2cdd7e63fe3415"},
    {"MP_calcPixelStructureCrack", "9a2cdd7e63fe3415"},
    {"MP_calcPixelStructureStone", "d336293e7ad2a5b9"},
    {"MP_calcPixelStructurePaper", "f5499da19ffa03e5"},
    {"MP_calcPixelStructureMetal", "4f26bc4bb8854b75"},
    {"MP_calcPixelStructurePuzzle", "68ecc6b2e2262539"},
    {"MP_calcPixelBlackWhite", "8f252082980e0c70"},
    {"MP_calcPixelPopart", "e60fe11ae5a85245"},
    {"MP_calcPixelPsycho", "45c9299bfdb9c175"},
    {"MP_calcPixelSoftContrast", "4b759b39ac5d464e"},
    {"MP_calcPixelSoftRGBContrast", "8690b7264546cf66"},
    {"MP_calcPixelRemoveArtifacts", "ff27bc9c1f8f46bd"},
    {"MP_calcPixelpercentbwpoint", "2451541a1a06c4f1"},
    {"MP_calcPixelErode", "0a70eb65b32f50ec"},
    {"MP_calcPixelDilate", "cca5335928cdef10"},
    {"MP_calcPixelDoppler", "93a4f9303d63f70a"},
    {"MP_calcPixelRedEyes", "b95992ca61436305"},
    {"MP_calcPixelHDRaverage", "992965e44d3a8d89"},
    {"MP_calcPixelFastHDRentropy", "2f4b71853d061aed"},
    {"MP_calcPixelFastHDRdistance", "2f4b71853d061aed"},
    {"MP_calcPixelFastHDRrgrbgb", "09aade5dfe00fad1"},
    {"MP_calcPixelHDRlumentropy", "2f4b71853d061aed"},
    {"MP_calcPixelHDRlumrgb", "59332f89aac35f81"},
    {"MP_calcPixelHDRlinear", "2f4b71853d061aed"},
    {"MP_calcPixelHDRloglinear", "2f4b71853d061aed"},
    {"MP_calcPixelHDRquadriclinear", "2f4b71853d061aed"},
    {"MP_calcPixelHDRsatlig", "80faaca752533c8d"},
    {"MP_calcPixelFastHDRabsdist", "2f4b71853d061aed"},
    {"MP_calcPixelHDRdetail", "68572d2a0fb50935"},
    {"MP_calcPixelHDRrgbdetail", "68572d2a0fb50935"},
    {"MP_calcPixelHDRfocusstacklin", "e40eb22b7fc9612d"},
    {"MP_calcPixelHDRfocusstacklum", "2f4b71853d061aed"},
    {"MP_calcPixelHDRfocusstackrgb", "410be22bccd6eb59"},
    {"MP_calcPixelHDRfocusstackvar", "085924e580e982b9"},
    {"MP_calcPixelHDRfocusstackmse", "54fc603db0602841"},
    {"MP_calcPixelHDRfocusstackmce", "59355ca2ded087d5"},
    {"MP_calcPixelHDRfocusstackpyramidmse", "34741a56f616a6ed"},
    {"MP_calcPixelHDRfocusstackpyramidmce", "6c648f9889c3ac29"},
    {"MP_calcPixelHDRlinBlurHorVer", "d2b738e944cfbeed"},
    {"MP_calcPixelArtworkEnhance", "d2a8a91b3c5caef6"},
    {"MP_calcPixelOilpaint", "df697ff4d37429d0"},
    {"MP_calcPixelComicPaint", "a88ad1ee323397d3"},
    {"MP_calcPixelPencilPaint", "0d70af87a5a431eb"},
    {"MP_calcPixelTiltShift", "fc7c4a39291b04ed"},
    {"MP_calcPixelWaxPaint", "379a5f4eed8c8e42"},
    {"MP_calcPixelSoftRelief", "06000fe59241031d"},
    {"MP_calcPixelOelbild", "0da52aadca7300cb"},
    {"MP_calcPixelPlastics", "651509ffeea46eef"},
    {"MP_calcPixelAddReflector", "05d206230c7ab798"},
    {"MP_calcPixelPainting", "0a77ede072bd09f4"},
    {"MP_calcPixelBubble", "50010d5fd2de6edd"},
    {"MP_calcPixelWaveDistort", "1d8edc9fdd693929"},
    {"MP_calcPixelStars", "b9cc29842277bf7d"},
    {"MP_calcPixelMoon", "ba547b7d5475b4e5"},
    {"MP_calcPixelCubify", "e93323528081e9c5"},
    {"MP_calcPixelStructureFilmframe", "76cc1077682d78f9"},
    {"MP_calcPixelLensFlare", "7d380abb16c3ba09"},
    {"MP_calcPixelRain", "a1c6a6ff75c4516d"},
    {"MP_calcPixelSnow", "55a2f725e59da2e5"},
    {"MP_calcPixelAirBubbles", "1c2575d8b5a0a795"},
    {"MP_calcPixelSoapBubbles", "e7cb9dc8a3af2feb"},
    {"MP_calcPixelRegenbogen", "1a640c6deb2f82f1"},
    {"MP_calcPixelPolarLight", "2e96db04ee807b45"},
};
// clang-format on

struct Size
{
    int m_iWidth;
    int m_iHeight;
};
// The sizes feed one running Hash in this order, so reordering or adding a size changes every hash
// in kGoldenSizes.
const Size kSizes[] = {{1, 1}, {5, 3}, {112, 9}};
// This is applied only at the start of the sizes test. The first table runs at whatever quality
// the fixture leaves.
constexpr float kSizesQuality = 0.1f;

// 64-bit FNV-1a.
struct Hash
{
    // The FNV offset basis. With no bytes added, text() prints this value.
    uint64_t m_uValue = 14695981039346656037ull;
    // XORs each byte and then multiplies by the FNV prime, in address order. The int32 result and
    // the uint16 pixels enter as their bytes in memory, so the tables hold for the byte order of
    // the host they were computed on.
    void add(const void *data, size_t bytes)
    {
        const auto *b = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < bytes; ++i) {
            m_uValue ^= b[i];
            m_uValue *= 1099511628211ull;
        }
    }
    // Zero-padded lowercase hex, always 16 digits, matching the table format. For example, a value
    // of 0x1 prints as "0000000000000001". The buffer's 17th byte holds the terminator.
    std::string text() const
    {
        char buffer[17];
        std::snprintf(buffer, sizeof buffer, "%016" PRIx64, m_uValue);
        return buffer;
    }
};

class KernelGolden : public kernelsweep::KernelSweepTest
{
protected:
    // The hash of one variant's results and outputs, panorama off and on.
    static std::string runVariant(const char *kernel, Variant variant, int threads)
    {
        // Runs at the kGolden size only. Each call covers two executeKernel runs, one with
        // panorama off and one with it on.
        Hash hash;
        addVariant(&hash, kernel, variant, threads, kWidth, kHeight);
        return hash.text();
    }

    // An HDR weighting operator writes a map of its own.
    static bool writesMap(const char *kernel)
    {
        // A kernel without a catalogue entry counts as not writing a map. It then runs in place
        // with 6-byte output in addVariant.
        const enginetest::CatalogueDefaults *defaults = enginetest::catalogueDefaults(kernel);
        return defaults && defaults->m_bWeightMap;
    }

    // What addVariant adds for a run that changes nothing (result 0).
    static void addUntouched(Hash *hash, const char *kernel, int width, int height)
    {
        // Mirrors addVariant byte for byte for a run that returns 0 and writes nothing. There is
        // one pass per panorama setting, each adding the result, the golden picture of the same
        // size and a map still holding its fill. A real run that hashes to this left everything as
        // it found it.
        for (int panorama : {0, 1}) {
            (void)panorama;
            const int32_t result = 0;
            const testsupport::Picture picture = goldenPicture(width, height);
            // The map has the same size and fill as in addVariant, so a map-writing kernel's
            // untouched hash includes the unwritten map.
            const std::vector<uint16_t> map(writesMap(kernel) ? (size_t)width * height : 0, 0xA5A5);
            hash->add(&result, sizeof result);
            hash->add(picture.pixels.data(), picture.pixels.size() * sizeof(uint16_t));
            hash->add(map.data(), map.size() * sizeof(uint16_t));
        }
    }

    static void addVariant(Hash *hash, const char *kernel, Variant variant, int threads, int width,
                           int height)
    {
        const bool weightMap = writesMap(kernel);
        // The thread count is set once and holds for both panorama runs that follow. It is not put
        // back here.
        MP_UI_SetIdealThreadCount(threads);
        for (int panorama : {0, 1}) {
            MP_UI_SetPanoramaMode(panorama);
            // A fresh picture each round, so the panorama-on run does not start from the
            // panorama-off output.
            testsupport::Picture picture = goldenPicture(width, height);
            // Unwritten cells of a map keep the fill.
            std::vector<uint16_t> map(weightMap ? (size_t)width * height : 0, 0xA5A5);
            // A weight-map kernel reads the 6-byte picture and writes a separate 2-byte map,
            // leaving the picture as it was. Any other kernel overwrites the picture in place.
            uint16_t *dest = weightMap ? map.data() : picture.data();
            // The record is rebuilt for every run, so nothing a run writes into its parameters
            // carries over to the next one.
            auto params = goldenRecord(kernel, variant);
            // The seed is reset just before each run. Kernels that draw random numbers then
            // produce the same output for both panorama rounds and for 1 and 8 threads.
            MP_UI_SetRandomSeed(kRandomSeed);
            const int32_t result = OpenCLManager::getInstance()->executeKernel(
                kernel, width, height, picture.data(), dest, 6, weightMap ? 2 : 6, params.get(), -1,
                0.0f, 1.0f, false, false);
            // The result enters the hash first. A refused run (nonzero result) with untouched
            // buffers still hashes differently from a successful run that changed nothing.
            hash->add(&result, sizeof result);
            hash->add(picture.data(), picture.pixels.size() * sizeof(uint16_t));
            hash->add(map.data(), map.size() * sizeof(uint16_t));
        }
    }
};

// Whether the kernel's skip rule calls the variant's values neutral: the
// execution manager then leaves the picture as it is, on purpose.
bool skippedAsNeutral(const MP_KernelInfo &info, Variant variant)
{
    // Returns false when the kernel has no isNeutral rule, so only kernels that define one can be
    // excused from changing the picture.
    return info.isNeutral && info.isNeutral(goldenRecord(info.name, variant).get());
}

// These two arrays run in parallel and are indexed by the same v as hashes[], giving the variant
// and its name for failure messages.
const Variant kVariants[] = {Variant::Defaults, Variant::Moved, Variant::Blended};
const char *const kVariantNames[] = {"defaults", "moved", "blended"};

} // namespace

TEST_F(KernelGolden, EveryRegisteredKernelKeepsItsOutput)
{
    // Maps each kernel name to its row, so a registered kernel missing from kGolden shows up as
    // found == end.
    std::map<std::string, const GoldenRow *> golden;
    for (const GoldenRow &row : kGolden)
        golden[row.m_pKernel] = &row;
    std::string newRows;
    // Collects every name that ran, so the loop after the sweep can fail on table rows for kernels
    // no longer registered.
    std::set<std::string> registered;
    for (const MP_KernelInfo *info : enginetest::registeredKernels()) {
        const char *kernel = info->name;
        registered.insert(kernel);
        const auto found = golden.find(kernel);
        std::string hashes[3];
        // Threads is the outer loop, so all three threads-1 hashes exist before any threads-8 hash
        // is compared with them. Each kernel gets 2 thread counts x 3 variants x 2 panorama
        // settings = 12 executeKernel calls.
        for (int threads : {1, 8}) {
            for (Variant variant : {Variant::Defaults, Variant::Moved, Variant::Blended}) {
                const std::string hash = runVariant(kernel, variant, threads);
                std::string &first = hashes[(int)variant];
                if (threads == 1)
                    first = hash;
                else
                    EXPECT_EQ(hash, first) << kernel << " variant " << (int)variant << ": 8 threads differ from 1";
            }
        }
        // The untouched hash depends only on the size and on whether the kernel writes a map, not
        // on the variant. It is computed once per kernel and compared with all three variants.
        Hash untouched;
        addUntouched(&untouched, kernel, kWidth, kHeight);
        // A variant whose output matches the untouched picture passes only when the kernel's skip
        // rule calls that variant's record neutral.
        for (int v = 0; v < 3; ++v)
            EXPECT_TRUE(hashes[v] != untouched.text() || skippedAsNeutral(*info, kVariants[v]))
                << kernel << " leaves the picture as it was at its " << kVariantNames[v]
                << " values, which its skip rule does not call neutral: give it values that act";
        // Holds only when a row exists and all three hashes match. A kernel without a row fails
        // the same way as a changed one, with its own message.
        const bool same = found != golden.end() && hashes[0] == found->second->m_pDefaults
                          && hashes[1] == found->second->m_pMoved && hashes[2] == found->second->m_pBlended;
        EXPECT_TRUE(same) << kernel << (found == golden.end() ? " has no golden row" : " changed its output");
        // Builds a row in the table's own syntax from the threads-1 hashes, ready to paste into
        // kGolden.
        if (!same)
            newRows += "    {\"" + std::string(kernel) + "\", \"" + hashes[0] + "\", \"" + hashes[1] + "\", \""
                       + hashes[2] + "\"},\n";
    }
    // The reverse check: every row in the table must name a kernel that is still registered.
    for (const GoldenRow &row : kGolden)
        EXPECT_TRUE(registered.count(row.m_pKernel)) << row.m_pKernel << " is no registered kernel";
    // One failure lists the rows for every kernel that differed, after the per-kernel
    // expectations.
    if (!newRows.empty())
        ADD_FAILURE() << "rows as the kernels run now:\n" << newRows;
}

TEST_F(KernelGolden, EveryRegisteredKernelKeepsItsOutputAtOtherSizes)
{
    // Lowers the calculation quality before any run in this test.
    MP_UI_SetCalculationQuality(kSizesQuality);
    std::map<std::string, std::string> golden;
    for (const GoldenSizesRow &row : kGoldenSizes)
        golden[row.m_pKernel] = row.m_pHash;
    std::string newRows;
    std::set<std::string> registered;
    for (const MP_KernelInfo *info : enginetest::registeredKernels()) {
        const char *kernel = info->name;
        registered.insert(kernel);
        // Index 0 holds the threads-1 hash and index 1 the threads-8 hash. Only index 0 is
        // compared with the table.
        std::string hashes[2];
        for (int threads : {1, 8}) {
            Hash hash;
            // Per thread count this folds 3 sizes x 2 variants x 2 panorama settings = 12 runs
            // into one hash. Blended is not part of this table.
            for (const Size &size : kSizes)
                for (Variant variant : {Variant::Defaults, Variant::Moved})
                    addVariant(&hash, kernel, variant, threads, size.m_iWidth, size.m_iHeight);
            hashes[threads == 1 ? 0 : 1] = hash.text();
        }
        EXPECT_EQ(hashes[1], hashes[0]) << kernel << ": 8 threads differ from 1";
        Hash untouched;
        // Built in the same order and count as the runs above. The variant loop only repeats
        // addUntouched, because the untouched bytes do not depend on the variant.
        for (const Size &size : kSizes)
            for (int variant = 0; variant < 2; ++variant)
                addUntouched(&untouched, kernel, size.m_iWidth, size.m_iHeight);
        // This check has no neutral exemption. It fails only when all twelve runs together hash
        // like twelve untouched pictures.
        EXPECT_NE(hashes[0], untouched.text()) << kernel << " leaves every picture as it was: give it values that act";
        const auto found = golden.find(kernel);
        // Compares the threads-1 hash; the threads-8 hash has already been checked against it.
        const bool same = found != golden.end() && found->second == hashes[0];
        EXPECT_TRUE(same) << kernel << (found == golden.end() ? " has no golden row" : " changed its output");
        if (!same)
            newRows += "    {\"" + std::string(kernel) + "\", \"" + hashes[0] + "\"},\n";
    }
    // Rows whose kernel is no longer registered fail, as in the first table.
    for (const GoldenSizesRow &row : kGoldenSizes)
        EXPECT_TRUE(registered.count(row.m_pKernel)) << row.m_pKernel << " is no registered kernel";
    // Prints one pasteable row per differing kernel in a single failure.
    if (!newRows.empty())
        ADD_FAILURE() << "rows as the kernels run now:\n" << newRows;
}

} // namespace test_kernel_golden
